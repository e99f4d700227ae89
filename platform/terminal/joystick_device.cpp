#include "platform/terminal/joystick_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <vector>

namespace soundmenu {

JoystickDevice::JoystickDevice(std::string path)
    : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}

JoystickDevice::~JoystickDevice() {
  if (fd_ >= 0) ::close(fd_);
}

int JoystickDevice::axis(int index) const {
  assert((index == 0 || index == 1) && "joystick A has axes 0 and 1");
  return axes_[index];
}

bool JoystickDevice::readWaiting(std::string& bytes) {
  char buffer[64 * JoystickDecoder::kEventSize];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // End of file or an error (ENODEV once unplugged): the device is gone,
    // and polling it would only report the same again.
    return false;
  }
}

void JoystickDevice::pump(double now) {
  if (fd_ < 0) return;
  std::string bytes;
  const bool present = readWaiting(bytes);
  const std::vector<JoystickEvent> events = decoder_.feed(bytes);
  for (const JoystickEvent& event : events) {
    const std::uint32_t ago = events.back().timeMs - event.timeMs;  // wraps safely
    double at = now - ago / 1000.0;
    if (anyEvent_) at = std::max(at, lastEventTime_);
    apply(event, std::min(at, now));
  }
  if (!present) close(now);
}

void JoystickDevice::apply(const JoystickEvent& event, double at) {
  lastEventTime_ = at;
  anyEvent_ = true;
  if (event.kind == JoystickEvent::Axis)
    axes_[event.index] = event.value;
  else
    traps_.buttonChanged(event.index, event.value != 0, at);
}

void JoystickDevice::close(double now) {
  ::close(fd_);
  fd_ = -1;
  // A button down when the device went away must not be caught at every
  // tick from then on.
  for (int button = 1; button <= 2; ++button)
    if (traps_.buttonDown(button)) traps_.buttonChanged(button, false, now);
}

}  // namespace soundmenu
