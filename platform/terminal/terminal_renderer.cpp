#include "platform/terminal/terminal_renderer.h"

#include <algorithm>

#include "text/width.h"

namespace soundmenu {

namespace {

constexpr std::uint8_t kPlainAttribute = 7;  // light grey on black
// What we no longer know of a cell: no model cell equals it.
constexpr Cell kUnknownCell{static_cast<char32_t>(0x110000), 0};

// DOS colour number -> ANSI colour number.
constexpr int kAnsiColour[8] = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown (ANSI yellow)
    7,  // light grey (ANSI white)
};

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
  for (int a = 0; a < 256; ++a) sgr_[a] = sgrFor(static_cast<std::uint8_t>(a));
}

// Every attribute starts from a reset, so that no mode of the cell before
// leaks into it. Attribute 7 keeps the terminal's own colours; the blink bit
// (the highlight) adds reverse video, since many terminals do not blink.
std::string TerminalRenderer::sgrFor(std::uint8_t attr) const {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  const bool blinking = (attr & 128) != 0;
  std::string s = caps_.resetAttributes;
  if (caps_.colours >= 8 && (attr & 127) != kPlainAttribute) {
    const int ansi = kAnsiColour[fg & 7];
    if (fg >= 8 && caps_.colours >= 16) {
      s += caps_.foreground[ansi + 8];
    } else {
      if (fg >= 8) s += caps_.bold;
      s += caps_.foreground[ansi];
    }
    s += caps_.background[kAnsiColour[bg]];
  } else {
    s += caps_.defaultColours;
    if (caps_.colours < 8 && fg >= 8) s += caps_.bold;
  }
  if (blinking) s += caps_.blink + caps_.reverse;
  return s;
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

bool TerminalRenderer::tooSmall() const {
  return rows_ < kRows || columns_ < kColumns;
}

std::string TerminalRenderer::smallNotice() const {
  return "soundmenu needs at least 80x25 (this terminal is " +
         std::to_string(columns_) + "x" + std::to_string(rows_) + ")";
}

void TerminalRenderer::present(const Screen& screen, std::string& out) {
  if (tooSmall()) {
    if (!noticeShown_) showNotice(out);
    return;
  }
  if (!valid_) repaintFromBlank(out);
  if (screen.changeCount() != changesSeen_) {
    drawChanged(screen, nullptr, out);
    changesSeen_ = screen.changeCount();
  }
  placeCursor(screen, false, out);
}

void TerminalRenderer::consoleWritten(const Screen& screen,
                                      const ConsoleWrite& write,
                                      std::string& out) {
  if (tooSmall()) {
    if (!noticeShown_) showNotice(out);
    return;
  }
  if (!valid_) repaintFromBlank(out);
  if (write.scrolls == 0) {
    CellMask written{};
    for (const ConsoleCell& c : write.cells)
      for (int k = 0; k < (c.cell.width == 2 ? 2 : 1); ++k)
        written[c.at.row - 1][c.at.column - 1 + k] = true;
    drawChanged(screen, &written, out);
    sendConsoleCells(write, out);
  } else {
    // The text goes out where it was written; then every cell that the
    // scroll moved is repainted from the model.
    sendConsoleCells(write, out);
    drawChanged(screen, nullptr, out);
  }
  changesSeen_ = screen.changeCount();
  placeCursor(screen, true, out);
}

void TerminalRenderer::sendConsoleCells(const ConsoleWrite& write,
                                        std::string& out) {
  for (const ConsoleCell& c : write.cells) drawCell(c.at, c.cell, out);
}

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

void TerminalRenderer::drawChanged(const Screen& screen, const CellMask* skip,
                                   std::string& out) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (skip != nullptr && (*skip)[r - 1][c - 1]) continue;
      const Cell& cell = screen.cell(r, c);
      if (cell == shown_[r - 1][c - 1]) continue;
      // A wide character goes out once, from its first cell, for both.
      if (cell.isContinuation()) {
        if (c > 1 && !(skip != nullptr && (*skip)[r - 1][c - 2]))
          drawCell(Position{r, c - 1}, screen.cell(r, c - 1), out);
        continue;
      }
      drawCell(Position{r, c}, cell, out);
    }
  }
}

void TerminalRenderer::drawCell(Position at, Cell cell, std::string& out) {
  const int cells = cell.width == 2 && at.column < kColumns ? 2 : 1;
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

void TerminalRenderer::moveTo(Position at, std::string& out) {
  if (atKnown_ && at_ == at) return;
  out += caps_.moveTo(at.row, at.column);
  at_ = at;
  atKnown_ = true;
}

void TerminalRenderer::setAttribute(std::uint8_t attr, std::string& out) {
  if (attribute_ == attr) return;
  out += sgr_[attr];
  attribute_ = attr;
}

void TerminalRenderer::placeCursor(const Screen& screen, bool always,
                                   std::string& out) {
  const bool visible = screen.cursorVisible();
  if (visible || always) moveTo(screen.hardwareCursor(), out);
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
  for (char32_t mark : cell.marks) {
    if (mark == 0) break;
    appendUtf8(s, mark);
  }
  return s;
}

}  // namespace soundmenu
