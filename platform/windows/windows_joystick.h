// Joystick A through winmm's joyGetPosEx. Any result but success means
// "not answering": the axes then read as the rest position of the last
// calibration (0 before any) and the buttons as released. The stick is
// sampled only while it answers; one that does not is asked again at most
// every kProbeInterval seconds, so that one plugged in later is found
// without the cost of a probe (tens of milliseconds) in every pass.
//
// A stick that starts to answer after a calibration reads as that rest
// position until the program has taken the arrival and calibrated again,
// as the Linux device does. Axis readings are scaled from the range the
// driver reports to 0..255; button 1 and 2 feed the button traps.
#pragma once

#include <optional>

#include "platform/button_traps.h"

namespace soundmenu {

class WindowsJoystick {
 public:
  static constexpr double kProbeInterval = 5.0;
  /// While it answers, a wait looks at it this often (a PC's clock tick).
  static constexpr double kSampleInterval = ButtonTraps::kTick;

  /// Samples the stick, or probes for one that did not answer; `now` in
  /// seconds, monotonic.
  void pump(double now);
  int axis(int index) const;
  bool answering() const { return answering_; }
  ButtonTraps& traps() { return traps_; }
  /// When a wait must wake to look at the stick; nullopt when it need not.
  std::optional<double> nextLook(double now) const;

  void restsAt(int x, int y);
  bool takeArrival();
  /// Presses of either button so far, counted as they are sampled.
  unsigned long presses() const { return presses_; }
  /// Buttons down now read as up until they are released, so that a press
  /// that stopped a player is not caught again when the menu comes back.
  void forgetHeldButtons(double now);

 private:
  void lost(double now);
  bool readRange();

  bool answering_ = false;
  bool probed_ = false;
  double lastProbe_ = 0;
  int axes_[2] = {0, 0};
  int rest_[2] = {0, 0};
  unsigned long min_[2] = {0, 0}, max_[2] = {65535, 65535};
  bool buttons_[2] = {false, false};
  bool ignoredUntilUp_[2] = {false, false};
  unsigned long presses_ = 0;
  bool calibrated_ = false;
  bool arrival_ = false;
  ButtonTraps traps_;
};

}  // namespace soundmenu
