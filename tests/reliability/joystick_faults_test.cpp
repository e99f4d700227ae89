// Joystick devices that would do harm unless the program bounds them:
// /dev/zero and pipes that flood (with no events at all, or with real ones),
// a joystick pulled out while it is pushed, and one plugged in after the
// start. A named pipe stands in for the device. The test holds it open for
// reading and writing, so that the program finds it gone only when the test
// closes it: the end of a pipe is how an unplug shows. A device is plugged
// in as one appears: made under another name with its state written, then
// moved into place.
#include <fcntl.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/flood_memory.h"
#include "tests/reliability/pty_world.h"
#include "tests/support/joystick_events.h"

namespace soundmenu::reliability {
namespace {

namespace fs = std::filesystem;
using e2e::kExit;
using e2e::kPlay;
using e2e::settlesOn;
namespace keys = e2e::keys;

constexpr std::int16_t kFull = 32767;
constexpr const char* kNotice = "gives no joystick events";

// The kernel's struct js_event, its time left at 0.
std::string event(std::int16_t value, std::uint8_t type, std::uint8_t number) {
  return testing_js::event(0, value, type, number);
}

// What a device reports when it is opened: its axes at `x` and `y`, no
// button down.
std::string stateAtOpen(std::int16_t x, std::int16_t y) {
  return event(x, 0x82, 0) + event(y, 0x82, 1) + event(0, 0x81, 0) + event(0, 0x81, 1);
}

class PipeDevice {
 public:
  explicit PipeDevice(fs::path path) : path_(std::move(path)) {}
  ~PipeDevice() {
    if (fd_ >= 0) ::close(fd_);
  }
  PipeDevice(const PipeDevice&) = delete;
  PipeDevice& operator=(const PipeDevice&) = delete;

  const fs::path& path() const { return path_; }
  int fd() const { return fd_; }

  // Without `state`, the pipe is made in place and left empty.
  void plugIn(const std::string& state) {
    const fs::path made = path_.parent_path() / "made-device";
    if (::mkfifo((state.empty() ? path_ : made).c_str(), 0600) != 0)
      throw std::runtime_error("mkfifo failed");
    fd_ = ::open((state.empty() ? path_ : made).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open the device pipe");
    if (state.empty()) return;
    send(state);
    fs::rename(made, path_);
  }
  // Axis 0 (-32767 left .. 32767 right) or 1 (-32767 up .. 32767 down).
  void push(std::uint8_t axis, std::int16_t value) { send(event(value, 0x02, axis)); }
  void unplug() {
    ::close(fd_);
    fd_ = -1;
    fs::remove(path_);
  }

 private:
  // One write to a pipe, of less than PIPE_BUF bytes, arrives whole.
  void send(const std::string& bytes) {
    if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("cannot write device events");
  }

  fs::path path_;
  int fd_ = -1;
};

// A child that writes `record` to `path` for as long as it lives.
class Flooder {
 public:
  Flooder(const fs::path& path, const std::string& record) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    std::string block;
    while (block.size() < 4096) block += record;
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    _exit(0);
  }
  ~Flooder() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Flooder(const Flooder&) = delete;
  Flooder& operator=(const Flooder&) = delete;

