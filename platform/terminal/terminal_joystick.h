// Joystick A for the terminal backend: the joystick device (JoystickDevice)
// with its button traps, on the monotonic clock, each read taking in what
// the device has given first. While a program runs, a press of either
// button is what the watch asks of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/joystick_device.h"

namespace soundmenu {

class TerminalJoystick {
 public:
  explicit TerminalJoystick(std::string path) : device_(std::move(path)) {}

  /// The descriptors to poll: the device's and the watch on its
  /// directory, -1 for none.
  int fd() const { return device_.fd(); }
  int watchFd() const { return device_.watchFd(); }
  /// Takes in what the device and the watch have given (never blocks).
  void pump();

  int axis(int index);
  /// The line to show, once, about a device dropped as no joystick.
  std::string takeNotice() { return device_.takeNotice(); }
  void restsAt(int x, int y) { device_.restsAt(x, y); }
  bool takeArrival();
  bool arrivalPending() const { return device_.arrivalPending(); }

  void setTrap(int button, bool on);
  unsigned takeCaughtPresses();
  /// A trap is on, so a press must wake a pause.
  bool trapsWatch() const;
  /// Milliseconds until the traps must next be looked at (0 when a caught
  /// press waits), -1 when no tick can matter.
  long msUntilSample() const;

  /// A program starts: presses from now on ask to stop it.
  void markPresses();
  /// True when a button was pressed since the mark; a button still held
  /// then reads as let go, so that it is not caught again when the menu is
  /// back.
  bool pressedSinceMark();

 private:
  JoystickDevice device_;
  std::uint64_t pressesAtMark_ = 0;
};

}  // namespace soundmenu
