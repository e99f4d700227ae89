// The failure report kept for after the terminal is given back: the report
// and the console's lines above it (ConsoleLines, since the screen was
// last cleared), printed again on the normal screen so that both stay in
// the scrollback. Standard output that is no terminal (a file, a pipe)
// gets the report too, so that a script learns why the program failed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/console_lines.h"
#include "screen/screen.h"

namespace soundmenu {

class KeptReport {
 public:
  /// A console-path write on `screen`, which it has already made.
  void consoleWritten(const Screen& screen, const ConsoleWrite& write);
  /// Keeps `report` (lines ended by "\n" but the last) and the console's
  /// lines above it.
  void keep(const Screen& screen, std::string_view report);
  bool kept() const { return !report_.empty(); }
  /// The console's lines and the report, as the normal screen gets them.
  std::string shownAgain() const;
  /// Writes the report to standard output when that is no terminal.
  static void copyToPlainOutput(std::string_view report);

 private:
  void noteClears(const Screen& screen);

  std::string report_;
  ConsoleLines consoleLines_;     // since the last clear
  unsigned clearsSeen_ = 0;
  std::vector<std::string> keptLines_;  // the console's, above the report
};

}  // namespace soundmenu
