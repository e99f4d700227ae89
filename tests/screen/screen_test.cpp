#include "screen/screen.h"

#include <gtest/gtest.h>

#include "screen/colours.h"
#include "screen/header.h"

namespace soundmenu {
namespace {

struct ColourCase {
  int a, f, b, h;
};

TEST(ColourCapture, DerivesNormalAndHighlightFromTheTopLeftCell) {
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
  EXPECT_EQ(s.cell(4, 1).attr, 31);
  EXPECT_EQ(s.screenCursor(), (Position{4, 2}));
}

TEST(ScreenPath, LineEndOnRow24Or25ScrollsRows1To24Only) {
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
  EXPECT_EQ(s.hardwareCursor(), (Position{5, 5}));
  s.placeCursor(6, 5, true);
  s.writeScreen("ab");
  EXPECT_EQ(s.hardwareCursor(), (Position{6, 7}));
}

TEST(ConsolePath, KeepsCellColoursAndLeavesTheScreenCursor) {
  Screen s;
  s.setColour(14, 4);
  s.clear();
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
  EXPECT_EQ(s.rowText(1).substr(0, 5), "     ");
  EXPECT_EQ(s.rowText(24).substr(0, 4), "last");
  EXPECT_EQ(s.rowText(25), std::string(80, ' '));
  EXPECT_EQ(s.hardwareCursor(), (Position{25, 1}));
}

TEST(Clear, BlanksRow25InTheColourInForce) {
  Screen s;
  s.placeCursor(25, 1);
  s.writeScreen("x");
  s.setColour(2, 3);
  s.clear();
  EXPECT_EQ(s.cell(25, 1).ch, U' ');
  EXPECT_EQ(s.cell(25, 80).attr, 2 + 3 * 16);
  EXPECT_EQ(s.hardwareCursor(), (Position{1, 1}));
}

TEST(Header, StartUpFormLeavesTheVisibleCursorAtRow2Column10) {
  Screen s;
  const Colours c = coloursFromAttribute(7);
  drawHeader(s, c, HeaderForm::StartUp);
  EXPECT_EQ(s.rowText(1).substr(9, 9), "File List");
  for (int col = 10; col <= 18; ++col) EXPECT_EQ(s.cell(1, col).attr, 135);
  EXPECT_EQ(s.cell(1, 9).attr, 7);
  EXPECT_EQ(s.cell(2, 8).ch, U' ');
  EXPECT_EQ(s.cell(2, 8).attr, 7);
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.hardwareCursor(), (Position{2, 10}));
  EXPECT_EQ(s.colourAttribute(), 7);
}

TEST(Header, OtherFormsLeaveTheScreenCursorAtRow2Column1) {
  for (HeaderForm form : {HeaderForm::AfterPlaying, HeaderForm::AfterHelp}) {
    Screen s;
    drawHeader(s, coloursFromAttribute(31), form);
    EXPECT_EQ(s.screenCursor(), (Position{2, 1}));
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
  EXPECT_EQ(s.cell(2, 4).ch, char32_t{0xFFFD});
  EXPECT_EQ(s.cell(2, 5).ch, U'!');
}

}  // namespace
}  // namespace soundmenu
