// Draws the 80x25 Screen model at the top left of a terminal. It keeps a
// copy of what the terminal shows (cells, the attribute in force, where the
// terminal's cursor stands) and sends only what differs from the model, in
// whole stretches: a list that moved by a few rows goes out as a terminal
// scroll and the rows that are new. Its rooms: the colours' sequences
// (attribute_sequences.h), the cursor's moves (cursor_moves.h), the
// scroll chosen and its bytes (terminal_diff.h, terminal_scroll.h), the
// console text held (held_console.h), the notice's wrap (text/wrap.h).
//
// Console-path writes are what a screen reader follows, so they go out as
// real output at the cursor, even over cells that show the same characters.
// One that scrolls the screen goes out at once, with real line feeds; any
// other is held until the next present, so that it leaves once, in the
// colours the screen path gives its cells meanwhile (the highlighted
// entry). renderPart() sends one part of a plan (frame_plan.h), which the
// terminal platform paces: an emptied field, the entry whole, the list's
// shift as a terminal scroll and its new rows, held console lines, the rest.
//
// A terminal of 80x24, as most emulators open, shows the picture without
// its row 24 (the window's last entry): rows 1 to 23 as they are and the
// bottom row, row 25, on the terminal's row 24. A smaller one shows a
// notice of the size it needs, and of the key that leaves, instead of the
// picture. The renderer does no I/O: it appends the bytes to send to a
// string.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/frame_plan.h"
#include "platform/terminal/attribute_sequences.h"
#include "platform/terminal/held_console.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_diff.h"
#include "screen/screen.h"

namespace soundmenu {

class TerminalRenderer {
 public:
  explicit TerminalRenderer(TerminalCapabilities caps);

  /// The terminal's size in rows and columns; a change repaints everything.
  void resize(int rows, int columns);
  /// Forgets what the terminal shows (after it may have been changed behind
  /// our back): the next present() clears it and repaints all.
  void invalidate();
  /// Forgets what the terminal shows beyond the text of each of the
  /// model's rows, as after an outside program that may have written on
  /// the terminal itself: the next present() clears every row from its
  /// text to its end (a blank row whole), so that nothing stands beside the
  /// program's own texts; the texts are not sent again, so that a reader
  /// does not hear them twice.
  void forgetRowEnds(const Screen& screen);
  /// Appends what brings the terminal to the model: held console text
  /// first, then the changed cells, then the hardware cursor's position and
  /// visibility.
  void present(const Screen& screen, std::string& out);
  /// Appends what one part of a plan sends. On a terminal that must be
  /// drawn afresh (too small, or its content unknown) it is a present().
  void renderPart(const Screen& screen, const PlannedPart& part, std::string& out);
  /// Takes a console-path write that `screen` has just made. One that
  /// scrolls the screen is appended at once (held text and changes before
  /// it, its text with real line feeds, then whatever else moved); any
  /// other is held for the next present.
  void consoleWritten(const Screen& screen, const ConsoleWrite& write,
                      std::string& out);

  bool tooSmall() const;
  /// 24 rows: the picture's row 24 is left out.
  bool shortScreen() const { return rows_ == kRows - 1; }
  /// The notice shown instead of the picture on a small terminal.
  std::string smallNotice() const;

 private:
  // --- what the terminal shows, and the primitives that change it ---------
  // (terminal_renderer_cells.cpp)
  void repaintFromBlank(std::string& out);
  void drawCell(Position at, Cell cell, std::string& out);
  void moveTo(Position at, std::string& out);
  // shiftRows() of what the terminal shows, with how far each row's text
  // reaches.
  void shiftShown(int top, int bottom, int shift, std::uint8_t fill);
  // The terminal's row for a row of the picture, and whether it is shown.
  int terminalRow(int row) const { return shortScreen() && row == kRows ? kRows - 1 : row; }
  bool hiddenRow(int row) const { return shortScreen() && row == kRows - 1; }
  void setAttribute(std::uint8_t attr, std::string& out);
  void eraseToEnd(int row, int column, std::uint8_t attr, std::string& out);
  void placeCursor(const Screen& screen, bool always, std::string& out);
  void showCursorAsModel(const Screen& screen, std::string& out);
  void moveCaretOffset(const Screen& screen, std::string& out);
  std::string glyph(const Cell& cell, int cells) const;

  // --- held console text, the notice (terminal_renderer.cpp) ---------------
  // The model was cleared since we last looked: held text goes out as it
  // was written, then the terminal is cleared too.
  void followClear(const Screen& screen, std::string& out);
  // Held cells [from, to) as the model shows them now, `rowShift` rows
  // higher (a scroll since), or as written where the model no longer has
  // their character.
  void sendHeld(const Screen& screen, std::size_t from, std::size_t to,
                int rowShift, std::string& out);
  void sendScrollingWrite(const Screen& screen, const ConsoleWrite& write,
                          std::string& out);
  bool scrollWholeScreen(const Screen& screen, std::string& out);
  bool clearField(const Screen& screen, int row, int from, int to,
                  std::string& out);
  void showNotice(std::string& out);

  // --- the parts of a plan ---------------------------------------------------
  void emptyField(const Screen& screen, const PlannedPart& part, std::string& out);
  void drawEntry(const Screen& screen, const PlannedPart& part, std::string& out);
  void sendLines(const Screen& screen, std::string& out);

  // --- changes: the list's shift, then the rows (terminal_renderer_rows) --
  // Every difference from the model (or, given a List part, the list's
  // planned shift and its rows), between a saved and restored cursor when
  // the cursor stands where the model wants it.
  void drawChanges(const Screen& screen, std::string& out,
                   const PlannedPart* list = nullptr);
  void drawChangedRows(const Screen& screen, const PlannedPart* list,
                       std::string& out);
  void drawRow(const Screen& screen, int row, std::string& out);
  int drawModelCell(const ShownRow& want, int row, int column, std::string& out);
  void scrollToMatch(const Screen& screen, int top, int bottom, bool alsoBelowTop,
                     int planned, std::string& out);
  int listBottom() const;
  std::uint8_t fillAttribute(const Screen& screen, int row) const;
  std::optional<Position> knownCursor() const;
  bool blankBelowList(const Screen& screen, int bottom, std::uint8_t fill) const;
  bool restOfRowBlank(const Screen& screen, Position at, std::uint8_t fill) const;

  TerminalCapabilities caps_;
  AttributeSequences attributes_;
  int rows_ = kRows, columns_ = kColumns;
  ShownRows shown_{};
  // How far each row's text reaches on a terminal that gives readers a row
  // without its erased end: its last column written since it was erased,
  // 0 for none (or not known).
  std::array<int, kRows> textEnd_{};
  bool valid_ = false;     // false: the terminal's content is unknown
  bool noticeShown_ = false;
  // The column of the top row where a written blank stands after its text
  // (moveCaretOffset); 0 when none.
  int caretBlankAt_ = 0;
  int attribute_ = -1;     // the terminal's attribute; -1 unknown
  Position at_{};          // the terminal's cursor, when atKnown_
  bool atKnown_ = false;
  // Counts the cursor's moves to another row (or from where it was not known).
  unsigned long rowsLeft_ = 0;
  int cursorVisible_ = -1;  // -1 unknown
  unsigned long changesSeen_ = ~0ul;
  unsigned clearsSeen_ = 0;
  bool scrollAllowed_ = true;  // false for the frame after forgetRowEnds()
  HeldConsole held_;
};

}  // namespace soundmenu
