#include "platform/terminal/joystick_device.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace soundmenu {

namespace {

// Watch reads one pump takes at most; the kernel's queue is bounded too.
constexpr int kWatchReadsPerPump = 4;

// A node made or moved to the name (a device plugged in, or a new one put
// in place) replaces whatever was open; a change of its attributes (the
// permissions set after the node was made) is tried when none is open.
constexpr std::uint32_t kReplaced = IN_CREATE | IN_MOVED_TO;
constexpr std::uint32_t kWatched = kReplaced | IN_ATTRIB;

// A joystick device tells its driver version and its axes and buttons;
// another character device (/dev/urandom, a terminal) does not, and what it
// gives would only read as random moves and presses.
bool answersAsJoystick(int fd) {
  std::uint32_t version = 0;
  std::uint8_t axes = 0, buttons = 0;
  return ::ioctl(fd, JSIOCGVERSION, &version) == 0 && ::ioctl(fd, JSIOCGAXES, &axes) == 0 &&
         ::ioctl(fd, JSIOCGBUTTONS, &buttons) == 0;
}

// "/dev/input/js0" is the name "js0" in "/dev/input"; a bare name is in ".".
std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

JoystickDevice::JoystickDevice(std::string path) : path_(std::move(path)) {
  open();
  watchDirectory();
}

JoystickDevice::~JoystickDevice() {
  if (fd_ >= 0) ::close(fd_);
  if (watch_ >= 0) ::close(watch_);
}

void JoystickDevice::open() {
  fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return;
  struct stat st {};
  const bool known = ::fstat(fd_, &st) == 0;
  regularFile_ = known && S_ISREG(st.st_mode);
  // A pipe or a file of events (an input bridge, a test) has no driver to
  // ask; a character device must answer as a joystick.
  if (known && S_ISCHR(st.st_mode) && !answersAsJoystick(fd_)) {
    ::close(fd_);
    fd_ = -1;
    drop();
    return;
  }
  decoder_ = JoystickDecoder{};
  gaveEvents_ = false;
  forgotten_[0] = forgotten_[1] = false;
  // Axes the device does not report stay at rest.
  axes_[0] = rest_[0];
  axes_[1] = rest_[1];
}

void JoystickDevice::watchDirectory() {
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0) return;
  if (::inotify_add_watch(watch_, directoryOf(path_).c_str(), kWatched) < 0) {
    // No directory to watch (no input devices on this machine at all).
    ::close(watch_);
    watch_ = -1;
  }
}

int JoystickDevice::axis(int index) const {
  assert((index == 0 || index == 1) && "joystick A has axes 0 and 1");
  // A device dropped as no joystick reads as at rest, whenever it went.
  return arrival_ || dropped_ ? rest_[index] : axes_[index];
}

void JoystickDevice::restsAt(int x, int y) {
  rest_[0] = x;
  rest_[1] = y;
  calibrated_ = true;
}

bool JoystickDevice::takeArrival() { return std::exchange(arrival_, false); }

std::string JoystickDevice::takeNotice() { return std::exchange(notice_, {}); }

void JoystickDevice::readWatch(double now) {
  alignas(inotify_event) char buffer[4096];
  const std::string name = nameOf(path_);
  bool replaced = false, touched = false;
  for (int i = 0; i < kWatchReadsPerPump; ++i) {
    const ssize_t n = ::read(watch_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t pos = 0; pos < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + pos);
      pos += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if ((e->mask & IN_Q_OVERFLOW) != 0) touched = true;  // events were lost
      if (e->len == 0 || name != e->name) continue;
      if ((e->mask & kReplaced) != 0) replaced = true;
      if ((e->mask & IN_ATTRIB) != 0) touched = true;
    }
  }
  if (replaced) {
    if (fd_ >= 0) close(now, true);
    dropped_ = false;
    open();
  } else if (touched && fd_ < 0 && !dropped_) {
    open();
  }
}

JoystickDevice::End JoystickDevice::readWaiting(std::string& bytes) {
  char buffer[64 * JoystickDecoder::kEventSize];
  while (bytes.size() < kBytesPerPump) {
    const std::size_t room = std::min(sizeof buffer, kBytesPerPump - bytes.size());
    const ssize_t n = ::read(fd_, buffer, room);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return End::Waiting;
    // The end of a file of events is the end of its events. Any other end,
    // or an error (ENODEV once unplugged), is a device that has gone, and
    // polling it would only report the same again.
    return n == 0 && regularFile_ ? End::Finished : End::Gone;
  }
  return End::Waiting;  // more may wait: the next pump takes it
}

void JoystickDevice::pump(double now) {
  if (watch_ >= 0) readWatch(now);
  if (fd_ < 0) return;
  std::string bytes;
  const End end = readWaiting(bytes);
  const std::vector<JoystickEvent> events = decoder_.feed(bytes);
  if (!gaveEvents_ && decoder_.validRecords() > 0) {
    gaveEvents_ = true;
    // Opened after a calibration: its state is not what the thresholds were
    // computed from, so it waits for the program to calibrate it.
    if (calibrated_) arrival_ = true;
  }
  for (const JoystickEvent& event : events) {
    const std::uint32_t ago = events.back().timeMs - event.timeMs;  // wraps safely
    double at = now - ago / 1000.0;
    if (anyEvent_) at = std::max(at, lastEventTime_);
    apply(event, std::min(at, now));
  }
  if (decoder_.validRecords() == 0 && decoder_.records() >= kRecordsBeforeAnyEvent) {
    close(now, true);
    drop();
    return;
  }
  if (end != End::Waiting) close(now, end == End::Gone);
}

void JoystickDevice::drop() {
  dropped_ = true;
  notice_ = "soundmenu: " + path_ + " gives no joystick events, so it is not used";
}

void JoystickDevice::apply(const JoystickEvent& event, double at) {
  lastEventTime_ = at;
  anyEvent_ = true;
  if (event.kind == JoystickEvent::Axis) {
    axes_[event.index] = event.value;
    return;
  }
  const bool down = event.value != 0;
  bool& forgotten = forgotten_[event.index - 1];
  if (forgotten) {
    forgotten = down;
    return;
  }
  if (down && !traps_.buttonDown(event.index)) ++presses_;
  traps_.buttonChanged(event.index, down, at);
}

void JoystickDevice::forgetHeldButtons(double now) {
  for (int button = 1; button <= 2; ++button) {
    if (!traps_.buttonDown(button)) continue;
    traps_.buttonChanged(button, false, now);
    forgotten_[button - 1] = true;
  }
}

void JoystickDevice::close(double now, bool atRest) {
  ::close(fd_);
  fd_ = -1;
  // A button down when the device went away must not be caught at every
  // tick from then on.
  for (int button = 1; button <= 2; ++button)
    if (traps_.buttonDown(button)) traps_.buttonChanged(button, false, now);
  if (!atRest) return;
  axes_[0] = rest_[0];
  axes_[1] = rest_[1];
  arrival_ = false;
}

}  // namespace soundmenu
