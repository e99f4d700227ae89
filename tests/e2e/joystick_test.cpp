// Browsing with a joystick: a named pipe stands in for the joystick device
// and speaks its events (the kernel's struct js_event). At rest both axes
// read the middle, which the calibration at start takes as the resting
// position; pushed well off it they move the menu as the arrow keys do, again
// and again while held; button 1 chooses, button 2 goes to the top.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"

namespace soundmenu::e2e {
namespace {

class PipeJoystick {
 public:
  explicit PipeJoystick(const std::filesystem::path& path) {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    // Read and write, so that opening waits for no reader and the program
    // never finds the device gone.
    fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open the joystick pipe");
  }
  ~PipeJoystick() { close(fd_); }
  PipeJoystick(const PipeJoystick&) = delete;
  PipeJoystick& operator=(const PipeJoystick&) = delete;

  // What the device reports when it is opened: at rest, no button down.
  void atRest() {
    std::string events;
    for (std::uint8_t axis : {0, 1}) events += event(0, 0x82, axis);
    for (std::uint8_t button : {0, 1}) events += event(0, 0x81, button);
    send(events);
  }
  // Axis 0 (-32767 left .. 32767 right) or 1 (-32767 up .. 32767 down).
  void push(std::uint8_t axis, std::int16_t value) { send(event(value, 0x02, axis)); }
  // Down and up again 200 ms later by the device's clock, in one write: the
  // program takes the time between events read together from the device's
  // clock, so the press spans several ticks of the button traps however
  // late it is read.
  void click(int button) {
    const auto number = static_cast<std::uint8_t>(button - 1);
    std::string events = event(1, 0x01, number);
    timeMs_ += 200;
    send(events + event(0, 0x01, number));
  }

 private:
  std::string event(std::int16_t value, std::uint8_t type, std::uint8_t number) {
    struct {
      std::uint32_t time;
      std::int16_t value;
      std::uint8_t type;
      std::uint8_t number;
    } e{timeMs_, value, type, number};
    static_assert(sizeof e == 8);
    timeMs_ += 10;
    return std::string(reinterpret_cast<const char*>(&e), sizeof e);
  }

  // One write to a pipe, of less than PIPE_BUF bytes, arrives whole.
  void send(const std::string& events) {
    if (write(fd_, events.data(), events.size()) != static_cast<ssize_t>(events.size()))
      throw std::runtime_error("cannot write joystick events");
  }

  int fd_ = -1;
  std::uint32_t timeMs_ = 1000;
};

constexpr std::int16_t kFull = 32767;

// Holds the stick off its rest until the menu reaches `entry`, then
// lets it go back.
void holdUntil(PtyTerminal& t, PipeJoystick& stick, std::uint8_t axis, std::int16_t value,
               std::string_view entry) {
  stick.push(axis, value);
  EXPECT_TRUE(reaches(t, entry));
  stick.push(axis, 0);
}

// A press made in the pause after a move is cleared when the pause ends:
// press once the program waits in its input loop.
void clickWhenIdle(PtyTerminal& t, PipeJoystick& stick, int button) {
  ASSERT_TRUE(t.waitUntilIdle()) << t.dump();
  stick.click(button);
}

TEST(Joystick, MovesWithTheStickAndChoosesWithTheButtons) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"bell.wav", "cello.wav", "zebra.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play");
  const auto device = box.sounds().parent_path() / "js0";
  PipeJoystick stick(device);
  stick.atRest();
  PtyOptions options = box.program();
  options.environment.push_back({"SOUNDMENU_JOYSTICK", device.string()});
  PtyTerminal t(options);
  ASSERT_TRUE(settlesOn(t, kExit));

  // Right, held: from a control entry to the second group, then on to the
  // last group, where it stays. Up, held: line by line to Exit, no further.
  // Left from a control entry: the first file, as no group lies below it.
  holdUntil(t, stick, 0, kFull, "zebra");
  holdUntil(t, stick, 1, -kFull, kExit);
  holdUntil(t, stick, 0, -kFull, "bell");

  // Button 1 chooses bell as Enter would, button 2 goes to the top.
  clickWhenIdle(t, stick, 1);
  ASSERT_TRUE(settlesOn(t, kPlay));
  EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay bell.wav > nul\r\n");
  clickWhenIdle(t, stick, 2);
  ASSERT_TRUE(settlesOn(t, kExit));

  // Button 1 on Exit ends the program.
  clickWhenIdle(t, stick, 1);
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
  EXPECT_EQ(box.playerLog(), "");
}

}  // namespace
}  // namespace soundmenu::e2e
