// The 80x25 text screen as the program sees it: cells of a character and a
// colour attribute, the screen path cursor, and the hardware cursor with its
// visibility. Two write paths fill it:
//  - the screen path stores text at the screen path cursor in the colour in
//    force; its line ends scroll rows 1 to 24 only;
//  - the console path writes at the hardware cursor, keeps each cell's
//    attribute, and its line feed on row 25 scrolls the whole screen.
// The model knows nothing about terminals; a ScreenObserver (the backend)
// is told about console writes so that it can send them out at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace soundmenu {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// One character cell. `ch` is a Unicode code point: text is taken as UTF-8,
// one character per cell; a byte that is not valid UTF-8 shows as U+FFFD.
struct Cell {
  char32_t ch = U' ';
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

struct Position {
  int row = 1;
  int column = 1;
  bool operator==(const Position&) const = default;
};

// One character that a console-path write put on the screen.
struct ConsoleCell {
  Position at;        // where it went, before any later scroll of the write
  Cell cell;          // the character, in the attribute the cell kept
  int scrollsBefore;  // whole-screen scrolls of the write that came before it
};

// What one console-path write did, worked out once by the model so that a
// backend can replay it as real output at the cursor.
struct ConsoleWrite {
  Position from;           // the hardware cursor before the write
  std::string_view text;   // what was written, a line end as CR LF
  std::vector<ConsoleCell> cells;  // in the order they were filled
  int scrolls = 0;         // whole-screen scrolls, by line feeds on row 25
};

// Told by the screen about writes that must reach the user at once.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // A console-path write has just changed the model.
  virtual void consoleWritten(const ConsoleWrite& write) = 0;
};

class Screen {
 public:
  Screen();

  void setObserver(ScreenObserver* observer) { observer_ = observer; }

  // --- the screen operations --------------------------------------------
  std::uint8_t attributeAt(int row, int column) const;
  // Foreground 0..31 (16..31 blink), background 0..7.
  void setColour(int foreground, int background);
  void clear();
  // The model is always an 80-column text screen, so this changes nothing.
  void selectTextMode() {}
  void placeCursor(int row, int column, bool makeVisible = false);
  void writeScreen(std::string_view text, bool lineEnd = false);
  void writeConsole(std::string_view text, bool lineEnd = false);

  // --- state for backends and tests ---------------------------------------
  const Cell& cell(int row, int column) const;
  Cell& cell(int row, int column);
  Position screenCursor() const { return screenCursor_; }
  Position hardwareCursor() const { return hardwareCursor_; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  // Puts both cursors back where a backend's own write found them.
  void restoreCursors(Position screenCursor, Position hardwareCursor) {
    screenCursor_ = screenCursor;
    hardwareCursor_ = hardwareCursor;
  }
  std::uint8_t colourAttribute() const { return colour_; }
  // Counts clears, so that a caller can tell whether one came in between.
  unsigned clearCount() const { return clearCount_; }
  // Counts every change to the cells, so that a backend can skip idle flushes.
  unsigned long changeCount() const { return changeCount_; }

  // Row `row` as UTF-8 text, trailing blanks kept (80 cells).
  std::string rowText(int row) const;
  // Every row joined by '\n', trailing blanks of each row removed.
  std::string dump() const;

  // Fill every cell with a blank in `attr` (a terminal's starting picture).
  void fill(std::uint8_t attr);

 private:
  void putScreenChar(char32_t ch);
  void putConsoleChar(char32_t ch, ConsoleWrite& write);
  void consoleLineFeed(ConsoleWrite& write);
  void scrollUp(int lastRow, std::uint8_t blankAttr);
  void touch() { ++changeCount_; }

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  Position screenCursor_{};
  Position hardwareCursor_{};
  bool cursorVisible_ = false;
  std::uint8_t colour_ = 7;
  unsigned clearCount_ = 0;
  unsigned long changeCount_ = 0;
  ScreenObserver* observer_ = nullptr;
};

// Attribute for a colour in force: background * 16 + foreground mod 16,
// plus 128 for a blinking foreground (16..31).
std::uint8_t attributeFor(int foreground, int background);

}  // namespace soundmenu
