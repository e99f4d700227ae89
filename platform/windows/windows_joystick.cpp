/*
 * Polls the first joystick and turns its readings into axis values, button changes for the traps
 * and a count of presses. pump() does the sampling, and the queries answer from what its last call
 * stored, so a caller pumps first. A stick is either silent or answering, and one that arrives
 * after a calibration holds the axes at rest until the arrival is taken.
 */
#include "platform/windows/windows_joystick.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>

namespace soundmenu {

namespace {

// Multiplies before dividing to keep the fraction: 32768 in 0..65535 gives 127, and 65535 gives
// 255. An empty range gives 0 instead of a division by zero.
int scale(unsigned long value, unsigned long min, unsigned long max) {
  if (max <= min) return 0;
  value = std::clamp(value, min, max);
  return static_cast<int>((value - min) * 255 / (max - min));
}

}  // namespace

bool WindowsJoystick::readRange() {
  JOYCAPSW caps{};
  if (joyGetDevCapsW(JOYSTICKID1, &caps, sizeof caps) != JOYERR_NOERROR) return false;
  min_[0] = caps.wXmin;
  max_[0] = caps.wXmax;
  min_[1] = caps.wYmin;
  max_[1] = caps.wYmax;
  return true;
}

void WindowsJoystick::pump(double now) {
  if (!answering_) {
    // probed_ lets the very first probe through whatever the clock reads.
    if (probed_ && now - lastProbe_ < kProbeInterval) return;
    probed_ = true;
    lastProbe_ = now;
  }
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
  if (joyGetPosEx(JOYSTICKID1, &info) != JOYERR_NOERROR) {
    if (answering_) lost(now);
    return;
  }
  if (!answering_) {
    if (!readRange()) return;
    answering_ = true;
    arrival_ = calibrated_;
  }
  axes_[0] = scale(info.dwXpos, min_[0], max_[0]);
  axes_[1] = scale(info.dwYpos, min_[1], max_[1]);
  for (int b = 0; b < 2; ++b) {
    bool down = (info.dwButtons & (1u << b)) != 0;
    // The release is looked at first, so an ignored button counts again from its next press.
    if (!down) ignoredUntilUp_[b] = false;
    if (ignoredUntilUp_[b]) down = false;
    if (down && !buttons_[b]) ++presses_;
    if (down != buttons_[b]) traps_.buttonChanged(b + 1, down, now);
    buttons_[b] = down;
  }
}

void WindowsJoystick::forgetHeldButtons(double now) {
  for (int b = 0; b < 2; ++b) {
    if (!buttons_[b]) continue;
    ignoredUntilUp_[b] = true;
    buttons_[b] = false;
    traps_.buttonChanged(b + 1, false, now);
  }
}

// A stick gone while pushed must not go on moving the menu.
void WindowsJoystick::lost(double now) {
  answering_ = false;
  arrival_ = false;
  // Restarts the probe interval: a stick lost at 12.0 s is asked again from 17.0 s.
  lastProbe_ = now;
  for (int b = 0; b < 2; ++b) {
    if (buttons_[b]) traps_.buttonChanged(b + 1, false, now);
    buttons_[b] = false;
  }
}

int WindowsJoystick::axis(int index) const {
  return answering_ && !arrival_ ? axes_[index] : rest_[index];
}

std::optional<double> WindowsJoystick::nextLook(double now) const {
  std::optional<double> next = traps_.nextSampleTime(now);
  if (answering_) next = std::min(next.value_or(now + kSampleInterval), now + kSampleInterval);
  return next;
}

void WindowsJoystick::restsAt(int x, int y) {
  rest_[0] = x;
  rest_[1] = y;
  calibrated_ = true;
}

bool WindowsJoystick::takeArrival() {
  if (!arrival_) return false;
  arrival_ = false;
  return true;
}

}  // namespace soundmenu
