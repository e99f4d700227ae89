// The one wait of the terminal backend on everything that can call for
// it: the terminal's input, the joystick device and the watch on its
// directory, the speech client's stop and the signals' self-pipe. It
// blocks in poll(), never spins.
#pragma once

namespace soundmenu {

// The descriptors to wait on, -1 for those left out.
struct PolledInputs {
  int terminal = -1;
  int joystick = -1;
  int joystickWatch = -1;
  int speech = -1;
  int signals = -1;
};

// What the wait found that its caller must answer; the rest is read by
// the readers of each input.
struct PollSeen {
  bool terminalHungUp = false;  // nothing to read and hung up
  bool signalled = false;
  bool speechStopped = false;
};

// Waits until one of `inputs` is readable or `timeoutMs` has passed (a
// negative one waits for as long as it takes).
PollSeen pollInputs(const PolledInputs& inputs, long timeoutMs);

}  // namespace soundmenu
