// The whole lines that the console path has written since the screen was
// last cleared: the messages of players and of the interpreter, prompts,
// the player set-up's text. When the program ends with a failure report on
// a terminal with an alternate screen, they are printed again on the
// normal screen before the report, so that what the user saw above it
// stays to be read there. An entry announced in place (no line end) is no
// line; only the last screenful is kept.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace soundmenu {

class ConsoleLines {
 public:
  // A console-path write of `text` (line ends as CR LF) from `from`; `to`
  // is where it left the cursor.
  void written(Position from, std::string_view text, Position to);
  void cleared();
  // The whole lines, oldest first, as text to print (printableLine).
  std::vector<std::string> lines() const;

 private:
  void endLine();

  std::deque<std::string> lines_;
  std::string partial_;
  bool returned_ = false;  // a CR came: the next character starts the line again
  bool placed_ = true;     // nothing written since a clear
  Position end_;
};

}  // namespace soundmenu
