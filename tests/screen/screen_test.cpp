/*
 * Checks a Screen through its two ways of writing, by the cells, attributes and cursors they
 * leave. The screen path writes in the colour in force, moves its own cursor and scrolls rows 1 to
 * 24. The console path starts at the hardware cursor, keeps the colour of each cell it fills,
 * scrolls all 25 rows and reports to an observer, which has to be set before the write. Colour,
 * cursors and cells last as long as the Screen, so the cases in a loop each start with a new one.
 * The header tests join both parts, with colours derived from one attribute.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "screen/colours.h"
#include "screen/header.h"

namespace soundmenu {
namespace {

struct ColourCase {
  int a, f, b, h;
};

TEST(ColourCapture, DerivesNormalAndHighlightFromTheTopLeftCell) {
  // An attribute is the foreground, plus 16 times the background, plus 128 for blinking; a
  // foreground of 16 or more stands for a blinking one. So 159 is 128 + 1 * 16 + 15: the
  // background is 1, the normal foreground 15 + 16 = 31, and the highlight drops the blink and is
  // 15.
  const ColourCase cases[] = {
      {7, 7, 0, 23},   // light grey on black: the highlight blinks
      {31, 15, 1, 31}, // white on blue
      {159, 31, 1, 15},// blinking white on blue: the highlight is steady
      {112, 0, 7, 16}, // black on light grey
      {240, 16, 7, 0}, // blinking black on light grey
  };
  for (const auto& c : cases) {
    const Colours got = coloursFromAttribute(static_cast<std::uint8_t>(c.a));
    EXPECT_EQ(got.normalForeground, c.f) << "A=" << c.a;
    EXPECT_EQ(got.background, c.b) << "A=" << c.a;
    EXPECT_EQ(got.highlightForeground, c.h) << "A=" << c.a;
    // Setting the normal colour gives back exactly A; the highlight toggles blink.
    EXPECT_EQ(attributeFor(got.normalForeground, got.background), c.a);
    // For 31 the highlight is 31 on 1, which packs to 159, the same byte with bit 7 turned over.
    EXPECT_EQ(attributeFor(got.highlightForeground, got.background), c.a ^ 128);
  }
}

TEST(ScreenPath, WritesInTheColourInForceAndWrapsPastColumn80) {
  Screen s;
  s.setColour(15, 1);
  s.placeCursor(3, 79);
  s.writeScreen("abc");
  EXPECT_EQ(s.cell(3, 79).ch, U'a');
  EXPECT_EQ(s.cell(3, 80).ch, U'b');
  EXPECT_EQ(s.cell(4, 1).ch, U'c');
  // The colour goes along over the wrap: 15 + 1 * 16 = 31.
  EXPECT_EQ(s.cell(4, 1).attr, 31);
  EXPECT_EQ(s.screenCursor(), (Position{4, 2}));
}

TEST(ScreenPath, LineEndOnRow24Or25ScrollsRows1To24Only) {
  // Row 25 stays out of the scroll, but a line end there still scrolls the rows above it and takes
  // the cursor up to row 24.
  for (int row : {24, 25}) {
    Screen s;
    s.placeCursor(1, 1);
    s.writeScreen("top");
    s.placeCursor(25, 1);
    s.writeScreen("bottom");
    s.placeCursor(row, 70);
    s.writeScreen("x", true);
    EXPECT_EQ(s.rowText(1).substr(0, 3), "   ") << row;  // row 1 scrolled away
    EXPECT_EQ(s.rowText(25).substr(0, 6), row == 25 ? "bottom" : "bottom");
    EXPECT_EQ(s.screenCursor(), (Position{24, 1})) << row;
  }
}

TEST(ScreenPath, HiddenCursorStaysVisibleCursorFollows) {
  Screen s;
  s.placeCursor(5, 5);
  s.writeScreen("ab");
  // Placing the cursor moved the hardware cursor to column 5, and the hidden write left it there.
  // With the visible form below, two characters take it from 5 to 7.
  EXPECT_EQ(s.hardwareCursor(), (Position{5, 5}));
  s.placeCursor(6, 5, true);
  s.writeScreen("ab");
  EXPECT_EQ(s.hardwareCursor(), (Position{6, 7}));
}

TEST(ConsolePath, KeepsCellColoursAndLeavesTheScreenCursor) {
  Screen s;
  s.setColour(14, 4);
  s.clear();
  // This colour must have no effect on the console write, whose cells keep the 14 on 4 that the
  // clear gave them.
  s.setColour(7, 0);
  s.placeCursor(1, 10);
  s.writeConsole("File List", true);
  EXPECT_EQ(s.rowText(1).substr(9, 9), "File List");
  EXPECT_EQ(s.cell(1, 10).attr, 14 + 4 * 16);  // the colour of the clear
  EXPECT_EQ(s.hardwareCursor(), (Position{2, 1}));
  EXPECT_EQ(s.screenCursor(), (Position{1, 10}));
}

TEST(ConsolePath, LineEndOnRow25ScrollsTheWholeScreen) {
  Screen s;
  s.placeCursor(1, 1);
  s.writeScreen("first");
  s.placeCursor(25, 1);
  s.writeConsole("last", true);
  // Unlike on the screen path, row 25 moves too: "last" goes up to row 24, a blank row comes in
  // below it, and the cursor stays on row 25.
  EXPECT_EQ(s.rowText(1).substr(0, 5), "     ");
  EXPECT_EQ(s.rowText(24).substr(0, 4), "last");
  EXPECT_EQ(s.rowText(25), std::string(80, ' '));
  EXPECT_EQ(s.hardwareCursor(), (Position{25, 1}));
}

// What the observer is told of a console write: every character where it
// went (tab stops of 8, other controls as '?') and how often
// the whole screen scrolled before it.
struct Recorder : ScreenObserver {
  // Each call replaces what the one before it left, so a test reads the last write alone. The text
  // is copied to outlast the call.
  void consoleWritten(const ConsoleWrite& write) override {
    from = write.from;
    text = std::string(write.text);
    cells = write.cells;
    scrolls = write.scrolls;
  }
  Position from;
  std::string text;
  std::vector<ConsoleCell> cells;
  // A value of -1 means that no write was reported, which 0 scrolls would not tell.
  int scrolls = -1;
};

struct WalkCase {
  const char* name;
  Position from;
  std::string text;
  bool lineEnd;
  // (row, column, character, scrolls before) of each filled cell
  std::vector<std::tuple<int, int, char32_t, int>> cells;
  // The total counts scrolls after the last cell too: in the case with line ends on row 25, the b
  // has 1 before it and the closing line end makes 2.
  int scrolls;
  Position cursorAfter;
};

TEST(ConsolePath, TellsTheObserverEachCellItFilled) {
  // Tab stops are at columns 1, 9, 17 and so on, so a tab at column 3 fills 3 to 8 with blanks. In
  // the backspace case the q goes to column 1 and the cursor to 2; the first backspace goes back
  // to 1, the second cannot go further, and the y replaces the q. A wide character takes two
  // columns but gives one entry, so after one at column 1 the next is at 3.
  const WalkCase cases[] = {
      {"tab to the next stop of 8", {3, 1}, "ab\tc", false,
       {{3, 1, U'a', 0}, {3, 2, U'b', 0}, {3, 3, U' ', 0}, {3, 4, U' ', 0},
        {3, 5, U' ', 0}, {3, 6, U' ', 0}, {3, 7, U' ', 0}, {3, 8, U' ', 0},
        {3, 9, U'c', 0}},
       0, {3, 10}},
      {"tab on a stop still moves a whole stop", {3, 9}, "\t", false,
       {{3, 9, U' ', 0}, {3, 10, U' ', 0}, {3, 11, U' ', 0}, {3, 12, U' ', 0},
        {3, 13, U' ', 0}, {3, 14, U' ', 0}, {3, 15, U' ', 0}, {3, 16, U' ', 0}},
       0, {3, 17}},
      {"CR, backspace and BEL fill nothing", {4, 5}, "x\rq\b\by\a", false,
       {{4, 5, U'x', 0}, {4, 1, U'q', 0}, {4, 1, U'y', 0}},
       0, {4, 2}},
      {"an escape shows as '?'", {5, 1}, "\x1b[", false,
       {{5, 1, U'?', 0}, {5, 2, U'[', 0}},
       0, {5, 3}},
      {"past column 80 onto the next row", {6, 80}, "ab", false,
       {{6, 80, U'a', 0}, {7, 1, U'b', 0}},
       0, {7, 2}},
      {"columns 78 to 80 stay on their row; the cursor then wraps", {6, 78},
       "abc", false, {{6, 78, U'a', 0}, {6, 79, U'b', 0}, {6, 80, U'c', 0}},
       0, {7, 1}},
      {"filling column 80 of row 25 scrolls the whole screen", {25, 79}, "ab",
       false, {{25, 79, U'a', 0}, {25, 80, U'b', 0}}, 1, {25, 1}},
      {"line ends on row 25 scroll the whole screen", {25, 1}, "a\nb", true,
       {{25, 1, U'a', 0}, {25, 2, U'b', 1}},
       2, {25, 1}},
      {"a wide character is one entry; at column 80 a blank goes first",
       {6, 80}, "\u65e5\u672c", false,
       {{6, 80, U' ', 0}, {7, 1, U'\u65e5', 0}, {7, 3, U'\u672c', 0}},
       0, {7, 5}},
      {"a wide character at column 79 fills 79 and 80; the cursor then wraps",
       {6, 79}, "\u65e5", false, {{6, 79, U'\u65e5', 0}}, 0, {7, 1}},
      {"a mark goes out with its letter, not on its own", {3, 1}, "e\u0301x",
       false, {{3, 1, U'e', 0}, {3, 2, U'x', 0}}, 0, {3, 3}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    Recorder seen;
    s.setObserver(&seen);
    s.placeCursor(c.from.row, c.from.column);
    s.writeConsole(c.text, c.lineEnd);
    EXPECT_EQ(seen.from, c.from);
    // The observer gets the text as it was written, controls included, with the line end as CR LF;
    // the question marks appear only in the cells.
    EXPECT_EQ(seen.text, c.text + (c.lineEnd ? "\r\n" : ""));
    // A difference in size has to stop the test here, since the loop indexes both lists by the
    // same number.
    ASSERT_EQ(seen.cells.size(), c.cells.size());
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      const auto& [row, column, ch, before] = c.cells[i];
      EXPECT_EQ(seen.cells[i].at, (Position{row, column})) << i;
      EXPECT_EQ(seen.cells[i].cell.ch, ch) << i;
      EXPECT_EQ(seen.cells[i].scrollsBefore, before) << i;
    }
    EXPECT_EQ(seen.scrolls, c.scrolls);
    EXPECT_EQ(s.hardwareCursor(), c.cursorAfter);
  }
}

// A program may write megabytes at once: the observer gets them in writes
// of a bounded size, which together are the whole text, each from where the
// one before it left the hardware cursor.
TEST(ConsolePath, AHugeWriteReachesTheObserverInBoundedPieces) {
  struct Pieces : ScreenObserver {
    explicit Pieces(const Screen& s) : screen(s) {}
    void consoleWritten(const ConsoleWrite& write) override {
      // The first write has none before it, so there is no cursor to compare its start with.
      if (writes > 0) {
        EXPECT_EQ(write.from, cursorAfter) << writes;
      }
      largest = std::max(largest, write.cells.size());
      cells += write.cells.size();
      texts += std::string(write.text);
      // This relies on the hardware cursor already being at the end of the piece when the observer
      // is called.
      cursorAfter = screen.hardwareCursor();
      ++writes;
    }
    const Screen& screen;
    std::string texts;
    std::size_t largest = 0, cells = 0, writes = 0;
    Position cursorAfter;
  };
  Screen s;
  Pieces seen(s);
  s.setObserver(&seen);
  std::string text;
  // One line makes 18 entries: four for the word, a blank, one for the wide character, a blank,
  // four for "line", four blanks for the tab from column 13 to 16, and three for "end". The CR and
  // LF add none.
  for (int i = 0; i < 2000; ++i) text += "caf\u00e9 \u65e5 line\tend\r\n";
  s.writeConsole(text);
  EXPECT_EQ(seen.texts, text);
  EXPECT_GT(seen.writes, 1u);
  EXPECT_LE(seen.largest, 4096u + 8u) << "a tab may finish past the bound";
  EXPECT_EQ(seen.cells, 2000u * 18u) << "every cell, once";
}

TEST(ConsolePath, TellsTheAttributeEachCellKept) {
  Screen s;
  Recorder seen;
  s.setObserver(&seen);
  s.setColour(14, 4);
  s.placeCursor(2, 1);
  s.writeScreen("x");
  s.setColour(7, 0);
  s.placeCursor(2, 1);
  s.writeConsole("ab");
  ASSERT_EQ(seen.cells.size(), 2u);
  // The first cell keeps the 14 on 4 of the x, which is 78; the second was not written before and
  // has the 7 of a new Screen.
  EXPECT_EQ(seen.cells[0].cell.attr, 14 + 4 * 16);
  EXPECT_EQ(seen.cells[1].cell.attr, 7);
}

TEST(Clear, BlanksRow25InTheColourInForce) {
  Screen s;
  s.placeCursor(25, 1);
  s.writeScreen("x");
  s.setColour(2, 3);
  s.clear();
  EXPECT_EQ(s.cell(25, 1).ch, U' ');
  // The whole row takes the new colour, 2 + 3 * 16 = 50, even at column 80 where nothing had been
  // written.
  EXPECT_EQ(s.cell(25, 80).attr, 2 + 3 * 16);
  EXPECT_EQ(s.hardwareCursor(), (Position{1, 1}));
}

TEST(Header, StartUpFormLeavesTheVisibleCursorAtRow2Column10) {
  Screen s;
  const Colours c = coloursFromAttribute(7);
  drawHeader(s, c, HeaderForm::StartUp);
  EXPECT_EQ(s.rowText(1).substr(9, 9), "File List");
  // The nine letters fill columns 10 to 18 in the highlight, 7 + 128 = 135, and the cell before
  // them keeps the normal 7.
  for (int col = 10; col <= 18; ++col) EXPECT_EQ(s.cell(1, col).attr, 135);
  EXPECT_EQ(s.cell(1, 9).attr, 7);
  EXPECT_EQ(s.cell(2, 8).ch, U' ');
  EXPECT_EQ(s.cell(2, 8).attr, 7);
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.hardwareCursor(), (Position{2, 10}));
  // Drawing the title must put the normal colour back, or what is written next would blink.
  EXPECT_EQ(s.colourAttribute(), 7);
}

TEST(Header, OtherFormsLeaveTheScreenCursorAtRow2Column1) {
  for (HeaderForm form : {HeaderForm::AfterPlaying, HeaderForm::AfterHelp}) {
    Screen s;
    drawHeader(s, coloursFromAttribute(31), form);
    EXPECT_EQ(s.screenCursor(), (Position{2, 1}));
    // Here the highlight is 31 with the blink added, 159.
    EXPECT_EQ(s.cell(1, 10).attr, 31 + 128);
    EXPECT_FALSE(s.cursorVisible());
  }
}

TEST(Utf8, OneCellPerCharacterAndReplacementForBadBytes) {
  Screen s;
  s.placeCursor(2, 1);
  s.writeScreen("\xC3\xA9t\xC3\xA9\xFF!");
  EXPECT_EQ(s.cell(2, 1).ch, U'\u00e9');
  EXPECT_EQ(s.cell(2, 2).ch, U't');
  EXPECT_EQ(s.cell(2, 3).ch, U'\u00e9');
  // The byte FF cannot occur in UTF-8; it takes one cell as U+FFFD, so the character after it
  // still lands in column 5.
  EXPECT_EQ(s.cell(2, 4).ch, char32_t{0xFFFD});
  EXPECT_EQ(s.cell(2, 5).ch, U'!');
}

// Both paths show every control character as '?' in its one cell, a C1
// control (two bytes of UTF-8) too, so that none reaches a terminal raw
// while the columns after it stay where they were.
TEST(Utf8, ControlCharactersShowAsAQuestionMarkOnBothPaths) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The literals are split before the b because a hex escape would take it as one more digit. The
  // length 3 is given where the text holds a NUL, at which a string made from the bare literal
  // would end.
  const Case cases[] = {
      {"a C0 control", std::string("a\x01" "b", 3)},
      {"NUL", std::string("a\0b", 3)},
      {"DEL", "a\x7f" "b"},
      {"C1 NEL", "a\xc2\x85" "b"},
      {"C1 CSI", "a\xc2\x9b" "b"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.placeCursor(2, 1);
    s.writeScreen(c.text);
    s.placeCursor(3, 1);
    s.writeConsole(c.text);
    // The blank in the fourth cell shows that a control of two bytes took one cell and not two.
    EXPECT_EQ(s.rowText(2).substr(0, 4), "a?b ") << c.what << ", screen path";
    EXPECT_EQ(s.rowText(3).substr(0, 4), "a?b ") << c.what << ", console path";
  }
  // The first character past the controls is no control: it stays.
  Screen s;
  s.writeScreen("\xc2\xa0");
  EXPECT_EQ(s.cell(1, 1).ch, U'\u00a0');
}

}  // namespace
}  // namespace soundmenu
