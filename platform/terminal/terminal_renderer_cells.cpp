// What the terminal shows, and the primitives that change it: a cell, the
// cursor's place and visibility, the attribute in force, an erase.
#include <algorithm>

#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/terminal_renderer.h"
#include "text/control.h"
#include "text/utf8.h"
#include "text/width.h"

namespace soundmenu {

namespace {

// What we no longer know of a cell (drawn or erased over half of a wide
// one): no model cell equals it.
constexpr Cell kUnknownCell{static_cast<char32_t>(0x110000), 0};

}  // namespace

void TerminalRenderer::repaintFromBlank(std::string& out) {
  out += caps_.resetAttributes + caps_.defaultColours + caps_.clearScreen;
  for (ShownRow& row : shown_) row.fill(Cell{U' ', kPlainAttribute});
  textEnd_.fill(0);
  caretBlankAt_ = 0;
  attribute_ = kPlainAttribute;
  at_ = Position{1, 1};
  atKnown_ = true;
  valid_ = true;
  noticeShown_ = false;
  changesSeen_ = ~0ul;
}

void TerminalRenderer::drawCell(Position at, Cell cell, std::string& out) {
  const int cells = cell.width == 2 && at.column < kColumns ? 2 : 1;
  if (hiddenRow(at.row)) {
    // Not on this terminal: taken as shown, so that it is never sent.
    auto& row = shown_[at.row - 1];
    row[at.column - 1] = cell;
    if (cells == 2) row[at.column] = Cell{0, cell.attr, 0};
    return;
  }
  moveTo(at, out);
  setAttribute(cell.attr, out);
  out += glyph(cell, cells);
  auto& row = shown_[at.row - 1];
  // Writing over half of a wide character blanks its other half on most
  // terminals; whatever it shows now is drawn again.
  for (int c = at.column; c < at.column + cells; ++c) {
    if (row[c - 1].isContinuation() && c > 1) row[c - 2] = kUnknownCell;
    if (row[c - 1].width == 2 && c < kColumns) row[c] = kUnknownCell;
  }
  row[at.column - 1] = cell;
  if (cells == 2) row[at.column] = Cell{0, cell.attr, 0};
  textEnd_[at.row - 1] = std::max(textEnd_[at.row - 1], at.column + cells - 1);
  // After the last column the terminal's cursor waits at the margin (or
  // wraps, on some terminals): address the next cell explicitly.
  if (at.column + cells <= kColumns)
    at_.column += cells;
  else
    atKnown_ = false;
}

void TerminalRenderer::moveTo(Position at, std::string& out) {
  if (atKnown_ && at_ == at) return;
  // A cursor on the row left out waits on the bottom row. On 24 rows every
  // move is an address: a line feed on the terminal's last row would scroll.
  const Position to{hiddenRow(at.row) ? kRows - 1 : terminalRow(at.row), at.column};
  if (!atKnown_ || at.row != at_.row) ++rowsLeft_;
  if (atKnown_ && !shortScreen())
    out += shortestMove(caps_, at_, at, RowShown{shown_[at.row - 1], attribute_});
  else
    out += caps_.moveTo(to.row, to.column);
  at_ = at;
  atKnown_ = true;
}

void TerminalRenderer::shiftShown(int top, int bottom, int shift, std::uint8_t fill) {
  shiftRows(shown_, top, bottom, shift, fill);
  std::array<int, kRows> was = textEnd_;
  for (int r = top; r <= bottom; ++r) {
    const int source = r + shift;
    textEnd_[r - 1] = source >= top && source <= bottom ? was[source - 1] : 0;
  }
}

void TerminalRenderer::eraseToEnd(int row, int column, std::uint8_t attr,
                                  std::string& out) {
  if (hiddenRow(row)) {
    for (int c = column; c <= kColumns; ++c) shown_[row - 1][c - 1] = Cell{U' ', attr};
    return;
  }
  moveTo(Position{row, column}, out);
  setAttribute(attr, out);
  out += caps_.eraseToEndOfLine;
  if (row == 1 && column <= caretBlankAt_) caretBlankAt_ = 0;
  textEnd_[row - 1] = std::min(textEnd_[row - 1], column - 1);
  auto& shown = shown_[row - 1];
  // Erasing the second half of a wide character loses the first.
  if (column > 1 && shown[column - 1].isContinuation()) shown[column - 2] = kUnknownCell;
  for (int c = column; c <= kColumns; ++c) shown[c - 1] = Cell{U' ', attr};
}

void TerminalRenderer::placeCursor(const Screen& screen, bool always,
                                   std::string& out) {
  if (screen.cursorVisible() || always) moveTo(screen.hardwareCursor(), out);
  showCursorAsModel(screen, out);
}

void TerminalRenderer::showCursorAsModel(const Screen& screen, std::string& out) {
  const bool visible = screen.cursorVisible();
  if (visible && cursorVisible_ != 1) out += caps_.showCursor;
  if (!visible && cursorVisible_ != 0) out += caps_.hideCursor;
  cursorVisible_ = visible ? 1 : 0;
}

// A cell's character with its combining marks, sent as one piece. What the
// terminal cannot show in the cells the model gives it (controls, a wide
// character on a terminal without UTF-8, a width that the cell does not
// have) shows as '?' in each cell, so that the picture keeps its columns.
std::string TerminalRenderer::glyph(const Cell& cell, int cells) const {
  const char32_t ch = cell.ch;
  std::string s;
  if (ch >= 0x20 && ch < 0x7F && cells == 1) {
    s += static_cast<char>(ch);
  } else if (!caps_.unicode || isControlCharacter(ch) || ch == 0x2028 || ch == 0x2029 ||
             cellWidth(ch) != cells) {
    return std::string(cells, '?');
  } else {
    appendUtf8(s, ch);
  }
  if (!caps_.unicode) return s;
  for (char32_t mark : cell.marks()) {
    if (mark == 0) break;
    appendUtf8(s, mark);
  }
  return s;
}

void TerminalRenderer::setAttribute(std::uint8_t attr, std::string& out) {
  attributes_.change(attribute_, attr, out);
  attribute_ = attr;
}

}  // namespace soundmenu
