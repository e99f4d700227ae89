// Joystick A as the Linux joystick device (/dev/input/js0 by default). Axis
// readings are scaled from -32767..32767 to 0..255; a device that is absent
// or unplugged reads as no joystick (readings keep their last value, 0
// before any; no press is ever caught).
//
// Events carry the device's millisecond clock; within one batch read they
// are placed on the caller's clock by their distance from the newest, which
// is taken to be `now`, so a short press read together with its release
// still falls across the ticks it spanned.
#pragma once

#include <cstdint>
#include <string>

#include "platform/button_traps.h"
#include "platform/joystick_decoder.h"

namespace soundmenu {

class JoystickDevice {
 public:
  explicit JoystickDevice(std::string path);
  ~JoystickDevice();
  JoystickDevice(const JoystickDevice&) = delete;
  JoystickDevice& operator=(const JoystickDevice&) = delete;

  /// The device's descriptor to poll, -1 when there is none.
  int fd() const { return fd_; }
  /// Reads every waiting event (never blocks); `now` in seconds, monotonic.
  void pump(double now);
  /// The last reading of axis 0 or 1, 0..255.
  int axis(int index) const;
  ButtonTraps& traps() { return traps_; }

 private:
  // Reads what waits; false when the device is gone.
  bool readWaiting(std::string& bytes);
  void apply(const JoystickEvent& event, double at);
  void close(double now);

  int fd_ = -1;
  int axes_[2] = {0, 0};
  ButtonTraps traps_;
  JoystickDecoder decoder_;
  double lastEventTime_ = 0;  // events are never placed before this
  bool anyEvent_ = false;
};

}  // namespace soundmenu
