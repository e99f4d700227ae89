// What the real backends' interpreter hosts do alike: the interpreter's
// writes (a program's output, its own messages, "cls") go into the screen
// model and are shown at once, a failed command's line stands on the
// bottom row, and a stop the user asked for lasts for the rest of one run.
// Between two commands the input is looked at without waiting, so a stop
// asked for then counts as well. Each backend adds its files, its way of
// starting a program and its way of showing and of looking at the input.
#pragma once

#include <string_view>

#include "platform/command_interpreter.h"
#include "screen/screen.h"

namespace soundmenu {

class ConsoleHost : public InterpreterHost {
 public:
  explicit ConsoleHost(Screen& screen) : screen_(screen) {}

  /// A command line begins: no stop is asked for yet.
  void beginRun() { stopped_ = false; }

  void writeConsole(std::string_view text) final;
  void showFailure(std::string_view line) final;
  void clearScreen() final;
  bool stopRequested() final;

 protected:
  Screen& screen() { return screen_; }
  /// A program was ended at the user's wish: the run's other lines are
  /// skipped.
  void programStopped() { stopped_ = true; }

 private:
  /// Shows what the model holds now.
  virtual void outputShown() = 0;
  /// Looks at the input without waiting: true when it asks to stop.
  virtual bool inputAsksToStop() = 0;

  Screen& screen_;
  bool stopped_ = false;
};

}  // namespace soundmenu
