// Joystick A as the Linux joystick device (/dev/input/js0 by default). Axis
// readings are scaled from -32767..32767 to 0..255; a device that is absent
// or unplugged reads as no joystick (readings keep their last value, 0
// before any; no press is ever caught).
#pragma once

#include <string>

#include "platform/button_traps.h"

namespace soundmenu {

class JoystickDevice {
 public:
  explicit JoystickDevice(std::string path);
  ~JoystickDevice();
  JoystickDevice(const JoystickDevice&) = delete;
  JoystickDevice& operator=(const JoystickDevice&) = delete;

  // The device's descriptor to poll, -1 when there is none.
  int fd() const { return fd_; }
  // Reads every waiting event (never blocks); `now` in seconds, monotonic.
  void pump(double now);
  int axis(int index) const;  // 0..255
  ButtonTraps& traps() { return traps_; }

 private:
  int fd_ = -1;
  int axes_[2] = {0, 0};
  ButtonTraps traps_;
  std::string partial_;  // bytes of an event not yet complete
};

}  // namespace soundmenu