 private:
  pid_t pid_ = -1;
};

std::size_t occurrences(const std::string& text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// A pseudo-terminal held open by the test, whose terminal end the program
// is given as its joystick.
class SparePty {
 public:
  SparePty() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
      throw std::runtime_error("cannot make a pseudo-terminal");
  }
  ~SparePty() { ::close(master_); }
  SparePty(const SparePty&) = delete;
  SparePty& operator=(const SparePty&) = delete;
  fs::path terminalPath() const { return ::ptsname(master_); }

 private:
  int master_;
};

PtyOptions withJoystick(const Sandbox& box, const fs::path& device) {
  PtyOptions options = box.program();
  options.environment.push_back({"SOUNDMENU_JOYSTICK", device.string()});
  options.environment.push_back(floodEnvironment());
  return options;
}

TEST(JoystickFloods, CostBoundedMemoryAndTheKeysAreStillServed) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  enum class Source { DevZero, DevUrandom, Terminal, Zeros, RealEvents };
  const struct {
    const char* name;
    Source source;
    bool dropped;  // with one line on the bottom row that says so
  } cases[] = {
      {"/dev/zero", Source::DevZero, true},
      // Random records read as moves and presses: it would choose files.
      {"/dev/urandom", Source::DevUrandom, true},
      {"a terminal", Source::Terminal, true},
      {"a pipe fed by cat /dev/zero", Source::Zeros, true},
      {"a pipe flooded with real events at rest", Source::RealEvents, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.addFiles({"bell.wav", "cello.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    PipeDevice pipe(rootOf(box) / "js0");
    std::optional<Flooder> flood;
    fs::path device = c.source == Source::DevUrandom ? "/dev/urandom" : "/dev/zero";
    SparePty spare;
    if (c.source == Source::Terminal) {
      device = spare.terminalPath();
    } else if (c.source == Source::Zeros || c.source == Source::RealEvents) {
      pipe.plugIn("");
      device = pipe.path();
      flood.emplace(device, c.source == Source::Zeros
                                ? std::string(8, '\0')
                                : event(0, 0x02, 0) + event(0, 0x02, 1));
    }
    PtyTerminal t(withJoystick(box, device));
    ASSERT_TRUE(settlesOn(t, kExit));
    const long settled = residentKb(t.pid());
    if (c.dropped) {
      EXPECT_TRUE(t.waitForText(25, kNotice)) << t.dump();
    }
    t.pumpFor(std::chrono::seconds(2));
    EXPECT_TRUE(memoryBounded(t.pid(), settled));
    t.send(keys::kDown);
    ASSERT_TRUE(settlesOn(t, kPlay, e2e::Mark::Quiet)) << "the key is served";
    EXPECT_TRUE(memoryBounded(t.pid(), settled));
    EXPECT_EQ(occurrences(t.output(), kNotice), c.dropped ? 1u : 0u) << "said once";
    EXPECT_TRUE(e2e::exitsFromTheTop(t));
  }
}

std::string cursorRow(const PtyTerminal& t) { return t.rowText(2); }

// Stopped: the program waits for input with no time-out (no pause runs)
// and the cursor entry stays where it is.
::testing::AssertionResult staysPut(PtyTerminal& t) {
  if (!t.waitUntilIdle())
    return ::testing::AssertionFailure() << "still moving\n" << e2e::describeEntry(t);
  const std::string before = cursorRow(t);
  t.pumpFor(harness::kKeyActedOn);
  if (cursorRow(t) != before)
    return ::testing::AssertionFailure() << "moved on to\n" << e2e::describeEntry(t);
  return ::testing::AssertionSuccess();
}

// Five groups of five: a1 to e5.
void addGroupsOfFiles(const Sandbox& box) {
  for (char initial = 'a'; initial <= 'e'; ++initial)
    for (int i = 1; i <= 5; ++i) box.write(std::string(1, initial) + std::to_string(i) + ".wav", "");
}

TEST(JoystickLoss, PulledOutWhilePushedTheMenuStopsAndTheKeysWork) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  addGroupsOfFiles(box);
  box.write("tarnevol.cfg", "play\r\n");
  PipeDevice stick(rootOf(box) / "js0");
  stick.plugIn(stateAtOpen(0, 0));
  PtyTerminal t(withJoystick(box, stick.path()));
  ASSERT_TRUE(settlesOn(t, kExit));
  stick.push(1, kFull);  // down, and held
  ASSERT_TRUE(e2e::reaches(t, "a2"));
  stick.unplug();
  EXPECT_TRUE(staysPut(t));
  EXPECT_TRUE(e2e::exitsFromTheTop(t)) << "Home and Enter";
}

TEST(JoystickLoss, OnePluggedInLaterIsTakenUpAtItsRestAndAgainWhenItComesBack) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  addGroupsOfFiles(box);
  box.write("tarnevol.cfg", "play\r\n");
  PipeDevice stick(rootOf(box) / "js0");
  PtyTerminal t(withJoystick(box, stick.path()));  // none at the start
  ASSERT_TRUE(settlesOn(t, kExit));

  stick.plugIn(stateAtOpen(0, 0));
  EXPECT_TRUE(staysPut(t)) << "resting where it was found";
  stick.push(1, kFull);
  ASSERT_TRUE(e2e::reaches(t, "a2")) << "picked up without a restart";
  stick.push(1, 0);
  EXPECT_TRUE(staysPut(t));

  // Back, resting to the left of where the first one rested: the thresholds
  // of the first would read that as held left.
  stick.unplug();
  stick.plugIn(stateAtOpen(-16384, 0));
  EXPECT_TRUE(staysPut(t));
  stick.push(0, kFull);  // right: group after group, up to the last
  ASSERT_TRUE(e2e::reaches(t, "e1"));
  stick.push(0, -16384);
  EXPECT_TRUE(staysPut(t));
  EXPECT_TRUE(e2e::exitsFromTheTop(t));
}

}  // namespace
}  // namespace soundmenu::reliability
