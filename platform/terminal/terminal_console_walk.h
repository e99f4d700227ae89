// The cells that a console-path write fills, in the order it fills them,
// worked out from its text by the same rules as the Screen's console path
// (CR, LF, backspace, tab stops of 8, wrap after column 80, a line feed on
// row 25 scrolling the whole screen). The renderer replays them as real
// output at the cursor.
#pragma once

#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace soundmenu {

struct ConsoleCell {
  Position at;        // where the character went, before any later scroll
  char32_t ch;
  int scrollsBefore;  // whole-screen scrolls that came before it
};

struct ConsoleWalk {
  std::vector<ConsoleCell> cells;
  int scrolls = 0;
};

ConsoleWalk walkConsoleText(Position from, std::string_view text);

}  // namespace soundmenu
