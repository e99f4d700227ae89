#include "platform/bottom_line.h"

#include <string>

#include "text/width.h"

namespace soundmenu {

namespace {

// A program's words may hold control characters: they are shown, never
// sent to the terminal as such.
std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 32 || u == 127) ? '?' : c;
  }
  return out;
}

}  // namespace

void showOnBottomRow(Screen& screen, std::string_view line) {
  // One row's width less the last cell, so that nothing wraps or scrolls.
  int cells = 0;
  const std::string shown = printable(line);
  const std::string fitted(firstCells(shown, kColumns - 1, cells));
  if (screen.rowText(kRows) == fitted + std::string(kColumns - cells, ' ')) return;
  const Position screenCursor = screen.screenCursor();
  const Position hardwareCursor = screen.hardwareCursor();
  screen.placeCursor(kRows, 1);
  screen.clearRestOfRow();
  screen.writeConsole(fitted);
  screen.restoreCursors(screenCursor, hardwareCursor);
}

}  // namespace soundmenu
