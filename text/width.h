// How many terminal cells a character takes, by a table of our own so that
// the screen model, the menu's cut and the renderer agree whatever locale
// the process runs in.
#pragma once

#include <string_view>

namespace soundmenu {

/// 0 for a combining mark or another zero-width character (it joins the
/// character before it), 2 for a wide one (Chinese, Japanese and Korean
/// script, fullwidth forms, most emoji), 1 for every other character,
/// controls and unassigned code points included.
int cellWidth(char32_t ch);

/// The cells that UTF-8 `text` takes when written from the start of a row
/// that is wide enough: a zero-width character with no character before it
/// takes a cell of its own, as the screen shows it on a blank.
int textCells(std::string_view text);

/// The longest start of `text` that fills at most `cells` cells as the
/// screen shows UTF-8: a wide character takes two cells and is never split,
/// a combining mark stays with the character before it. `counted` receives
/// the number of cells kept.
std::string_view firstCells(std::string_view text, int cells, int& counted);

}  // namespace soundmenu
