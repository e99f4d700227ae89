// Lines the program says on its own, outside the menu window: written
// through the console path, so that they are heard, and fitted to the row,
// so that nothing wraps or scrolls the screen.
#pragma once

#include <string>
#include <string_view>

#include "screen/screen.h"

namespace soundmenu {

/// `text` with every control character (codes 0 to 31 and 127) shown as
/// "?": a name from the disk is shown as text, never as control sequences.
std::string printableText(std::string_view text);

/// `text` made printable and cut to one row less its last cell, then filled
/// with blanks to that width.
std::string fittedRow(std::string_view text);

/// fittedRow(text) written at `row`, column 1, through the console path,
/// without a line end.
void writeNoticeRow(Screen& screen, int row, std::string_view text);

/// The same on the bottom row, which the menu window leaves alone.
inline void writeNotice(Screen& screen, std::string_view text) {
  writeNoticeRow(screen, kRows, text);
}

}  // namespace soundmenu
