/*
 * Passes the interpreter's output to the screen model, calling outputShown() after each change.
 */
#include "platform/console_host.h"

#include "screen/notice.h"

namespace soundmenu {

void ConsoleHost::writeConsole(std::string_view text) {
  screen_.writeConsole(text);
  outputShown();
}

void ConsoleHost::showFailure(std::string_view line) {
  showOnBottomRow(screen_, line);
  outputShown();
}

void ConsoleHost::clearScreen() {
  screen_.clear();
  outputShown();
}

bool ConsoleHost::stopRequested() {
  // Once true, the input is not looked at again until beginRun().
  if (!stopped_) stopped_ = inputAsksToStop();
  return stopped_;
}

}  // namespace soundmenu
