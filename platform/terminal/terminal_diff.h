// What differs between the terminal's picture and the model, and the
// scroll that leaves the least of it to draw: when the menu list has moved
// by a few rows, the terminal scrolls them, so that only the rows that are
// new need drawing. Pure: the renderer sends what is chosen here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "screen/screen.h"

namespace soundmenu {

using ShownRow = std::array<Cell, kColumns>;
using ShownRows = std::array<ShownRow, kRows>;

ShownRow modelRow(const Screen& screen, int row);

/// Rows `top` to `bottom` moved up by `shift` (down when negative); the
/// rows scrolled in are blank in `fill`.
void shiftRows(ShownRows& rows, int top, int bottom, int shift, std::uint8_t fill);

// A scroll of rows `top` to `bottom` (0 rows: none); `rowsFollow` when rows
// still need drawing after it.
struct ScrollChoice {
  int top = 0;
  int shift = 0;
  bool rowsFollow = false;
};

// What a scroll of rows `top` to the bottom by `shift` costs in bytes.
using ScrollPrice = std::function<int(int top, int shift, bool rowsFollow)>;
// What erasing a row's end blank in `attr` costs in bytes; 0 when it cannot.
using RowErase = std::function<int(std::uint8_t attr)>;

/// The scroll of rows `top` to `bottom` by some rows that leaves the least
/// to draw of `shown` against the model, when it saves bytes; rows scroll
/// in blank in `fill`. With `alsoBelowTop`, the scroll may also leave row
/// `top` to be drawn on its own and scroll from the row below it.
/// `planned` is tried first and kept on a tie.
ScrollChoice chooseScroll(const Screen& screen, const ShownRows& shown, int top, int bottom,
                          bool alsoBelowTop, int planned, std::uint8_t fill,
                          const ScrollPrice& price, const RowErase& erase);

}  // namespace soundmenu
