// A named pipe in place of the joystick device, speaking its events (the
// kernel's struct js_event), for the tests of the real binary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace soundmenu::e2e {

class PipeJoystick {
 public:
  explicit PipeJoystick(const std::filesystem::path& path);
  ~PipeJoystick();
  PipeJoystick(const PipeJoystick&) = delete;
  PipeJoystick& operator=(const PipeJoystick&) = delete;

  // What the device reports when it is opened: at rest, no button down.
  void atRest();
  // Axis 0 (-32767 left .. 32767 right) or 1 (-32767 up .. 32767 down).
  void push(std::uint8_t axis, std::int16_t value);
  // Down and up again 200 ms later by the device's clock, in one write: the
  // program takes the time between events read together from the device's
  // clock, so the press spans several ticks of the button traps however
  // late it is read.
  void click(int button);
  // Button 1 or 2 down, or let go.
  void hold(int button, bool down);

 private:
  std::string event(std::int16_t value, std::uint8_t type, std::uint8_t number);
  void send(const std::string& events);

  int fd_ = -1;
  std::uint32_t timeMs_ = 1000;
};

}  // namespace soundmenu::e2e
