#include "platform/terminal/terminal_diff.h"

#include <algorithm>
#include <cstdlib>

namespace soundmenu {

namespace {

constexpr int kBlankSource = 0;  // a row scrolled in: blank

// What one row costs to bring from `have` to the model's `row`, roughly in
// bytes: a cursor address and the stretch from the first to the last
// changed cell, its blank end erased where that is shorter (`eraseCost`
// bytes; 0: the row's end cannot be erased).
int rowCost(const Screen& screen, int row, const ShownRow& have, int eraseCost) {
  int first = 0, last = 0;
  for (int c = 1; c <= kColumns; ++c) {
    if (screen.cell(row, c) == have[c - 1]) continue;
    if (first == 0) first = c;
    last = c;
  }
  if (first == 0) return 0;
  int cells = last - first + 1;
  if (eraseCost > 0) {
    const Cell blank{U' ', screen.cell(row, kColumns).attr};
    int tail = kColumns + 1;
    while (tail > first && screen.cell(row, tail - 1) == blank) --tail;
    if (tail <= last) cells = std::min(cells, tail - first + eraseCost);
  }
  return 8 + cells;
}

}  // namespace

ShownRow modelRow(const Screen& screen, int row) {
  ShownRow cells;
  for (int c = 1; c <= kColumns; ++c) cells[c - 1] = screen.cell(row, c);
  return cells;
}

void shiftRows(ShownRows& rows, int top, int bottom, int shift, std::uint8_t fill) {
  ShownRow blank;
  blank.fill(Cell{U' ', fill});
  if (shift > 0) {
    for (int r = top; r <= bottom; ++r)
      rows[r - 1] = r + shift <= bottom ? rows[r + shift - 1] : blank;
  } else {
    for (int r = bottom; r >= top; --r)
      rows[r - 1] = r + shift >= top ? rows[r + shift - 1] : blank;
  }
}

ScrollChoice chooseScroll(const Screen& screen, const ShownRows& shown, int top, int bottom,
                          bool alsoBelowTop, int planned, std::uint8_t fill,
                          const ScrollPrice& price, const RowErase& erase) {
  if (bottom <= top) return {};
  ShownRow blank;
  blank.fill(Cell{U' ', fill});
  // Each row's cost from each source row, worked out once.
  std::array<std::array<int, kRows + 1>, kRows + 1> costs;
  for (auto& row : costs) row.fill(-1);
  const auto cost = [&](int row, int source) {
    int& known = costs[row][source];
    if (known < 0)
      known = rowCost(screen, row, source == kBlankSource ? blank : shown[source - 1],
                      erase(screen.cell(row, kColumns).attr));
    return known;
  };

  int best = 0;
  for (int r = top; r <= bottom; ++r) best += cost(r, r);
  ScrollChoice choice;
  const auto tryScroll = [&](int from, int shift) {
    // A shift of the whole height scrolls every row out.
    if (shift == 0 || std::abs(shift) > bottom - from + 1) return;
    int rows = 0;
    for (int r = top; r < from; ++r) rows += cost(r, r);
    for (int r = from; r <= bottom && rows < best; ++r) {
      const int source = r + shift;
      rows += source >= from && source <= bottom ? cost(r, source) : cost(r, kBlankSource);
    }
    const int total = rows < best ? rows + price(from, shift, rows > 0) : rows;
    if (total < best) {
      best = total;
      choice = ScrollChoice{from, shift, rows > 0};
    }
  };
  // A planned jump beyond the rows moves them all out.
  const int height = bottom - top + 1;
  tryScroll(top, std::clamp(planned, -height, height));
  for (int from = top; from <= (alsoBelowTop ? top + 1 : top); ++from)
    for (int shift = from - bottom - 1; shift <= bottom - from + 1; ++shift) tryScroll(from, shift);
  return choice;
}

}  // namespace soundmenu
