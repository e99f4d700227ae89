#include "platform/terminal/joystick_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/joystick_events.h"

namespace soundmenu {
namespace {

namespace fs = std::filesystem;
using testing_js::event;

constexpr double T = ButtonTraps::kTick;

// A temporary directory that goes away with the test.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "joystick_XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

// A FIFO standing in for the device, with its writer end open.
struct FakeDevice {
  TempDir dir;
  fs::path path = dir.path / "js0";
  int writer = -1;
  FakeDevice() { ::mkfifo(path.c_str(), 0600); }
  // The reader must be open before a non-blocking writer can open.
  void openWriter() { writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); }
  void write(const std::string& bytes) const {
    ASSERT_EQ(::write(writer, bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  void closeWriter() {
    ::close(writer);
    writer = -1;
  }
  ~FakeDevice() {
    if (writer >= 0) ::close(writer);
  }
};

TEST(JoystickDevice, AbsentDeviceReadsAsNoJoystick) {
  TempDir dir;
  JoystickDevice js((dir.path / "missing").string());
  EXPECT_EQ(js.fd(), -1);
  js.traps().setTrap(1, true, 0);
  js.pump(1.0);
  EXPECT_EQ(js.axis(0), 0);
  EXPECT_EQ(js.axis(1), 0);
  EXPECT_EQ(js.traps().takeCaught(5.0), 0u);
  EXPECT_FALSE(js.traps().nextSampleTime(5.0).has_value());
}

TEST(JoystickDevice, PumpReadsAxesFromEventsCutAcrossWrites) {
  FakeDevice dev;
  JoystickDevice js(dev.path.string());
  dev.openWriter();
  ASSERT_GE(js.fd(), 0);
  dev.write(event(0, 0, 0x82, 0) + event(0, 0, 0x82, 1));  // state at open
  js.pump(0.1);
  EXPECT_EQ(js.axis(0), 128);
  EXPECT_EQ(js.axis(1), 128);
  const std::string move = event(50, -32767, 0x02, 0) + event(50, 32767, 0x02, 1);
  dev.write(move.substr(0, 11));
  js.pump(0.2);
  EXPECT_EQ(js.axis(0), 0);
  EXPECT_EQ(js.axis(1), 128);  // its event is not complete yet
  dev.write(move.substr(11));
  js.pump(0.3);
  EXPECT_EQ(js.axis(1), 255);
  js.pump(0.4);  // nothing waiting: no change, no block
  EXPECT_EQ(js.axis(0), 0);
  EXPECT_GE(js.fd(), 0);
}

TEST(JoystickDevice, PressesReadTogetherKeepTheirSpacing) {
  struct Case {
    const char* name;
    std::uint32_t pressMs, releaseMs;
    unsigned caught;
  };
  const Case cases[] = {
      // pumped at 1.0 s: the press lands at 0.8 s, across four ticks
      {"a 200 ms press read with its release is caught", 1000, 1200, 1},
      // the press lands at 0.99 s, after the tick at 0.989 s
      {"a 10 ms press between two ticks is not caught", 1000, 1010, 0},
  };
  for (const Case& c : cases) {
    FakeDevice dev;
    JoystickDevice js(dev.path.string());
    dev.openWriter();
    js.traps().setTrap(1, true, 0);
    dev.write(event(c.pressMs, 1, 0x01, 0) + event(c.releaseMs, 0, 0x01, 0));
    js.pump(1.0);
    EXPECT_EQ(js.traps().takeCaught(1.0), c.caught) << c.name;
    EXPECT_FALSE(js.traps().buttonDown(1)) << c.name;
  }
}

TEST(JoystickDevice, DeviceButtonsAreButtonsOneAndTwo) {
  FakeDevice dev;
  JoystickDevice js(dev.path.string());
  dev.openWriter();
  js.traps().setTrap(1, true, 0);
  js.traps().setTrap(2, true, 0);
  dev.write(event(0, 1, 0x01, 1));
  js.pump(0.01);
  EXPECT_EQ(js.traps().takeCaught(2 * T), 2u);
  dev.write(event(10, 0, 0x01, 1) + event(20, 1, 0x01, 0));
  js.pump(2.5 * T);
  EXPECT_EQ(js.traps().takeCaught(3 * T), 1u);
}

TEST(JoystickDevice, DeviceThatGoesAwayKeepsItsReadingsAndReleasesItsButtons) {
  FakeDevice dev;
  JoystickDevice js(dev.path.string());
  dev.openWriter();
  js.traps().setTrap(1, true, 0);
  dev.write(event(0, 20000, 0x02, 0) + event(0, 1, 0x01, 0));
  js.pump(0.5 * T);
  EXPECT_EQ(js.traps().takeCaught(1.0 * T), 1u);
  dev.closeWriter();  // the end of the device, as when it is unplugged
  js.pump(1.5 * T);
  EXPECT_EQ(js.fd(), -1);
  EXPECT_EQ(js.axis(0), scaleAxis(20000));
  EXPECT_FALSE(js.traps().buttonDown(1));
  EXPECT_EQ(js.traps().takeCaught(10 * T), 0u);
  EXPECT_FALSE(js.traps().nextSampleTime(10 * T).has_value());
  js.pump(11 * T);  // and stays gone
  EXPECT_EQ(js.fd(), -1);
}

TEST(JoystickDevice, DeviceWhoseReadsFailReadsAsNoJoystick) {
  TempDir dir;  // a directory opens but cannot be read
  JoystickDevice js(dir.path.string());
  ASSERT_GE(js.fd(), 0);
  js.pump(0.1);
  EXPECT_EQ(js.fd(), -1);
  EXPECT_EQ(js.axis(0), 0);
}

TEST(JoystickDevice, RegularFileOfEventsIsReadToItsEnd) {
  TempDir dir;
  const fs::path path = dir.path / "events";
  std::ofstream(path, std::ios::binary)
      << event(0, -32767, 0x82, 0) << event(5, 32767, 0x02, 1);
  JoystickDevice js(path.string());
  js.pump(0.1);
  EXPECT_EQ(js.axis(0), 0);
  EXPECT_EQ(js.axis(1), 255);
}

}  // namespace
}  // namespace soundmenu
