// Lines the program says on its own, outside the menu window: written
// through the console path, so that they are seen and heard, made
// printable and fitted to one row less its last cell, so that nothing
// wraps or scrolls the screen.
#pragma once

#include <string>
#include <string_view>

#include "screen/screen.h"

namespace soundmenu {

/// `text` made printable and cut to one row less its last cell, then filled
/// with blanks to that width.
std::string fittedRow(std::string_view text);

/// fittedRow(text) written at `row`, column 1, through the console path,
/// without a line end; the cursor stays after it.
void writeNoticeRow(Screen& screen, int row, std::string_view text);

/// The same on the bottom row, which the menu window leaves alone.
inline void writeNotice(Screen& screen, std::string_view text) {
  writeNoticeRow(screen, kRows, text);
}

/// What a program or the interpreter has to say, on the bottom row over
/// whatever it held, both cursors left where they were. A line that stands
/// there already is not written again, so that a failure repeated by every
/// line of a play list is heard once.
void showOnBottomRow(Screen& screen, std::string_view line);

}  // namespace soundmenu
