// Wide characters and combining marks: how many cells a character takes,
// and how both write paths of the model fill them.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "text/width.h"

namespace soundmenu {
namespace {

TEST(CellWidth, WideZeroAndOrdinaryCharacters) {
  struct Case {
    char32_t ch;
    int width;
  };
  const Case cases[] = {
      {U'a', 1},     {0xE9, 1},     {0x07, 1},     // Latin, a control
      {0x0301, 0},   {0x036F, 0},   {0x0370, 1},   // combining acute, range end
      {0x65E5, 2},   {0x672C, 2},   {0x8A9E, 2},   // 日本語
      {0x3042, 2},   {0xAC00, 2},   {0xFF21, 2},   // あ, 가, fullwidth A
      {0x3000, 2},   {0x303F, 1},                  // ideographic space, not 〿
      {0x1F3B5, 2},  {0x1F600, 2},  {0x1F44D, 2},  // 🎵 😀 👍
      {0x2764, 1},   {0xFE0F, 0},   {0x200D, 0},   // ❤ and its joiners
      {0x115F, 2},   {0x1160, 0},   {0x11FF, 0},   // Hangul: a table edge
      {0x00AD, 1},   {0x0600, 1},   {0x200B, 0},   // shown format characters
      {0x0378, 1},   {0x20000, 2},  {0x2FFFD, 2},  // unassigned, CJK plane
      {0x10FFFF, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cellWidth(c.ch), c.width) << std::hex << "U+" << +c.ch;
}

TEST(TextCells, CountsCellsNotCharactersOrBytes) {
  struct Case {
    const char* text;
    int cells;
  };
  const Case cases[] = {
      {"", 0},
      {"song", 4},
      {"\u65e5\u672c\u8a9e", 6},  // 日本語
      {"cafe\u0301", 4},          // the acute joins its e
      {"a\U0001F3B5", 3},
      {"\u0301x", 2},  // a mark with nothing before it has a cell of its own
      {"\xFF", 1},     // a bad byte shows as one replacement character
  };
  for (const Case& c : cases) EXPECT_EQ(textCells(c.text), c.cells) << c.text;
}

// Row `row` of `s` from column `from`, trailing blanks removed.
std::string shown(const Screen& s, int row, int from = 1) {
  std::string text;
  for (int c = from; c <= kColumns; ++c) text += s.cell(row, c).text();
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(WideScreenPath, AWideCharacterTakesTwoCellsInTheColourInForce) {
  Screen s;
  s.setColour(15, 1);
  s.placeCursor(2, 10);
  s.writeScreen("\u65e5\u672cx");
  EXPECT_EQ(s.cell(2, 10).ch, U'\u65e5');
  EXPECT_EQ(s.cell(2, 10).width, 2);
  EXPECT_TRUE(s.cell(2, 11).isContinuation());
  EXPECT_EQ(s.cell(2, 11).attr, 31);
  EXPECT_EQ(s.cell(2, 12).ch, U'\u672c');
  EXPECT_EQ(s.cell(2, 14).ch, U'x');
  EXPECT_EQ(s.screenCursor(), (Position{2, 15}));
  EXPECT_EQ(s.rowText(2), std::string(9, ' ') + "\u65e5\u672cx" +
                              std::string(66, ' '));
}

TEST(WideScreenPath, CombiningMarksJoinTheCharacterBeforeThem) {
  struct Case {
    const char* name;
    std::vector<std::string> writes;  // from row 2, column 10, one after another
    std::string shown;                // row 2 from column 10
    int cursorColumn;
  };
  const Case cases[] = {
      {"one write", {"cafe\u0301!"}, "cafe\u0301!", 15},
      // The line editor echoes one character per write.
      {"next write", {"e", "\u0301", "!"}, "e\u0301!", 12},
      {"on a wide character", {"\u65e5\u0301", "a"}, "\u65e5\u0301a", 13},
      {"several", {"a\u0323\u0302"}, "a\u0323\u0302", 11},
      {"more than a cell keeps", {"a\u0301\u0302\u0303\u0304b"},
       "a\u0301\u0302\u0303b", 12},
      {"nothing before it", {"\u0301a"}, " \u0301a", 12},
      {"at column 80", {std::string(70, 'x') + "e", "\u0301"},
       std::string(70, 'x') + "e\u0301", 81},
  };
  for (const Case& c : cases) {
    Screen s;
    s.placeCursor(2, 10);
    for (const std::string& w : c.writes) s.writeScreen(w);
    EXPECT_EQ(shown(s, 2, 10), c.shown) << c.name;
    EXPECT_EQ(s.screenCursor().column, c.cursorColumn) << c.name;
  }
}

// The renderer keeps a copy of the cells and compares it with the model's:
// the same marks must make equal cells on two screens, whatever order they
// were first met in, and other marks unequal ones.
TEST(WideScreenPath, CellsWithTheSameMarksAreEqualOnAnyScreen) {
  Screen first, second;
  first.placeCursor(2, 1);
  first.writeScreen("o\u0308 a\u0301\u0302 e\u0301");
  second.placeCursor(2, 1);
  second.writeScreen("e\u0301 a\u0301\u0302 o\u0308");
  EXPECT_EQ(first.cell(2, 1), second.cell(2, 5));      // o with diaeresis
  EXPECT_EQ(first.cell(2, 3), second.cell(2, 3));      // a with two marks
  EXPECT_EQ(first.cell(2, 5), second.cell(2, 1));      // e with acute
  EXPECT_NE(first.cell(2, 3), second.cell(2, 1));      // different marks
  EXPECT_EQ(first.cell(2, 3).text(), "a\u0301\u0302");
}

TEST(WideScreenPath, AMarkAfterAPlacementDoesNotReachBack) {
  Screen s;
  s.placeCursor(2, 10);
  s.writeScreen("e");
  s.placeCursor(2, 11);
  s.writeScreen("\u0301");
  EXPECT_EQ(shown(s, 2, 10), "e \u0301");
}

// Writing over either half of a wide character blanks the other half.
TEST(WideScreenPath, WritingOverHalfAWideCharacterBlanksTheOtherHalf) {
  struct Case {
    const char* name;
    int column;
    const char* text;
    std::string shown;  // from column 10, after "日本" at 10 to 13
  };
  const Case cases[] = {
      {"second half", 11, "x", " x\u672c"},
      {"first half", 10, "x", "x \u672c"},
      {"a wide one across both", 11, "\u8a9e", " \u8a9e"},
      {"a wide one on the next half", 13, "\u8a9e", "\u65e5 \u8a9e"},
      {"the same place", 10, "\u8a9e", "\u8a9e\u672c"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.placeCursor(2, 10);
    s.writeScreen("\u65e5\u672c");
    s.placeCursor(2, c.column);
    s.writeScreen(c.text);
    EXPECT_EQ(shown(s, 2, 10), c.shown) << c.name;
    for (int col = 10; col <= 16; ++col) {
      const Cell& cell = s.cell(2, col);
      if (cell.isContinuation()) {
        EXPECT_EQ(s.cell(2, col - 1).width, 2) << c.name << " column " << col;
      }
      if (cell.width == 2) {
        EXPECT_TRUE(s.cell(2, col + 1).isContinuation()) << c.name << " " << col;
      }
    }
  }
}

TEST(WideScreenPath, AWideCharacterAtColumn80GoesOnAtTheNextRow) {
  Screen s;
  s.placeCursor(3, 80);
  s.writeScreen("z");
  s.placeCursor(3, 79);
  s.writeScreen("a\u65e5b");
  EXPECT_EQ(s.cell(3, 79).ch, U'a');
  EXPECT_EQ(s.cell(3, 80).ch, U' ');  // blanked, as a terminal leaves it
  EXPECT_EQ(shown(s, 4), "\u65e5b");
  EXPECT_EQ(s.screenCursor(), (Position{4, 4}));

  // On the last row of the scrolling area it scrolls rows 1 to 24 first.
  s.placeCursor(24, 80);
  s.writeScreen("\u65e5");
  EXPECT_EQ(shown(s, 24), "\u65e5");
  EXPECT_EQ(shown(s, 3), "\u65e5b");
  EXPECT_EQ(s.screenCursor(), (Position{24, 3}));

  // Filling columns 79 and 80 leaves the cursor beyond the row.
  s.placeCursor(5, 79);
  s.writeScreen("\u65e5");
  EXPECT_EQ(s.cell(5, 79).width, 2);
  EXPECT_EQ(s.screenCursor(), (Position{5, 81}));
}

TEST(WideConsolePath, KeepsTheFirstCellsColourAndWrapsAWideCharacterWhole) {
  Screen s;
  s.setColour(14, 4);
  s.clear();
  s.setColour(7, 0);
  s.placeCursor(2, 79);
  s.writeConsole("\u65e5");
  EXPECT_EQ(s.cell(2, 79).ch, U'\u65e5');
  EXPECT_EQ(s.cell(2, 80).attr, 14 + 4 * 16);
  EXPECT_EQ(s.hardwareCursor(), (Position{3, 1}));

  s.placeCursor(5, 80);
  s.writeConsole("\u672ccafe\u0301");
  EXPECT_EQ(s.cell(5, 80).ch, U' ');
  EXPECT_EQ(shown(s, 6), "\u672ccafe\u0301");
  EXPECT_EQ(s.hardwareCursor(), (Position{6, 7}));
  EXPECT_EQ(s.screenCursor(), (Position{5, 80}));
}

struct LastWrite : ScreenObserver {
  void consoleWritten(const ConsoleWrite& write) override { cells = write.cells; }
  std::vector<ConsoleCell> cells;
};

TEST(WideConsolePath, TheObserverGetsEachLetterWithItsMarks) {
  Screen s;
  LastWrite seen;
  s.setObserver(&seen);
  s.placeCursor(3, 1);
  s.writeConsole("cafe\u0301");
  ASSERT_EQ(seen.cells.size(), 4u);
  EXPECT_EQ(seen.cells[3].cell.text(), "e\u0301");
  // A mark that comes in a write of its own sends its letter again.
  s.writeConsole("\u0302");
  ASSERT_EQ(seen.cells.size(), 1u);
  EXPECT_EQ(seen.cells[0].at, (Position{3, 4}));
  EXPECT_EQ(seen.cells[0].cell.text(), "e\u0301\u0302");
  s.setObserver(nullptr);
}

TEST(WideConsolePath, AMarkInTheNextWriteJoinsItsCharacterEvenAfterAScroll) {
  // A player's output can arrive cut between a letter and its mark.
  Screen s;
  s.placeCursor(25, 80);
  s.writeConsole("e");
  EXPECT_EQ(s.hardwareCursor(), (Position{25, 1}));
  s.writeConsole("\u0301x");
  EXPECT_EQ(s.cell(24, 80).text(), "e\u0301");
  EXPECT_EQ(shown(s, 25), "x");

  // A carriage return ends the character a mark could join.
  s.writeConsole("e\r\u0301");
  EXPECT_EQ(s.cell(25, 1).text(), " \u0301");
}

// Every wide character whole: its continuation right after it in the same
// colour, none in column 1, none starting in column 80.
std::string brokenWideCharacter(const Screen& s) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = s.cell(r, c);
      const auto at = [&] { return " at " + std::to_string(r) + "," + std::to_string(c); };
      if (cell.isContinuation() &&
          (c == 1 || s.cell(r, c - 1).width != 2 || s.cell(r, c - 1).attr != cell.attr))
        return "a continuation without its character" + at();
      if (cell.width == 2 && (c == kColumns || !s.cell(r, c + 1).isContinuation()))
        return "a wide character without its second cell" + at();
    }
  }
  return "";
}

TEST(WideCharacters, StayWholeThroughAnyMixOfWritesOnBothPaths) {
  const char* const pieces[] = {"a", "\u65e5", "\U0001F3B5", "\u0301", "e\u0301",
                                " ", "\r", "\n", "\b", "\t", "\u672c\u0302"};
  std::mt19937 random(14);
  Screen s;
  for (int step = 0; step < 1000; ++step) {
    if (random() % 4 == 0)
      s.placeCursor(1 + random() % kRows, 1 + random() % kColumns);
    std::string text;
    for (int n = random() % 12; n > 0; --n) text += pieces[random() % std::size(pieces)];
    s.setColour(random() % 32, random() % 8);
    if (random() % 2 == 0)
      s.writeScreen(text, random() % 8 == 0);
    else
      s.writeConsole(text, random() % 8 == 0);
    const std::string broken = brokenWideCharacter(s);
    ASSERT_EQ(broken, "") << "step " << step << "\n" << s.dump();
  }
}

}  // namespace
}  // namespace soundmenu
