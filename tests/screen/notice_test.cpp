// The program's own lines on the bottom row: fitted to 79 cells, printable,
// and, for what a program says, written once with both cursors kept.
#include "screen/notice.h"

#include <gtest/gtest.h>

#include <string>

namespace soundmenu {
namespace {

// Counting the writes shows a second write of the same line, which the cells alone would not
// reveal.
struct CountingObserver : ScreenObserver {
  int writes = 0;
  void consoleWritten(const ConsoleWrite&) override { ++writes; }
};

TEST(Notice, IsCutTo79CellsAndShowsControlsAsQuestionMarks) {
  // Column 80 is blank in every expected row, because a console write that fills it on row 25
  // scrolls the whole screen. The first text has 16 characters, so 64 blanks make up the 80 cells;
  // the one with the escape takes 12 and leaves 68.
  struct Case {
    const char* what;
    std::string text;
    std::string row;  // the bottom row's 80 cells after it
  };
  const std::string longText(100, 'x');
  const Case cases[] = {
      {"a short line is filled with blanks", "soundmenu: hello",
       "soundmenu: hello" + std::string(64, ' ')},
      {"a long line loses what passes column 79", longText, std::string(79, 'x') + " "},
      {"a wide character that would pass column 79 goes whole",
       std::string(78, 'a') + "\xe6\x97\xa5", std::string(78, 'a') + "  "},
      {"a name with an escape", "bad \x1b[2J.wav", "bad ?[2J.wav" + std::string(68, ' ')},
  };
  for (const Case& c : cases) {
    // Each function gets a Screen of its own, so neither can pass on what the other wrote.
    Screen noticed;
    writeNotice(noticed, c.text);
    EXPECT_EQ(noticed.rowText(kRows), c.row) << c.what << ", writeNotice";
    Screen shown;
    showOnBottomRow(shown, c.text);
    EXPECT_EQ(shown.rowText(kRows), c.row) << c.what << ", showOnBottomRow";
  }
}

TEST(Notice, WhatAProgramSaysKeepsBothCursorsAndIsWrittenOnce) {
  Screen s;
  CountingObserver observer;
  s.setObserver(&observer);
  s.placeCursor(kRows, 1);
  // These 79 marks are longer than the 40 characters that follow, so the new line has to blank the
  // other 39 as well.
  s.writeConsole(std::string(kColumns - 1, '#'));  // an older line, longer
  s.placeCursor(2, 10, true);
  const Position screenCursor = s.screenCursor();
  const Position hardwareCursor = s.hardwareCursor();
  // The write of the marks has been counted already, so the checks below compare against this
  // number.
  const int before = observer.writes;
  showOnBottomRow(s, "play: no default audio device configured");
  EXPECT_EQ(s.rowText(kRows), "play: no default audio device configured" + std::string(40, ' '));
  EXPECT_EQ(s.screenCursor(), screenCursor);
  EXPECT_EQ(s.hardwareCursor(), hardwareCursor);
  EXPECT_EQ(observer.writes, before + 1);
  showOnBottomRow(s, "play: no default audio device configured");
  EXPECT_EQ(observer.writes, before + 1) << "the line stood there already";
  showOnBottomRow(s, "play: another");
  EXPECT_EQ(observer.writes, before + 2);
}

}  // namespace
}  // namespace soundmenu
