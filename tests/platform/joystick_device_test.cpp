#include "platform/terminal/joystick_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/support/joystick_events.h"
#include "tests/support/temp_directory.h"

namespace soundmenu {
namespace {

namespace fs = std::filesystem;
using testing_js::event;

constexpr double T = ButtonTraps::kTick;

using TempDir = testing::TempDirectory;

// A FIFO standing in for the device, with its writer end open.
struct FakeDevice {
  TempDir dir;
  fs::path path = dir / "js0";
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
  JoystickDevice js(dir / "missing");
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

TEST(JoystickDevice, DeviceThatGoesAwayReadsAsAtRestAndReleasesItsButtons) {
  FakeDevice dev;
  JoystickDevice js(dev.path.string());
  dev.openWriter();
  dev.write(event(0, 0, 0x82, 0) + event(0, -16384, 0x82, 1));
  js.pump(0.1 * T);
  js.restsAt(js.axis(0), js.axis(1));  // the calibration: 128 and 64
  EXPECT_FALSE(js.takeArrival()) << "there from the start: no second calibration";
  js.traps().setTrap(1, true, 0);
  js.traps().setTrap(2, true, 0);
  dev.write(event(10, 32767, 0x02, 0) + event(10, 32767, 0x02, 1) +
            event(10, 1, 0x01, 0) + event(10, 1, 0x01, 1));
  js.pump(0.5 * T);
  EXPECT_EQ(js.axis(0), 255);
  EXPECT_EQ(js.traps().takeCaught(1.0 * T), 3u);  // both held down
  dev.closeWriter();  // the end of the device, as when it is unplugged
  js.pump(1.5 * T);
  EXPECT_EQ(js.fd(), -1);
  EXPECT_EQ(js.axis(0), 128);
  EXPECT_EQ(js.axis(1), 64);
  EXPECT_FALSE(js.traps().buttonDown(1));
  EXPECT_FALSE(js.traps().buttonDown(2));
  EXPECT_EQ(js.traps().takeCaught(10 * T), 0u);
  EXPECT_FALSE(js.traps().nextSampleTime(10 * T).has_value());
  js.pump(11 * T);  // and stays gone
  EXPECT_EQ(js.fd(), -1);
  EXPECT_EQ(js.takeNotice(), "") << "a device that went away was a joystick";
}

// A device node made in the watched directory after the start, or again
// after an unplug: written whole under another name, then moved into place,
// as a device appears at once with its state.
TEST(JoystickDevice, DevicePluggedInLaterIsTakenUpAndCalibratedAtItsFirstState) {
  TempDir dir;
  const fs::path path = dir / "js0";
  JoystickDevice js(path.string());
  ASSERT_GE(js.watchFd(), 0);
  js.pump(0.1);
  js.restsAt(js.axis(0), js.axis(1));  // no joystick at the calibration: 0 and 0
  const auto plugIn = [&](std::int16_t x, std::int16_t y) {
    const fs::path made = dir / "made";
    EXPECT_EQ(::mkfifo(made.c_str(), 0600), 0);
    const int fd = ::open(made.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const std::string state = event(0, x, 0x82, 0) + event(0, y, 0x82, 1) + event(0, 0, 0x81, 0);
    EXPECT_EQ(::write(fd, state.data(), state.size()), static_cast<ssize_t>(state.size()));
    fs::rename(made, path);
    return fd;
  };

  int writer = plugIn(-16384, 16384);
  js.pump(0.2);
  ASSERT_GE(js.fd(), 0) << "picked up without a restart";
  EXPECT_EQ(js.axis(0), 0) << "reads as the old rest until the program calibrates";
  EXPECT_TRUE(js.takeArrival());
  EXPECT_FALSE(js.takeArrival()) << "once";
  EXPECT_EQ(js.axis(0), 64);
  EXPECT_EQ(js.axis(1), 191);
  js.restsAt(64, 191);

  ::close(writer);  // unplugged
  fs::remove(path);
  js.pump(0.3);
  EXPECT_EQ(js.fd(), -1);
  EXPECT_EQ(js.axis(0), 64);

  writer = plugIn(0, 0);  // back, resting elsewhere now
  js.pump(0.4);
  EXPECT_EQ(js.axis(1), 191);
  EXPECT_TRUE(js.takeArrival());
  EXPECT_EQ(js.axis(1), 128);
  ::close(writer);
}

// The name's life as udev may give it: first a node that gives no joystick
// events, dropped with its notice; then a joystick moved into its place,
// taken up though the name was dropped; gone, with its node left; and back
// when the node's attributes change (its permissions set), which is all the
// watch sees of a node opened again.
TEST(JoystickDevice, ANameDroppedIsTakenUpByTheJoystickPutInItsPlace) {
  TempDir dir;
  const fs::path path = dir / "js0";
  const auto fifoOf = [](const fs::path& at, const std::string& bytes) {
    EXPECT_EQ(::mkfifo(at.c_str(), 0600), 0);
    const int fd = ::open(at.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    return fd;
  };
  const auto state = [](std::int16_t x, std::int16_t y) {
    return event(0, x, 0x82, 0) + event(0, y, 0x82, 1);
  };
  int writer = fifoOf(path, std::string(8 * JoystickDevice::kRecordsBeforeAnyEvent, '\0'));
  JoystickDevice js(path.string());
  js.restsAt(128, 128);
  js.pump(0.1);
  ASSERT_EQ(js.fd(), -1);
  EXPECT_NE(js.takeNotice(), "") << "dropped as no joystick";
  ::close(writer);

  writer = fifoOf(dir / "made", state(-32767, 32767));
  fs::rename(dir / "made", path);
  js.pump(0.2);
  ASSERT_GE(js.fd(), 0) << "the joystick in the dropped one's place";
  EXPECT_TRUE(js.takeArrival());
  EXPECT_EQ(js.axis(0), 0);
  EXPECT_EQ(js.axis(1), 255);
  js.restsAt(0, 255);

  ::close(writer);  // gone; its node stays
  js.pump(0.3);
  ASSERT_EQ(js.fd(), -1);

  writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  const std::string again = state(0, 0);
  ASSERT_EQ(::write(writer, again.data(), again.size()), static_cast<ssize_t>(again.size()));
  js.pump(0.4);
  EXPECT_EQ(js.fd(), -1) << "nothing made or moved there: not looked at yet";
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  js.pump(0.5);
  ASSERT_GE(js.fd(), 0) << "back through the change of its attributes";
  EXPECT_TRUE(js.takeArrival());
  EXPECT_EQ(js.axis(0), 128);
  EXPECT_EQ(js.axis(1), 128);
  EXPECT_EQ(js.takeNotice(), "") << "said once, for the node that was dropped";
  ::close(writer);
}

// Eight zero bytes are no event (type 0 is neither button nor axis). A
// device of them is dropped with one notice; one that floods real events
// is read a bounded amount at a time and kept.
TEST(JoystickDevice, FloodsAreReadInBoundedPumpsAndADeviceOfNoEventsIsDropped) {
  const std::string zeros(64 * 1024, '\0');
  std::string events;
  while (events.size() < zeros.size()) events += event(1, 0, 0x02, 0);
  struct Case {
    const char* name;
    const std::string* flood;  // nothing: /dev/zero itself
    bool dropped;
  };
  const Case cases[] = {
      {"/dev/zero", nullptr, true},
      {"a pipe of zeros", &zeros, true},
      {"a pipe of real events", &events, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDevice dev;
    std::unique_ptr<JoystickDevice> js;
    if (c.flood == nullptr) {
      js = std::make_unique<JoystickDevice>("/dev/zero");
    } else {
      js = std::make_unique<JoystickDevice>(dev.path.string());
      dev.openWriter();
      ASSERT_EQ(::fcntl(dev.writer, F_SETPIPE_SZ, 1024 * 1024) >= 0, true);
      dev.write(*c.flood);
    }
    js->restsAt(128, 128);
    js->pump(0.1);
    EXPECT_EQ(js->fd() < 0, c.dropped);
    const std::string notice = js->takeNotice();
    if (c.dropped) {
      EXPECT_NE(notice.find("gives no joystick events"), std::string::npos) << notice;
      EXPECT_EQ(js->takeNotice(), "") << "said once";
      EXPECT_EQ(js->axis(0), 128) << "at rest";
      js->pump(0.2);
      EXPECT_EQ(js->takeNotice(), "");
    } else {
      EXPECT_EQ(notice, "");
      int waiting = 0;
      ASSERT_EQ(::ioctl(dev.writer, FIONREAD, &waiting), 0);
      EXPECT_EQ(static_cast<std::size_t>(waiting), c.flood->size() - JoystickDevice::kBytesPerPump)
          << "one pump reads no more than its bound";
    }
  }
}

TEST(JoystickDevice, RecordsThatAreNoEventsBeforeTheFirstAreForgivenUpToTheBound) {
  FakeDevice dev;
  JoystickDevice js(dev.path.string());
  dev.openWriter();
  dev.write(std::string(8 * (JoystickDevice::kRecordsBeforeAnyEvent - 1), '\0') +
            event(0, 32767, 0x82, 0));
  js.pump(0.1);
  EXPECT_GE(js.fd(), 0);
  EXPECT_EQ(js.axis(0), 255);
  dev.write(std::string(8 * 2 * JoystickDevice::kRecordsBeforeAnyEvent, '\0'));
  js.pump(0.2);
  EXPECT_GE(js.fd(), 0) << "a joystick that has given an event is not dropped";
  EXPECT_EQ(js.takeNotice(), "");
}

TEST(JoystickDevice, DeviceWhoseReadsFailReadsAsNoJoystick) {
  TempDir dir;  // a directory opens but cannot be read
  JoystickDevice js(dir.path());
  ASSERT_GE(js.fd(), 0);
  js.pump(0.1);
  EXPECT_EQ(js.fd(), -1);
  EXPECT_EQ(js.axis(0), 0);
}

TEST(JoystickDevice, RegularFileOfEventsIsReadToItsEnd) {
  TempDir dir;
  const fs::path path = dir / "events";
  std::ofstream(path, std::ios::binary)
      << event(0, -32767, 0x82, 0) << event(5, 32767, 0x02, 1);
  JoystickDevice js(path.string());
  js.pump(0.1);
  EXPECT_EQ(js.axis(0), 0);
  EXPECT_EQ(js.axis(1), 255);
}

}  // namespace
}  // namespace soundmenu
