// Draws the 80x25 Screen model at the top left of a terminal. It keeps a
// copy of what the terminal shows (cells, the attribute in force, where the
// terminal's cursor stands) and sends only what differs from the model.
// Console-path writes are sent as real output at the cursor, even over cells
// that show the same characters, because a screen reader follows exactly
// that output. A terminal smaller than 80x25 shows a one-line notice of the
// size it needs instead of the picture. The renderer does no I/O: it appends
// the bytes to send to a string.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_capabilities.h"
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
  /// Appends what brings the terminal to the model: the changed cells, then
  /// the hardware cursor's position and visibility.
  void present(const Screen& screen, std::string& out);
  /// Appends a console-path write that `screen` has just taken: pending
  /// changes first, then the written characters at the cursor, then the
  /// cursor; after a scroll, every cell that moved.
  void consoleWritten(const Screen& screen, const ConsoleWrite& write,
                      std::string& out);

  bool tooSmall() const;
  /// The notice shown instead of the picture on a small terminal.
  std::string smallNotice() const;

 private:
  using Shown = std::array<std::array<Cell, kColumns>, kRows>;
  using CellMask = std::array<std::array<bool, kColumns>, kRows>;

  void repaintFromBlank(std::string& out);
  // Every cell that differs from the model, except those in `skip`.
  void drawChanged(const Screen& screen, const CellMask* skip,
                   std::string& out);
  void drawCell(Position at, Cell cell, std::string& out);
  void moveTo(Position at, std::string& out);
  void setAttribute(std::uint8_t attr, std::string& out);
  void placeCursor(const Screen& screen, bool always, std::string& out);
  void sendConsoleCells(const ConsoleWrite& write, std::string& out);
  void showNotice(std::string& out);
  std::string glyph(const Cell& cell, int cells) const;
  std::string sgrFor(std::uint8_t attr) const;

  TerminalCapabilities caps_;
  std::array<std::string, 256> sgr_;
  int rows_ = kRows, columns_ = kColumns;
  Shown shown_{};
  bool valid_ = false;     // false: the terminal's content is unknown
  bool noticeShown_ = false;
  int attribute_ = -1;     // the terminal's attribute; -1 unknown
  Position at_{};          // the terminal's cursor, when atKnown_
  bool atKnown_ = false;
  int cursorVisible_ = -1;  // -1 unknown
  unsigned long changesSeen_ = ~0ul;
};

}  // namespace soundmenu
