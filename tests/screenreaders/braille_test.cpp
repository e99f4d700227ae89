// What a deafblind user reads: the program in GNOME Terminal under BRLTTY,
// on a braille line of 40 and of 80 cells. BRLTTY keeps its window on the
// cursor's row, so after every move the line must show row 2 (nine blank
// cells, then the entry) with the cursor on the entry's first letter, cell
// 10; on 40 cells a long name is cut at the line's end. The search prompt
// and the help screen's last line are read the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/sandbox.h"
#include "tests/screenreaders/braille.h"
#include "tests/screenreaders/collection.h"

namespace soundmenu::readers {
namespace {

using collection::kAlbum;
using collection::kArtist;

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// `text` from column `column` of its row, as the first `cells` cells of the
// line show it, and the cursor's cell.
BrailleLine rowFrom(int column, const std::string& text, int cursorColumn, int cells) {
  std::string row = std::string(column - 1, ' ') + text;
  if (static_cast<int>(row.size()) > cells) row.resize(cells);
  return {trimmed(row), cursorColumn - 1};
}

BrailleLine entryLine(const std::string& entry, int cells) { return rowFrom(10, entry, 10, cells); }

// `orCursorAt`: a second cell the cursor may show on.
bool same(const BrailleLine& line, const BrailleLine& wanted, int orCursorAt = -2) {
  return trimmed(line.text) == wanted.text &&
         (line.cursor == wanted.cursor || line.cursor == orCursorAt - 1);
}

::testing::AssertionResult shows(const BrailleLine& line, const BrailleLine& wanted,
                                 int orCursorAt = -2) {
  if (same(line, wanted, orCursorAt)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the braille line shows\n"
                                       << line.describe() << "wanted\n"
                                       << wanted.describe();
}

// Presses `keys` and checks that the line comes to show `wanted`.
::testing::AssertionResult showsAfter(BrailleSession& session, const std::string& keys,
                                      const BrailleLine& wanted, int orCursorAt = -2) {
  const auto done = [&](const BrailleLine& line) { return same(line, wanted, orCursorAt); };
  return shows(session.press(keys, done), wanted, orCursorAt);
}

struct Move {
  const char* keys;  // X keys
  std::string entry;
};

class Braille : public ::testing::TestWithParam<int> {};

TEST_P(Braille, TheLineShowsTheEntryWithTheCursorOnItAfterEveryMove) {
  const int cells = GetParam();
  e2e::Sandbox box;
  collection::addTo(box);
  BrailleSession session(box, cells);
  const BrailleLine start = entryLine("Exit", cells);
  EXPECT_TRUE(shows(session.settle([&](const BrailleLine& line) { return same(line, start); }),
                    start))
      << "at the start";
  const std::vector<Move> moves = {
      {"Down", "Play"},
      {"Down", "Replay"},
      {"Down", "01 - cold morning"},
      {"Down", "02 - marrow lane"},
      {"Up", "01 - cold morning"},
      {"Tab", "aire - love fire"},
      {"Down", "aire - lullaby"},
      {"space", kArtist + "autumn letters"},
      {"Next", "zephyr"},
      {"Prior", "01 - cold morning"},
      {"End", "zephyr"},
      {"Home", "Exit"},
      {"p", kAlbum + "01 intro"},
      {"Down", kAlbum + "02 blue sky"},
      {"Escape", "Exit"},
      {"Right", "aire - love fire"},
      {"Return", "Play"},
      {"BackSpace", "Exit"},
      {"backslash", "aire - love fire"},
      {"grave", "01 - cold morning"},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(std::string(move.keys) + " to " + move.entry);
    EXPECT_TRUE(showsAfter(session, move.keys, entryLine(move.entry, cells)));
  }
  EXPECT_TRUE(session.quits());
}

TEST_P(Braille, TheSearchPromptAndTheHelpScreenAreReadWhereTheCursorWaits) {
  const int cells = GetParam();
  e2e::Sandbox box;
  collection::addTo(box);
  BrailleSession session(box, cells);
  // The answer is typed from column 39, after a blank that was never
  // written: GNOME Terminal gives a cursor past the end of its row's text
  // as that end, so the line may show it on the blank just before.
  EXPECT_TRUE(
      showsAfter(session, "F2", rowFrom(10, "Enter the text to search for", 39, cells), 38));
  for (const char* key : {"b", "l", "u", "e"}) session.press(key);
  EXPECT_TRUE(showsAfter(session, "Return", entryLine(kArtist + "blue hour", cells)));
  EXPECT_TRUE(showsAfter(session, "F3", entryLine(kAlbum + "02 blue sky", cells)));
  EXPECT_TRUE(showsAfter(session, "F1", rowFrom(15, "Press any key to continue", 40, cells)));
  EXPECT_TRUE(showsAfter(session, "x", entryLine(kAlbum + "02 blue sky", cells)))
      << "the menu again after the help screen";
  EXPECT_TRUE(session.quits());
}

INSTANTIATE_TEST_SUITE_P(Cells, Braille, ::testing::Values(40, 80),
                         [](const auto& info) { return std::to_string(info.param) + "cells"; });

}  // namespace
}  // namespace soundmenu::readers
