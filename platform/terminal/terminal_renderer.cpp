#include "platform/terminal/terminal_renderer.h"

#include <algorithm>
#include <map>

#include "text/wrap.h"

namespace soundmenu {

namespace {

// What we no longer know of a cell (drawn or erased over half of a wide
// one): no model cell equals it.
constexpr Cell kUnknownCell{static_cast<char32_t>(0x110000), 0};

}  // namespace

TerminalRenderer::TerminalRenderer(TerminalCapabilities caps)
    : caps_(std::move(caps)), attributes_(caps_) {}

void TerminalRenderer::resize(int rows, int columns) {
  rows_ = std::max(rows, 1);
  columns_ = std::max(columns, 1);
  invalidate();
}

void TerminalRenderer::invalidate() {
  valid_ = false;
  noticeShown_ = false;
  attribute_ = -1;
  atKnown_ = false;
  cursorVisible_ = -1;
}

void TerminalRenderer::forgetRowEnds(const Screen& screen) {
  for (int r = 1; r <= kRows; ++r) {
    int end = kColumns;
    while (end >= 1 && screen.cell(r, end) == Cell{U' ', screen.cell(r, end).attr}) --end;
    for (int c = end + 1; c <= kColumns; ++c) shown_[r - 1][c - 1] = kUnknownCell;
  }
  // Rows that are unknown beyond their text would look cheaper scrolled in
  // blank, and the texts would go out again.
  scrollAllowed_ = false;
  changesSeen_ = ~0ul;
  caretBlankAt_ = 0;
  textEnd_.fill(0);
}

bool TerminalRenderer::tooSmall() const {
  return rows_ < kRows - 1 || columns_ < kColumns;
}

std::string TerminalRenderer::smallNotice() const {
  return "soundmenu needs at least 80x24 (this terminal is " + std::to_string(columns_) +
         "x" + std::to_string(rows_) + "); Ctrl-C leaves";
}

// --- presenting ---------------------------------------------------------------

void TerminalRenderer::present(const Screen& screen, std::string& out) {
  if (tooSmall()) {
    held_.drop();
    if (!noticeShown_) showNotice(out);
    return;
  }
  if (!valid_) {
    held_.drop();
    repaintFromBlank(out);
  }
  followClear(screen, out);
  const bool held = !held_.empty();
  sendHeld(screen, 0, held_.cells().size(), 0, out);
  held_.drop();
  if (held || screen.changeCount() != changesSeen_) {
    drawChanges(screen, out);
    changesSeen_ = screen.changeCount();
  }
  placeCursor(screen, false, out);
}

// --- the parts of a plan -------------------------------------------------------

void TerminalRenderer::renderPart(const Screen& screen, const PlannedPart& part,
                                  std::string& out) {
  using Kind = PlannedPart::Kind;
  if (tooSmall() || !valid_ || part.kind == Kind::Rest) {
    present(screen, out);
    return;
  }
  followClear(screen, out);
  switch (part.kind) {
    case Kind::ClearField: emptyField(screen, part, out); return;
    case Kind::Entry: drawEntry(screen, part, out); return;
    case Kind::Lines: sendLines(screen, out); return;
    case Kind::List:
      // The cursor's way back leaves with the list's rows.
      drawChanges(screen, out, &part);
      placeCursor(screen, false, out);
      return;
    case Kind::Rest: return;
  }
}

// Emptied first, so that the text written next is new to a reader that
// compares screens, also where it is the same text again. The cursor waits
// where the model has it when that is on the row.
void TerminalRenderer::emptyField(const Screen& screen, const PlannedPart& part,
                                  std::string& out) {
  const bool cleared = clearField(screen, part.row, part.from, part.to, out);
  const Position cursor = screen.hardwareCursor();
  if (cleared && cursor.row == part.row) moveTo(cursor, out);
}

// The entry goes out whole from its first cell, in the model's colours,
// even over cells that show the same: a reader hears the entry, never the
// piece in which it differs from the one before. The cursor then stands
// where the plan says. Console text held from
// before it (a header) leaves first, in the order written; held text within
// the field leaves as the entry.
void TerminalRenderer::drawEntry(const Screen& screen, const PlannedPart& part,
                                 std::string& out) {
  const std::size_t before = held_.countBefore(part.row, part.from, part.to);
  sendHeld(screen, 0, before, 0, out);
  held_.dropFirst(before);
  const ShownRow want = modelRow(screen, part.row);
  // Blanks after the name that the terminal shows as the model has them
  // are neither seen nor heard: they are not sent again.
  int to = part.to;
  while (to > part.from && want[to - 1].ch == U' ' && want[to - 1] == shown_[part.row - 1][to - 1])
    --to;
  for (int c = part.from; c <= to;) c = drawModelCell(want, part.row, c, out);
  held_.dropWithin(part.row, part.from, part.to);
  setAttribute(screen.cell(part.row, std::min(part.to + 1, kColumns)).attr, out);
  if (part.movesCaretOffset) moveCaretOffset(screen, out);
  // Addressed even where it stands already: a reader that speaks the
  // stream takes the entry as one piece when the cursor is placed after it.
  atKnown_ = false;
  moveTo(part.cursor, out);
  showCursorAsModel(screen, out);
}

// Console lines, their fields emptied before: each once, in the colours the
// screen path gave their cells, the cursor then where the model has it.
void TerminalRenderer::sendLines(const Screen& screen, std::string& out) {
  if (held_.empty()) return;
  const ConsoleCell last = held_.cells().back();
  sendHeld(screen, 0, held_.cells().size(), 0, out);
  setAttribute(screen.cell(last.at.row, std::min(last.at.column + 1, kColumns)).attr, out);
  held_.drop();
  placeCursor(screen, true, out);
}

// --- console writes -------------------------------------------------------------

void TerminalRenderer::consoleWritten(const Screen& screen,
                                      const ConsoleWrite& write,
                                      std::string& out) {
  if (tooSmall() || !valid_) {
    // Everything is drawn afresh at the next present, this text included.
    held_.drop();
    clearsSeen_ = screen.clearCount();
    return;
  }
  if (write.scrolls > 0) {
    sendScrollingWrite(screen, write, out);
    return;
  }
  followClear(screen, out);
  held_.hold(write);
}

void TerminalRenderer::followClear(const Screen& screen, std::string& out) {
  if (screen.clearCount() == clearsSeen_) return;
  clearsSeen_ = screen.clearCount();
  for (const ConsoleCell& c : held_.cells()) drawCell(c.at, c.cell, out);
  held_.drop();
  const std::uint8_t attr = screen.clearAttribute();
  const std::uint8_t fill = attributes_.canErase(attr) ? attr : kPlainAttribute;
  setAttribute(fill, out);
  out += caps_.clearScreen;
  for (ShownRow& row : shown_) row.fill(Cell{U' ', fill});
  textEnd_.fill(0);
  at_ = Position{1, 1};
  atKnown_ = true;
  caretBlankAt_ = 0;
}

void TerminalRenderer::sendHeld(const Screen& screen, std::size_t from,
                                std::size_t to, int rowShift,
                                std::string& out) {
  for (std::size_t i = from; i < to; ++i) {
    const ConsoleCell& c = held_.cells()[i];
    drawCell(c.at, HeldConsole::asShown(screen, c, rowShift), out);
  }
}

// A write that scrolls the whole screen goes out as written, each line feed
// on the bottom row a real one, so that the terminal scrolls as the model
// did; what else the scroll moved is drawn after.
void TerminalRenderer::sendScrollingWrite(const Screen& screen,
                                          const ConsoleWrite& write,
                                          std::string& out) {
  const bool cleared = screen.clearCount() != clearsSeen_;
  followClear(screen, out);
  if (!cleared) sendHeld(screen, 0, held_.cells().size(), write.scrolls, out);
  held_.drop();
  int scrolled = 0;
  bool real = true;
  const auto scrollTo = [&](int count) {
    for (; scrolled < count; ++scrolled)
      real = real && scrollWholeScreen(screen, out);
  };
  for (const ConsoleCell& c : write.cells) {
    scrollTo(c.scrollsBefore);
    drawCell(c.at, c.cell, out);
  }
  scrollTo(write.scrolls);
  drawChanges(screen, out);
  changesSeen_ = screen.changeCount();
  placeCursor(screen, true, out);
}

// One line feed on row 25 that moves rows 1 to 25 up; false when the
// terminal cannot do it, and the rows are left to be redrawn.
bool TerminalRenderer::scrollWholeScreen(const Screen& screen,
                                         std::string& out) {
  const std::string lineFeed = caps_.index.empty() ? "\n" : caps_.index;
  const std::uint8_t fill = fillAttribute(screen, kRows);
  if (shortScreen()) {
    // The terminal's rows 1 to 24 move up; its row 23 then shows what its
    // row 24, the picture's row 25, showed.
    setAttribute(fill, out);
    out += caps_.moveTo(kRows - 1, 1);
    out += lineFeed;
    atKnown_ = false;
    const ShownRow bottom = shown_[kRows - 1];
    const int bottomEnd = textEnd_[kRows - 1];
    shiftShown(1, kRows - 2, 1, fill);
    shown_[kRows - 3] = bottom;
    textEnd_[kRows - 3] = bottomEnd;
    shown_[kRows - 1].fill(Cell{U' ', fill});
    textEnd_[kRows - 1] = 0;
    return true;
  }
  if (rows_ == kRows) {
    setAttribute(fill, out);
    out += caps_.moveTo(kRows, 1);
    out += lineFeed;
  } else if (caps_.scrollRegions) {
    // A taller terminal scrolls only the rows of the picture.
    setAttribute(fill, out);
    out += caps_.scrollRegion(1, kRows);
    out += caps_.moveTo(kRows, 1);
    out += lineFeed + caps_.resetScrollRegion();
  } else {
    return false;
  }
  atKnown_ = false;
  shiftShown(1, kRows, 1, fill);
  return true;
}

// Empties the shown text of the field from column `from` of `row`: the
// cells up to `to`, and on from there those the model leaves blank (the
// rest of a longer name before). True when there was any.
bool TerminalRenderer::clearField(const Screen& screen, int row, int from,
                                  int to, std::string& out) {
  int end = to;
  while (end < kColumns && screen.cell(row, end + 1).ch == U' ') ++end;
  int first = 0, last = 0;
  for (int c = from; c <= end; ++c) {
    if (shown_[row - 1][c - 1].ch == U' ') continue;
    if (first == 0) first = c;
    last = c;
  }
  if (first == 0) return false;
  const std::uint8_t attr = screen.cell(row, std::min(to + 1, kColumns)).attr;
  if (end == kColumns && attributes_.canErase(attr) && !caps_.eraseToEndOfLine.empty() &&
      caps_.eraseToEndOfLine.size() < static_cast<std::size_t>(last - first + 1)) {
    eraseToEnd(row, first, attr, out);
    // The row's text still reaches the field's text, by the field's blanks
    // before it, written where they are not written already: a terminal
    // that gives readers a row's text without its erased end would give
    // this row none, and a reader that counts the characters before the
    // cursor would take that as a move.
    if (textEnd_[row - 1] < first - 1)
      for (int c = from; c < first; ++c)
        if (screen.cell(row, c).ch == U' ') drawCell(Position{row, c}, screen.cell(row, c), out);
  } else {
    for (int c = first; c <= last; ++c) drawCell(Position{row, c}, Cell{U' ', attr}, out);
  }
  return true;
}

// A blank that comes and goes, unseen, after the text of the top row: the
// text before the cursor grows or shrinks by one character, which a reader
// that follows the cursor by its offset in the screen's text (Orca, through
// VTE's text) takes as a move of the cursor, and reads its line. Between a
// saved and a restored cursor, so that no reader takes the visit as one.
void TerminalRenderer::moveCaretOffset(const Screen& screen, std::string& out) {
  int column = kColumns;
  while (column >= 1 && screen.cell(1, column).ch == U' ') --column;
  ++column;
  if (column > kColumns || caps_.saveCursor.empty() || caps_.eraseToEndOfLine.empty()) return;
  const std::uint8_t attr = screen.cell(1, column).attr;
  if (!attributes_.canErase(attr)) return;
  const Position back = at_;
  const bool known = atKnown_;
  const int was = attribute_;
  out += caps_.saveCursor;
  // By the cell's address, as the placement after it: a reader that speaks
  // the stream may hold the entry before it until the cursor is addressed.
  atKnown_ = false;
  if (caretBlankAt_ == column) {
    eraseToEnd(1, column, attr, out);
  } else {
    drawCell(Position{1, column}, Cell{U' ', attr}, out);
    caretBlankAt_ = column;
  }
  // Restoring the cursor may restore the attribute as well; make both agree.
  if (was >= 0) setAttribute(static_cast<std::uint8_t>(was), out);
  out += caps_.restoreCursor;
  at_ = back;
  atKnown_ = known;
}

void TerminalRenderer::showNotice(std::string& out) {
  out += caps_.resetAttributes + caps_.defaultColours + caps_.clearScreen;
  const std::vector<std::string> lines =
      wrapToCells(smallNotice(), std::min(columns_, kColumns));
  const int shown = std::min({static_cast<int>(lines.size()), rows_, kRows});
  for (int i = 0; i < shown; ++i) {
    out += caps_.moveTo(i + 1, 1);
    out += lines[i];
  }
  attribute_ = kPlainAttribute;
  atKnown_ = false;
  valid_ = false;
  noticeShown_ = true;
}

}  // namespace soundmenu
