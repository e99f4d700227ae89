#include "screen/screen.h"

#include <cassert>

namespace soundmenu {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kScrollLastRow = 24;  // screen-path line ends scroll rows 1..24
constexpr int kTabWidth = 8;        // the console's tab stops
}  // namespace

std::uint8_t attributeFor(int foreground, int background) {
  assert(foreground >= 0 && foreground <= 31 && "foreground out of range");
  assert(background >= 0 && background <= 7 && "background out of range");
  int attr = background * 16 + foreground % 16;
  if (foreground >= 16) attr += 128;
  return static_cast<std::uint8_t>(attr);
}

Screen::Screen() { fill(7); }

void Screen::fill(std::uint8_t attr) {
  for (auto& row : cells_)
    for (auto& c : row) c = Cell{U' ', attr};
  touch();
}

const Cell& Screen::cell(int row, int column) const {
  assert(row >= 1 && row <= kRows && column >= 1 && column <= kColumns &&
         "cell out of range");
  return cells_[row - 1][column - 1];
}

Cell& Screen::cell(int row, int column) {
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
}

void Screen::placeCursor(int row, int column, bool makeVisible) {
  assert(row >= 1 && row <= kRows && column >= 1 && column <= kColumns &&
         "cursor out of range");
  screenCursor_ = hardwareCursor_ = Position{row, column};
  if (makeVisible) cursorVisible_ = true;
}

void Screen::scrollUp(int lastRow, std::uint8_t blankAttr) {
  for (int r = 0; r + 1 < lastRow; ++r) cells_[r] = cells_[r + 1];
  for (auto& c : cells_[lastRow - 1]) c = Cell{U' ', blankAttr};
  touch();
}

void Screen::putScreenChar(char32_t ch) {
  if (screenCursor_.column > kColumns) {
    // Beyond the row: continue as a line end would.
    if (screenCursor_.row >= kScrollLastRow) {
      scrollUp(kScrollLastRow, colour_);
      screenCursor_ = {kScrollLastRow, 1};
    } else {
      screenCursor_ = {screenCursor_.row + 1, 1};
    }
  }
  cell(screenCursor_.row, screenCursor_.column) = Cell{ch, colour_};
  ++screenCursor_.column;
  touch();
}

void Screen::writeScreen(std::string_view text, bool lineEnd) {
  for (std::size_t i = 0; i < text.size();) putScreenChar(decodeUtf8(text, i));
  if (lineEnd) {
    if (screenCursor_.row >= kScrollLastRow) {
      scrollUp(kScrollLastRow, colour_);
      screenCursor_ = {kScrollLastRow, 1};
    } else {
      screenCursor_ = {screenCursor_.row + 1, 1};
    }
  }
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

void Screen::putConsoleChar(char32_t ch, ConsoleWrite& write) {
  Cell& c = cell(hardwareCursor_.row, hardwareCursor_.column);
  c.ch = ch;
  write.cells.push_back({hardwareCursor_, c, write.scrolls});
  touch();
  if (hardwareCursor_.column < kColumns) {
    ++hardwareCursor_.column;
  } else {
    hardwareCursor_.column = 1;
    consoleLineFeed(write);
  }
}

void Screen::writeConsole(std::string_view text, bool lineEnd) {
  std::string all(text);
  if (lineEnd) all += "\r\n";
  ConsoleWrite write{hardwareCursor_, all, {}, 0};
  write.cells.reserve(all.size());
  for (std::size_t i = 0; i < all.size();) {
    const char32_t ch = decodeUtf8(all, i);
    switch (ch) {
      case U'\r':
        hardwareCursor_.column = 1;
        break;
      case U'\n':
        consoleLineFeed(write);
        break;
      case U'\b':
        if (hardwareCursor_.column > 1) --hardwareCursor_.column;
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
        // must not reach the terminal raw: they show as a replacement.
        putConsoleChar(ch < 32 || ch == 127 ? kReplacement : ch, write);
    }
  }
  if (observer_ != nullptr) observer_->consoleWritten(write);
}

std::string Screen::rowText(int row) const {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) appendUtf8(out, cell(row, c).ch);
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
