#include "screen/screen.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>

#include "text/control.h"
#include "text/width.h"

namespace soundmenu {

namespace {
constexpr int kScrollLastRow = 24;  // screen-path line ends scroll rows 1..24
constexpr int kTabWidth = 8;        // the console's tab stops
constexpr std::size_t kCellsPerWrite = 4096;
}  // namespace

std::uint8_t attributeFor(int foreground, int background) {
  assert(foreground >= 0 && foreground <= 31 && "foreground out of range");
  assert(background >= 0 && background <= 7 && "background out of range");
  int attr = background * 16 + foreground % 16;
  if (foreground >= 16) attr += 128;
  return static_cast<std::uint8_t>(attr);
}

namespace {

// Every mark sequence met so far, by number, and the number of each.
struct MarkTable {
  std::vector<MarkSequence> sequences{MarkSequence{}};
  std::map<MarkSequence, MarksNumber> numbers{{MarkSequence{}, 0}};
};

MarkTable& markTable() {
  static MarkTable table;
  return table;
}

}  // namespace

const MarkSequence& marksNumbered(MarksNumber number) {
  const MarkTable& table = markTable();
  assert(number < table.sequences.size() && "no such mark sequence");
  return table.sequences[number];
}

MarksNumber marksWith(MarksNumber number, char32_t mark) {
  MarkTable& table = markTable();
  MarkSequence marks = table.sequences[number];
  std::size_t used = 0;
  while (used < marks.size() && marks[used] != 0) ++used;
  if (used == marks.size()) return number;
  marks[used] = mark;
  if (const auto known = table.numbers.find(marks); known != table.numbers.end())
    return known->second;
  if (table.sequences.size() > std::numeric_limits<MarksNumber>::max()) return number;
  const auto added = static_cast<MarksNumber>(table.sequences.size());
  table.sequences.push_back(marks);
  table.numbers.emplace(marks, added);
  return added;
}

std::string Cell::text() const {
  std::string out;
  if (isContinuation()) return out;
  appendUtf8(out, ch);
  for (char32_t mark : marks()) {
    if (mark == 0) break;
    appendUtf8(out, mark);
  }
  return out;
}

Screen::Screen() { fill(7); }

void Screen::fill(std::uint8_t attr) {
  for (auto& row : cells_)
    for (auto& c : row) c = Cell{U' ', attr};
  forgetGlyph();
  touch();
}

const Cell& Screen::cell(int row, int column) const {
  assert(row >= 1 && row <= kRows && column >= 1 && column <= kColumns &&
         "cell out of range");
  return cells_[row - 1][column - 1];
}

Cell& Screen::cellToChange(int row, int column) {
  assert(row >= 1 && row <= kRows && column >= 1 && column <= kColumns &&
         "cell out of range");
  return cells_[row - 1][column - 1];
}

std::uint8_t Screen::attributeAt(int row, int column) const {
  return cell(row, column).attr;
}

void Screen::setColour(int foreground, int background) {
  colour_ = attributeFor(foreground, background);
}

void Screen::clear() {
  fill(colour_);
  screenCursor_ = hardwareCursor_ = Position{1, 1};
  ++clearCount_;
  clearAttribute_ = colour_;
}

void Screen::placeCursor(int row, int column, bool makeVisible) {
  assert(row >= 1 && row <= kRows && column >= 1 && column <= kColumns &&
         "cursor out of range");
  screenCursor_ = hardwareCursor_ = Position{row, column};
  if (makeVisible) cursorVisible_ = true;
  forgetGlyph();
}

void Screen::clearRestOfRow() {
  const Position at = hardwareCursor_;
  breakWide(at.row, at.column);
  for (int c = at.column; c <= kColumns; ++c) {
    Cell& cell = cells_[at.row - 1][c - 1];
    cell = Cell{U' ', cell.attr};
  }
  forgetGlyph();
  touch();
}

void Screen::scrollUp(int lastRow, std::uint8_t blankAttr) {
  for (int r = 0; r + 1 < lastRow; ++r) cells_[r] = cells_[r + 1];
  for (auto& c : cells_[lastRow - 1]) c = Cell{U' ', blankAttr};
  // The character a mark would join has moved up with its row.
  if (lastGlyph_ != Path::none && lastGlyphAt_.row <= lastRow &&
      --lastGlyphAt_.row < 1)
    forgetGlyph();
  touch();
}

void Screen::breakWide(int row, int column) {
  const Cell& c = cell(row, column);
  if (c.isContinuation() && column > 1) {
    Cell& lead = cellToChange(row, column - 1);
    lead = Cell{U' ', lead.attr};
  } else if (c.width == 2 && column < kColumns) {
    Cell& rest = cellToChange(row, column + 1);
    rest = Cell{U' ', rest.attr};
  }
}

Cell& Screen::storeGlyph(Position at, char32_t ch, int width,
                         std::uint8_t attr) {
  const std::uint8_t cells = width == 2 ? 2 : 1;
  Cell& c = cellToChange(at.row, at.column);
  if (c.width != 1) breakWide(at.row, at.column);
  if (cells == 2 && cell(at.row, at.column + 1).width != 1)
    breakWide(at.row, at.column + 1);
  c.ch = width == 0 ? U' ' : ch;
  c.attr = attr;
  c.width = cells;
  c.marksNumber = width == 0 ? marksWith(0, ch) : 0;
  if (cells == 2) {
    Cell& rest = cellToChange(at.row, at.column + 1);
    rest.ch = 0;
    rest.attr = attr;
    rest.width = 0;
    rest.marksNumber = 0;
  }
  touch();
  return c;
}

bool Screen::joinMark(Path path, char32_t mark) {
  if (lastGlyph_ != path) return false;
  Cell& base = cellToChange(lastGlyphAt_.row, lastGlyphAt_.column);
  base.marksNumber = marksWith(base.marksNumber, mark);
  touch();
  return true;
}

// The mark goes out with its character again: in this write's entry for
// it, or, when the character came in an earlier write, as an entry of its
// own at the character's cell.
bool Screen::joinConsoleMark(char32_t mark, ConsoleWrite& write) {
  if (!joinMark(Path::console, mark)) return false;
  const Cell& base = cell(lastGlyphAt_.row, lastGlyphAt_.column);
  if (write.cells.empty())
    write.cells.push_back({lastGlyphAt_, base, write.scrolls});
  else
    write.cells.back().cell = base;
  return true;
}

void Screen::screenNewLine() {
  if (screenCursor_.row >= kScrollLastRow) {
    scrollUp(kScrollLastRow, colour_);
    screenCursor_ = {kScrollLastRow, 1};
  } else {
    screenCursor_ = {screenCursor_.row + 1, 1};
  }
  forgetGlyph();
}

// A mark with no character of this path just before it stands on a blank of
// its own, where a reader still finds it.
void Screen::putScreenChar(char32_t ch) {
  if (isControlCharacter(ch)) ch = kShownForControl;
  const int width = cellWidth(ch);
  if (width == 0 && joinMark(Path::screen, ch)) return;
  // Beyond the row: continue as a line end would.
  if (screenCursor_.column > kColumns) screenNewLine();
  if (width == 2 && screenCursor_.column == kColumns) {
    // No room for both halves: the last column is blanked, as a terminal
    // leaves it, and the character goes on at the next row.
    storeGlyph(screenCursor_, U' ', 1, colour_);
    screenNewLine();
  }
  const Position at = screenCursor_;
  const Cell& stored = storeGlyph(at, ch, width, colour_);
  lastGlyph_ = Path::screen;
  lastGlyphAt_ = at;
  // The whole position at once: the next character reads it whole, and a
  // read of a part just written stalls the processor.
  screenCursor_ = Position{at.row, at.column + stored.width};
}

void Screen::writeScreen(std::string_view text, bool lineEnd) {
  for (std::size_t i = 0; i < text.size();) putScreenChar(decodeUtf8(text, i));
  if (lineEnd) screenNewLine();
  if (cursorVisible_) {
    // The hardware cursor cannot stand beyond the row; it waits at column 80.
    hardwareCursor_ = {screenCursor_.row,
                       screenCursor_.column > kColumns ? kColumns
                                                       : screenCursor_.column};
  }
}

void Screen::consoleLineFeed(ConsoleWrite& write) {
  if (hardwareCursor_.row >= kRows) {
    scrollUp(kRows, cell(kRows, kColumns).attr);
    ++write.scrolls;
  } else {
    ++hardwareCursor_.row;
  }
}

// The console keeps each cell's attribute; a wide character takes that of
// its first cell for both, as the terminal shows it.
void Screen::putConsoleChar(char32_t ch, ConsoleWrite& write) {
  const int width = cellWidth(ch);
  if (width == 0 && joinConsoleMark(ch, write)) return;
  // No room for both halves: a blank, then on at the next row.
  if (width == 2 && hardwareCursor_.column == kColumns)
    putConsoleChar(U' ', write);
  const Position at = hardwareCursor_;
  const Cell& glyph =
      storeGlyph(at, ch, width, cell(at.row, at.column).attr);
  write.cells.push_back({at, glyph, write.scrolls});
  lastGlyph_ = Path::console;
  lastGlyphAt_ = at;
  if (at.column + glyph.width <= kColumns) {
    hardwareCursor_.column += glyph.width;
  } else {
    hardwareCursor_.column = 1;
    consoleLineFeed(write);
  }
}

// A long text is handed on in writes of a bounded number of cells, so that
// what one write holds costs the same however much a program writes at once.
void Screen::writeConsole(std::string_view text, bool lineEnd) {
  std::string all(text);
  if (lineEnd) all += "\r\n";
  ConsoleWrite write{hardwareCursor_, all, {}, 0};
  write.cells.reserve(std::min(all.size(), kCellsPerWrite));
  std::size_t start = 0;
  for (std::size_t i = 0; i < all.size();) {
    if (write.cells.size() >= kCellsPerWrite) {
      write.text = std::string_view(all).substr(start, i - start);
      if (observer_ != nullptr) observer_->consoleWritten(write);
      write = ConsoleWrite{hardwareCursor_, {}, {}, 0};
      write.cells.reserve(kCellsPerWrite);
      start = i;
    }
    const char32_t ch = decodeUtf8(all, i);
    switch (ch) {
      case U'\r':
        hardwareCursor_.column = 1;
        forgetGlyph();
        break;
      case U'\n':
        consoleLineFeed(write);
        forgetGlyph();
        break;
      case U'\b':
        if (hardwareCursor_.column > 1) --hardwareCursor_.column;
        forgetGlyph();
        break;
      case U'\t':
        do putConsoleChar(U' ', write);
        while ((hardwareCursor_.column - 1) % kTabWidth != 0 &&
               hardwareCursor_.column != 1);
        break;
      case U'\a':
        break;
      default:
        // Other control characters (an escape sequence from a player, say)
        // must not reach the terminal raw.
        putConsoleChar(isControlCharacter(ch) ? kShownForControl : ch, write);
    }
  }
  write.text = std::string_view(all).substr(start);
  if (observer_ != nullptr) observer_->consoleWritten(write);
}

std::string Screen::rowText(int row) const {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out += cell(row, c).text();
  return out;
}

std::string Screen::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = rowText(r);
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    if (r < kRows) out += '\n';
  }
  return out;
}

}  // namespace soundmenu
