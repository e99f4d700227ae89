/*
 * Packs the given descriptors into one poll() and reports hang-up, signal and speech stop.
 */
#include "platform/terminal/input_poll.h"

#include <algorithm>
#include <poll.h>

namespace soundmenu {

PollSeen pollInputs(const PolledInputs& inputs, long timeoutMs) {
  pollfd fds[5];
  nfds_t count = 0;
  const auto add = [&](int fd) {
    // A descriptor left out takes no slot, and its index of -1 later reads as no events.
    if (fd < 0) return -1;
    fds[count] = {fd, POLLIN, 0};
    return static_cast<int>(count++);
  };
  const int terminal = add(inputs.terminal);
  add(inputs.joystick);
  const int speech = add(inputs.speech);
  add(inputs.joystickWatch);
  const int signals = add(inputs.signals);
  // The cap keeps the cast within int; -1 passes through unchanged.
  const int timeout = static_cast<int>(std::min(timeoutMs, 1'000'000l));
  PollSeen seen;
  if (::poll(fds, count, timeout) <= 0) return seen;
  const auto revents = [&](int index) { return index < 0 ? 0 : fds[index].revents; };
  // Input still readable holds back the hang-up, so the last bytes can be read first.
  seen.terminalHungUp = (revents(terminal) & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
                        (revents(terminal) & POLLIN) == 0;
  seen.signalled = revents(signals) != 0;
  seen.speechStopped = revents(speech) != 0;
  return seen;
}

}  // namespace soundmenu
