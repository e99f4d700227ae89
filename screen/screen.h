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

inline constexpr int kMarksPerCell = 3;

// The combining marks drawn with a character, 0 after the last.
using MarkSequence = std::array<char32_t, kMarksPerCell>;

// Mark sequences are kept apart from the cells, each distinct one once for
// the whole program, so that a cell stays 8 bytes and cells of two screens
// with the same marks compare equal. Number 0 is no marks at all.
using MarksNumber = std::uint16_t;
const MarkSequence& marksNumbered(MarksNumber number);
// `number`'s marks with `mark` after them; the same number when there is no
// room for another mark (or no room left for another sequence).
MarksNumber marksWith(MarksNumber number, char32_t mark);

// One character cell. Text is taken as UTF-8; a byte that is not valid
// UTF-8 shows as U+FFFD, a control character as '?' (text/control.h). `ch` is the cell's character and `marksNumber` names
// the combining marks drawn with it (more than kMarksPerCell are dropped). A
// wide character (cellWidth 2) fills two cells: the first has width 2, the
// second is its continuation, width 0 and no character of its own.
struct Cell {
  char32_t ch = U' ';
  std::uint8_t attr = 7;
  std::uint8_t width = 1;
  MarksNumber marksNumber = 0;
  bool operator==(const Cell&) const = default;

  bool isContinuation() const { return width == 0; }
  const MarkSequence& marks() const { return marksNumbered(marksNumber); }
  /// The character and its marks as UTF-8; empty for a continuation.
  std::string text() const;
};
static_assert(sizeof(Cell) == 8, "a screen of cells is copied and compared often");

struct Position {
  int row = 1;
  int column = 1;
  bool operator==(const Position&) const = default;
};

// One character that a console-path write put on the screen. A wide one
// fills `at` and the cell after it. A combining mark goes out with its
// character: it updates the character's entry, or repeats it when the
// character came in an earlier write.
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
  // Blanks the hardware cursor's row from the cursor to its end, each cell
  // keeping its attribute as under console-path text; no cursor moves. A
  // prompt does this first, so that nothing an earlier text or an outside
  // program left on its row stands beside it.
  void clearRestOfRow();

  // --- state for backends and tests ---------------------------------------
  const Cell& cell(int row, int column) const;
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
  // The attribute the last clear filled the screen with.
  std::uint8_t clearAttribute() const { return clearAttribute_; }
  // Counts every change to the cells, so that a backend can skip idle flushes.
  unsigned long changeCount() const { return changeCount_; }

  // Row `row` as UTF-8 text, trailing blanks kept (80 cells; a wide
  // character counts once, for its two cells).
  std::string rowText(int row) const;
  // Every row joined by '\n', trailing blanks of each row removed.
  std::string dump() const;

  // Fill every cell with a blank in `attr` (a terminal's starting picture).
  void fill(std::uint8_t attr);

 private:
  enum class Path { none, screen, console };

  void putScreenChar(char32_t ch);
  void screenNewLine();
  // Stores `ch` of cellWidth `width` at `at` (a wide one with its
  // continuation, a mark on a blank of its own), blanking the other half of
  // any wide character it writes over.
  // The cell to change; every change through it is followed by touch().
  Cell& cellToChange(int row, int column);
  Cell& storeGlyph(Position at, char32_t ch, int width, std::uint8_t attr);
  void breakWide(int row, int column);
  // Adds a combining mark to the character that `path` wrote last, as long
  // as nothing has moved its cursor since; false when there is none.
  bool joinMark(Path path, char32_t mark);
  bool joinConsoleMark(char32_t mark, ConsoleWrite& write);
  void forgetGlyph() { lastGlyph_ = Path::none; }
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
  std::uint8_t clearAttribute_ = 7;
  unsigned long changeCount_ = 0;
  ScreenObserver* observer_ = nullptr;
  // Where the character that a following combining mark joins stands.
  Path lastGlyph_ = Path::none;
  Position lastGlyphAt_{};
};

// Attribute for a colour in force: background * 16 + foreground mod 16,
// plus 128 for a blinking foreground (16..31).
std::uint8_t attributeFor(int foreground, int background);

}  // namespace soundmenu
