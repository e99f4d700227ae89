#include "platform/terminal/terminal_renderer.h"

#include <algorithm>
#include <map>

#include "text/width.h"

namespace soundmenu {

namespace {

// What we no longer know of a cell (drawn or erased over half of a wide
// one): no model cell equals it.
constexpr Cell kUnknownCell{static_cast<char32_t>(0x110000), 0};

// Greedy word wrap; a word longer than the width is cut.
std::vector<std::string> wrapped(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    while (static_cast<int>(line.size()) > width) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

TerminalRenderer::TerminalRenderer(TerminalCapabilities caps)
    : caps_(std::move(caps)) {
  // One table or the other: the parameters are short enough to hold no
  // memory of their own.
  for (int a = 0; a < 256; ++a) {
    if (caps_.combinedAttributes)
      sgrParameters_[a] = sgrParametersFor(static_cast<std::uint8_t>(a));
    else
      sgr_[a] = sgrFor(static_cast<std::uint8_t>(a));
  }
}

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
    dropHeld();
    if (!noticeShown_) showNotice(out);
    return;
  }
  if (!valid_) {
    dropHeld();
    repaintFromBlank(out);
  }
  followClear(screen, out);
  const bool held = !held_.empty();
  sendHeld(screen, 0, held_.size(), 0, out);
  dropHeld();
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
    case Kind::List: drawChanges(screen, out, &part); return;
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
// piece in which it differs from the one before. Console text held from
// before it (a header) leaves first, in the order written; held text within
// the field leaves as the entry.
void TerminalRenderer::drawEntry(const Screen& screen, const PlannedPart& part,
                                 std::string& out) {
  const auto inField = [&part](const ConsoleCell& c) {
    return c.at.row == part.row && c.at.column >= part.from && c.at.column <= part.to;
  };
  const auto before = std::find_if(held_.begin(), held_.end(), inField);
  sendHeld(screen, 0, static_cast<std::size_t>(before - held_.begin()), 0, out);
  held_.erase(held_.begin(), before);
  Row want;
  for (int c = 1; c <= kColumns; ++c) want[c - 1] = screen.cell(part.row, c);
  // Blanks after the name that the terminal shows as the model has them
  // are neither seen nor heard: they are not sent again.
  int to = part.to;
  while (to > part.from && want[to - 1].ch == U' ' && want[to - 1] == shown_[part.row - 1][to - 1])
    --to;
  for (int c = part.from; c <= to;) c = drawModelCell(want, part.row, c, out);
  std::erase_if(held_, inField);
  setAttribute(screen.cell(part.row, std::min(part.to + 1, kColumns)).attr, out);
  moveTo(part.cursor, out);
  showCursorAsModel(screen, out);
}

// Console lines, their fields emptied before: each once, in the colours the
// screen path gave their cells, the cursor then where the model has it.
void TerminalRenderer::sendLines(const Screen& screen, std::string& out) {
  if (held_.empty()) return;
  const ConsoleCell last = held_.back();
  sendHeld(screen, 0, held_.size(), 0, out);
  setAttribute(screen.cell(last.at.row, std::min(last.at.column + 1, kColumns)).attr, out);
  dropHeld();
  placeCursor(screen, true, out);
}

// --- console writes -------------------------------------------------------------

void TerminalRenderer::consoleWritten(const Screen& screen,
                                      const ConsoleWrite& write,
                                      std::string& out) {
  if (tooSmall() || !valid_) {
    // Everything is drawn afresh at the next present, this text included.
    dropHeld();
    clearsSeen_ = screen.clearCount();
    return;
  }
  if (write.scrolls > 0) {
    sendScrollingWrite(screen, write, out);
    return;
  }
  followClear(screen, out);
  held_.insert(held_.end(), write.cells.begin(), write.cells.end());
}

void TerminalRenderer::dropHeld() { held_.clear(); }

void TerminalRenderer::followClear(const Screen& screen, std::string& out) {
  if (screen.clearCount() == clearsSeen_) return;
  clearsSeen_ = screen.clearCount();
  for (const ConsoleCell& c : held_) drawCell(c.at, c.cell, out);
  dropHeld();
  const std::uint8_t attr = screen.clearAttribute();
  const std::uint8_t fill = canErase(attr) ? attr : kPlainAttribute;
  setAttribute(fill, out);
  out += caps_.clearScreen;
  for (Row& row : shown_) row.fill(Cell{U' ', fill});
  at_ = Position{1, 1};
  atKnown_ = true;
}

void TerminalRenderer::sendHeld(const Screen& screen, std::size_t from,
                                std::size_t to, int rowShift,
                                std::string& out) {
  for (std::size_t i = from; i < to; ++i) {
    const ConsoleCell& c = held_[i];
    const int row = c.at.row - rowShift;
    Cell cell = c.cell;
    if (row >= 1) {
      const Cell& now = screen.cell(row, c.at.column);
      if (now.ch == cell.ch && now.width == cell.width && now.marksNumber == cell.marksNumber)
        cell.attr = now.attr;
    }
    drawCell(c.at, cell, out);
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
  if (!cleared) sendHeld(screen, 0, held_.size(), write.scrolls, out);
  dropHeld();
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
    const Row bottom = shown_[kRows - 1];
    shiftShown(1, kRows - 2, 1, fill);
    shown_[kRows - 3] = bottom;
    shown_[kRows - 1].fill(Cell{U' ', fill});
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
  if (end == kColumns && canErase(attr) && !caps_.eraseToEndOfLine.empty() &&
      caps_.eraseToEndOfLine.size() < static_cast<std::size_t>(last - first + 1)) {
    eraseToEnd(row, first, attr, out);
  } else {
    for (int c = first; c <= last; ++c) drawCell(Position{row, c}, Cell{U' ', attr}, out);
  }
  return true;
}

// --- what the terminal shows ----------------------------------------------------------

void TerminalRenderer::repaintFromBlank(std::string& out) {
  out += caps_.resetAttributes + caps_.defaultColours + caps_.clearScreen;
  for (auto& row : shown_) row.fill(Cell{U' ', kPlainAttribute});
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
  // After the last column the terminal's cursor waits at the margin (or
  // wraps, on some terminals): address the next cell explicitly.
  if (at.column + cells <= kColumns)
    at_.column += cells;
  else
    atKnown_ = false;
}

// From a known place, CR LF and a move right may reach the next row's
// column in fewer bytes than its address, and a move right or a carriage
// return a cell of the same row; the address otherwise. (The raw mode turns
// output translation of line feeds off: what is sent is what leaves.)
std::string TerminalRenderer::shortestMove(Position from, Position to) const {
  std::string best(caps_.moveTo(to.row, to.column));
  if (from.column > kColumns) return best;
  const auto consider = [&](std::string_view start, int right) {
    if (right >= kColumns || (right > 0 && caps_.columnsRight[right].empty())) return;
    std::string move(start);
    if (right > 0) move += caps_.columnsRight[right];
    if (move.size() < best.size()) best = move;
  };
  if (to.row == from.row + 1 && from.row < kRows) consider("\r\n", to.column - 1);
  if (to.row == from.row && to.column > from.column) consider("", to.column - from.column);
  if (to.row == from.row && to.column < from.column) consider("\r", to.column - 1);
  return best;
}

void TerminalRenderer::moveTo(Position at, std::string& out) {
  if (atKnown_ && at_ == at) return;
  // A cursor on the row left out waits on the bottom row. On 24 rows every
  // move is an address: a line feed on the terminal's last row would scroll.
  const Position to{hiddenRow(at.row) ? kRows - 1 : terminalRow(at.row), at.column};
  if (atKnown_ && !shortScreen())
    out += shortestMove(at_, at);
  else
    out += caps_.moveTo(to.row, to.column);
  at_ = at;
  atKnown_ = true;
}

// An erase fills in the terminal's own colours, or in the colours set when
// the terminal erases so; never blinking or reversed.
bool TerminalRenderer::canErase(std::uint8_t attr) const {
  if ((attr & kBlinkBit) != 0) return false;
  return attr == kPlainAttribute || caps_.backColourErase;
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

void TerminalRenderer::showNotice(std::string& out) {
  out += caps_.resetAttributes + caps_.defaultColours + caps_.clearScreen;
  const std::vector<std::string> lines =
      wrapped(smallNotice(), std::min(columns_, kColumns));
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

// A cell's character with its combining marks, sent as one piece. What the
// terminal cannot show in the cells the model gives it (controls, a wide
// character on a terminal without UTF-8, a width that the cell does not
// have) shows as '?' in each cell, so that the picture keeps its columns.
std::string TerminalRenderer::glyph(const Cell& cell, int cells) const {
  const char32_t ch = cell.ch;
  std::string s;
  if (ch >= 0x20 && ch < 0x7F && cells == 1) {
    s += static_cast<char>(ch);
  } else if (!caps_.unicode || ch < 0xA0 || ch == 0x2028 || ch == 0x2029 ||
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

}  // namespace soundmenu
