#include "platform/terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace soundmenu {
namespace {

constexpr std::uint8_t kNormal = 7;

// A menu row as the terminal shows it: "abc" from column 10, blanks in
// the normal colour elsewhere, and one blank of another colour at 36.
std::array<Cell, kColumns> menuRow() {
  std::array<Cell, kColumns> row;
  row.fill(Cell{U' ', kNormal});
  row[9] = Cell{U'a', kNormal};
  row[10] = Cell{U'b', kNormal};
  row[11] = Cell{U'c', kNormal};
  row[35] = Cell{U' ', 0x17};
  return row;
}

TerminalCapabilities withoutTabs() {
  TerminalCapabilities caps = ansiCapabilities(256);
  caps.horizontalTab.clear();
  return caps;
}

TerminalCapabilities withoutRowUp() {
  TerminalCapabilities caps = ansiCapabilities(256);
  caps.rowUp.clear();
  return caps;
}

TEST(ShortestMove, TakesTheFewestBytesThatLandOnTheCell) {
  const std::array<Cell, kColumns> row = menuRow();
  const RowShown normal{row, kNormal};
  struct Case {
    const char* name;
    TerminalCapabilities caps;
    Position from, to;
    RowShown shown;
    std::string bytes;
  };
  const TerminalCapabilities ansi = ansiCapabilities(256);
  const TerminalCapabilities xterm = loadCapabilities("xterm-256color", -1, true);
  const Case cases[] = {
      {"a line feed keeps the column", ansi, {2, 22}, {3, 22}, normal, "\n"},
      // The blank at 9 is written again in the colour it has.
      {"next row's name: tab to 9, one blank", ansi, {2, 22}, {3, 10}, normal, "\r\n\t "},
      {"back along the row to the name", ansi, {2, 30}, {2, 10}, normal, "\r\t "},
      {"two columns left", ansi, {2, 10}, {2, 8}, normal, "\b\b"},
      {"tabs over text, then a blank", ansi, {2, 10}, {2, 26}, normal, "\t\t "},
      // Letters are never sent again to move (a reader would hear them).
      {"over letters by a move right", ansi, {2, 9}, {2, 13}, normal, "\x1b[4C"},
      // Blanks of another colour would be repainted in the one in force.
      {"not over a blank of another colour", ansi, {2, 35}, {2, 37}, normal, "\x1b[2C"},
      {"blanks in an unknown colour are not written", ansi, {2, 22}, {3, 10},
       RowShown{row, -1}, "\r\n\x1b[9C"},
      {"without tabs, right from the row's start", withoutTabs(), {2, 22}, {3, 10}, normal,
       "\r\n\x1b[9C"},
      {"far away by the address", ansi, {2, 10}, {20, 5}, normal, "\x1b[20;5H"},
      {"a row up keeps the column", ansi, {2, 19}, {1, 19}, normal, "\x1b[A"},
      {"a row up, then left", ansi, {2, 22}, {1, 19}, normal, "\x1b[A\b\b\b"},
      {"two rows down from the row's start", ansi, {2, 30}, {4, 1}, normal, "\r\n\n"},
      {"without a row up, the address", withoutRowUp(), {2, 19}, {1, 19}, normal,
       "\x1b[1;19H"},
      // The row's address keeps the column; the column's keeps the row.
      {"far down in the same column", xterm, {3, 1}, {24, 1}, normal, "\x1b[24d"},
      {"far down to the first column", xterm, {2, 10}, {24, 1}, normal, "\r\x1b[24d"},
      {"far along the row by the column's address", xterm, {3, 18}, {4, 12}, normal,
       "\n\x1b[12G"},
      {"near by still by moves", xterm, {2, 30}, {2, 10}, normal, "\r\t "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shortestMove(c.caps, c.from, c.to, c.shown), c.bytes) << c.name;
}

}  // namespace
}  // namespace soundmenu
