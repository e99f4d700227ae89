// What the terminal can do, as ready-made byte strings: everything the
// renderer and the mode set-up send is computed here once, from terminfo or
// from ANSI fall-backs, so that drawing needs no terminal library and no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "screen/screen.h"

namespace soundmenu {

// The cursor address of every cell of the 80x25 picture, row-major, one
// after the other in one buffer: cell i's is text[start[i], start[i + 1]).
struct CursorAddresses {
  std::string text;
  std::array<std::uint32_t, kRows * kColumns + 1> start{};
};

struct TerminalCapabilities {
  // 0 when the terminal has no colours; 8, 16, 256, ... otherwise.
  int colours = 8;
  // True when the terminal takes UTF-8; otherwise only ASCII is drawn.
  bool unicode = true;

  std::array<std::string, 16> foreground;  // by ANSI colour number
  std::array<std::string, 8> background;   // by ANSI colour number
  std::string resetAttributes;             // sgr0
  std::string defaultColours;              // op
  std::string bold, blink, reverse;
  std::string clearScreen;                 // clear, cursor home
  std::string showCursor, hideCursor;

  // Mode changes; empty when the terminal has none.
  std::string enterAlternateScreen, leaveAlternateScreen;
  std::string keypadOn, keypadOff;
  std::string autoMarginsOff, autoMarginsOn;
  // Bracketed paste (BE, BD): a paste then comes between markers that the
  // key decoder knows, so that its line ends are not taken as Enter.
  std::string bracketedPasteOn, bracketedPasteOff;

  // The key strings the entry names (kcuu1, kf1, kUP5, ...), as rows for
  // the key decoder beside its own table; none without terminfo.
  std::vector<KeyRow> keys;

  // Moving part of the screen; empty (false) when the terminal lacks them.
  // A scroll region is used only in the ANSI form, whose reset ("ESC [ r")
  // needs no knowledge of the terminal's height.
  bool scrollRegions = false;              // csr
  std::string index, reverseIndex;         // ind, ri
  std::string deleteLine, insertLine;      // dl1, il1
  // Scrolling, deleting and inserting n lines at once (indn, rin, dl, il),
  // by n from 1 to 24; all empty when the terminal lacks the capability.
  using ByCount = std::array<std::string, kRows>;
  ByCount scrollUpBy, scrollDownBy;
  ByCount deleteLines, insertLines;
  // The cursor n columns right (cuf), by n from 1 to 79; empty without it.
  std::array<std::string, kColumns> columnsRight;
  // The cursor one column left (cub1), and on to the next tab stop (ht)
  // where the entry says the stops stand every 8 columns (it#8) and a tab
  // erases nothing it passes; empty without them.
  std::string columnLeft, horizontalTab;
  // The cursor one row up (cuu1); empty without it.
  std::string rowUp;
  // A row's address that keeps the column (vpa) and a column's address
  // that keeps the row (hpa), by row 1 to 25 and column 1 to 80; all empty
  // without them.
  std::array<std::string, kRows + 1> rowAddress;
  std::array<std::string, kColumns + 1> columnAddress;
  std::string eraseToEndOfLine;            // el
  std::string eraseBelow;                  // ed: from the cursor to the screen's end
  std::string saveCursor, restoreCursor;   // sc, rc
  bool backColourErase = false;            // bce: erasing fills in the colour set
  // True when every attribute string above is one ANSI SGR sequence, so that
  // several can be joined into one ("ESC [ 0 ; 5 ; 7 m").
  bool combinedAttributes = false;

  std::string scrollRegion(int top, int bottom) const;  // csr
  std::string resetScrollRegion() const;

  // The cursor address of a cell of the 80x25 picture. The addresses are
  // built once; copies of the capabilities share them.
  std::string_view moveTo(int row, int column) const;
  std::shared_ptr<const CursorAddresses> cursorAddresses;
};

// ANSI (xterm-like) strings with `colours` colours (0 for none).
TerminalCapabilities ansiCapabilities(int colours);

// The capabilities of terminal type `term` (shown on descriptor `fd`) from
// terminfo, with ANSI strings for anything essential that the entry lacks;
// plain ANSI with 8 colours when the type is unknown.
TerminalCapabilities loadCapabilities(const char* term, int fd, bool unicode);

// The parameters of a lone ANSI SGR sequence ("ESC [ 5 m" gives "5",
// "ESC [ m" gives ""), or false when `sequence` is anything else.
bool sgrParameters(const std::string& sequence, std::string& parameters);

// Drops terminfo padding ("$<5>", "$<100/>") from an expanded string.
std::string withoutPadding(const char* text);

}  // namespace soundmenu
