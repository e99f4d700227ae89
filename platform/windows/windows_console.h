// The console the program runs in, taken over for the run: an 80x25 screen
// buffer of our own made the active one, and the input in a mode where
// every key (Ctrl-C too) arrives as a key record. Everything it changed is
// put back on every way out: the user's own buffer active again (with its
// size, cursor and text as they were, since ours was a separate one), and
// the input's mode. restore() may run from the console's control handler
// thread as well as at the end.
//
// The cells shown are kept (`shown_`), so that the screen path writes only
// the runs of cells that differ from the model, with WriteConsoleOutputW;
// the console path is WriteConsoleW at the cursor, real output that a
// screen reader follows, after which the buffer is read back.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <string_view>

#include "screen/screen.h"

namespace soundmenu {

/// There is no console to run in (standard handles redirected and none
/// attached).
class NoConsole : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WindowsConsole {
 public:
  WindowsConsole();
  ~WindowsConsole();
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  HANDLE input() const { return input_; }
  /// The attribute the user's buffer writes in, which our buffer starts
  /// filled with: what the prompt left.
  std::uint8_t userAttribute() const { return userAttribute_; }

  /// Writes the runs of cells that differ from what the buffer shows, on
  /// rows `firstRow` to `lastRow`.
  void drawChanges(const Screen& screen, int firstRow = 1, int lastRow = kRows);
  /// True when a cell of those rows differs.
  bool differs(const Screen& screen, int firstRow, int lastRow) const;
  /// Every cell blank in `attribute`, as a clear of the screen leaves it.
  void clear(std::uint8_t attribute);
  /// Blanks columns `from` to `to` of `row` in the model's attributes.
  void emptyField(const Screen& screen, int row, int from, int to);
  /// True when emptying them would change what is shown.
  bool fieldShowsText(int row, int from, int to) const;
  /// Cells `from` to `to` of `row` as the model has them, as real console
  /// output at the cursor, then their attributes as the model has them.
  void writeCells(const Screen& screen, int row, int from, int to);

  /// Text at `from`, as real console output, in `attribute`; the buffer is
  /// read back afterwards, so what it did (a wrap, a scroll) is known.
  void writeAt(Position from, std::string_view text, std::uint8_t attribute);
  void placeCursor(Position at, bool visible);
  void bell();
  /// Writes of text or cells so far, to tell when something last left.
  unsigned long writes() const { return writes_; }

  /// Puts the user's buffer and input mode back; once, from any thread.
  void restore();
  /// After restore(): text on the user's buffer at its cursor.
  void writeToUserBuffer(std::string_view text);

 private:
  void makeOurBuffer();
  void readBack();
  CHAR_INFO* shownRow(int row) { return &shown_[static_cast<std::size_t>((row - 1) * kColumns)]; }
  const CHAR_INFO* shownRow(int row) const {
    return &shown_[static_cast<std::size_t>((row - 1) * kColumns)];
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE userBuffer_ = INVALID_HANDLE_VALUE;
  HANDLE buffer_ = INVALID_HANDLE_VALUE;
  DWORD userInputMode_ = 0;
  bool inputModeKnown_ = false;
  std::uint8_t userAttribute_ = 7;
  std::array<CHAR_INFO, kRows * kColumns> shown_{};
  Position cursor_{0, 0};
  int cursorVisible_ = -1;  // unknown
  unsigned long writes_ = 0;
  std::atomic<bool> restored_{false};
};

/// The model's cell as the console keeps it: the character as one UTF-16
/// code unit (a wide one in both halves, marked leading and trailing; a
/// letter and its combining marks composed where Unicode has one character
/// for them, else the letter alone; one beyond the BMP as U+FFFD) and the
/// attribute, whose bits mean the same as the PC's (bit 7 is shown as a
/// bright background).
CHAR_INFO consoleCell(const Screen& screen, int row, int column);

}  // namespace soundmenu
