#include "menu/window_rows.h"

#include <algorithm>
#include <cassert>

#include "text/utf8.h"
#include "text/width.h"

namespace soundmenu {

namespace {

constexpr int kTrailingBlanks = 7;
// No screen cell holds it: the screen decodes nothing beyond U+10FFFF.
constexpr Cell kNotOurs{static_cast<char32_t>(0x110000), 0};

void forgetIfStale(DrawnRows& drawn, const Screen& screen) {
  if (drawn.screen == &screen && drawn.clears == screen.clearCount()) return;
  drawn.screen = &screen;
  drawn.clears = screen.clearCount();
  drawn.width.fill(0);
}

// A blank written at cell `c` (counted from column 10) either removes the
// window's earlier text or changes nothing; another writer's text stays.
bool mayBlank(const DrawnRows& drawn, const Screen& screen, int row, int c) {
  const Cell& now = screen.cell(row, kNameColumn + c);
  return now == drawn.cells[row - kFirstMenuRow][c] ||
         now == Cell{U' ', screen.colourAttribute()};
}

// Blanks what is left of the window's earlier text from cell `from` on,
// past any text of another writer; returns how far the row's text reaches.
int blankEarlierTail(DrawnRows& drawn, Screen& screen, int row, int from) {
  const int k = row - kFirstMenuRow;
  int reach = from;
  for (int c = from; c < drawn.width[k];) {
    if (!mayBlank(drawn, screen, row, c)) {
      drawn.othersText[k][c++] = true;
      continue;
    }
    int end = c;
    while (end < drawn.width[k] && mayBlank(drawn, screen, row, end))
      drawn.othersText[k][end++] = false;
    screen.placeCursor(row, kNameColumn + c);
    screen.writeScreen(std::string(end - c, ' '));
    c = reach = end;
  }
  return reach;
}

void drawRow(Screen& screen, DrawnRows& drawn, int row, std::string_view entry,
             std::string& text) {
  const int k = row - kFirstMenuRow;
  int cells = 0;
  text.assign(firstCells(displayedName(entry), kRowCells, cells));
  const int blanks = std::min(kTrailingBlanks, kRowCells - cells);
  cells += blanks;
  // The tail that follows at once goes out with the row: one write.
  int end = cells;
  while (end < drawn.width[k] && mayBlank(drawn, screen, row, end)) ++end;
  text.append(blanks + (end - cells), ' ');
  std::fill_n(drawn.othersText[k].begin(), end, false);
  screen.placeCursor(row, kNameColumn);
  screen.writeScreen(text);
  drawn.width[k] = blankEarlierTail(drawn, screen, row, end);
}

}  // namespace

std::string_view displayedName(std::string_view entry) {
  assert(characterCount(entry) >= 4 &&
         "menu entries end in a dot and three characters");
  return dropLastCharacters(entry, 4);
}

std::string_view shownName(std::string_view entry) {
  int cells = 0;
  return firstCells(displayedName(entry), kRowCells, cells);
}

void drawMenuRows(Screen& screen, DrawnRows& drawn, const State& state) {
  forgetIfStale(drawn, screen);
  std::string text;
  text.reserve(kColumns * 4);
  // Bottom row first.
  for (int row = kLastMenuRow; row >= kFirstMenuRow; --row)
    drawRow(screen, drawn, row, state.entry(state.cursor + row - kFirstMenuRow),
            text);
}

void rememberMenuRows(const Screen& screen, DrawnRows& drawn) {
  assert(drawn.screen == &screen && "remembering rows that were not drawn");
  for (int k = 0; k < kMenuRows; ++k)
    for (int c = 0; c < drawn.width[k]; ++c)
      drawn.cells[k][c] = drawn.othersText[k][c]
                              ? kNotOurs
                              : screen.cell(kFirstMenuRow + k, kNameColumn + c);
}

}  // namespace soundmenu
