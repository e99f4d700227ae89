/*
 * Runs the redraw step of the menu window and checks the screen cell by cell. The entry at the
 * cursor goes to row 2 and the 22 after it to rows 3 to 24, and an announced redraw also sends the
 * name to the console. The fixture first fills the screen with '#' in a colour of its own, so that
 * text, width, colour and untouched cells can be told apart. Queued clock readings, scripted keys
 * and button presses then test the pause inside the step and the choice of the step that follows.
 */
#include "menu/window.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/times.h"
#include "platform/virtual/virtual_platform.h"
#include "screen/header.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/run_until_idle.h"
#include "text/width.h"

namespace soundmenu {
namespace {

constexpr std::uint8_t kNormal = 0x1F;     // white on blue
constexpr std::uint8_t kHighlight = 0x9F;  // the same, blinking
constexpr std::uint8_t kUntouched = 0x07;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class WindowTest : public ::testing::Test {
 protected:
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  StepLoop loop{ctx};
  Screen& screen = platform.screen();

  // Every cell '#' in an attribute the window never writes, so that each
  // assertion also shows which cells the redraw left alone.
  void SetUp() override {
    const Colours untouched = coloursFromAttribute(kUntouched);
    setNormalColour(screen, untouched);
    for (int r = 1; r <= kRows; ++r) {
      screen.placeCursor(r, 1);
      screen.writeScreen(std::string(kColumns, '#'));
    }
    // The window's colours come into force only after the fill, or the '#' cells would carry the
    // same attribute as the cells it draws.
    ctx.state.colours = coloursFromAttribute(kNormal);
    setNormalColour(screen, ctx.state.colours);
  }

  // Sets the inputs of the step anew and empties the console record, so that those of an earlier
  // call have no influence. The screen is kept, which lets a test redraw over what an earlier call
  // drew. The result is the step to run next.
  Step redraw(int cursor, bool announce, ButtonEvent event = ButtonEvent::None,
               bool armTraps = false) {
    ctx.state.cursor = cursor;
    ctx.state.announce = announce;
    ctx.state.buttonEvent = event;
    ctx.state.armTrapsAtHandOver = armTraps;
    platform.consoleOutput.clear();
    return loop.runStep(Step::Redraw);
  }

  // Columns 1 to 9 as `left`, then `fromColumn10`, then '#' to column 80.
  static std::string row(const std::string& fromColumn10,
                         const std::string& left = "#########") {
    const std::string cells = left + fromColumn10;
    // Padding is counted in cells, not bytes: nine cells on the left, "one" and seven blanks make
    // 19, and 61 '#' follow. The two parts must not exceed 80 cells, as a negative count would
    // turn into a huge length.
    return cells + std::string(kColumns - textCells(cells), '#');
  }
};

TEST_F(WindowTest, ShowsTheCursorEntryAndTheNext22WithSevenBlanks) {
  testing::setMenu(ctx.state, {"one.wav", "two.mid", "abc.wav"});
  redraw(1, false);

  // Control labels bring blanks of their own: "Replay" has two, so its 8 cells and the seven
  // blanks reach column 24, where "one" ends its blanks at column 19. With the cursor on 1, entry
  // n is on row n + 1. Columns 8 and 9 are blanked on row 2 alone.
  EXPECT_EQ(screen.rowText(2), row("Exit           ", "#######  "));
  EXPECT_EQ(screen.rowText(3), row("Play           "));
  EXPECT_EQ(screen.rowText(4), row("Replay         "));
  EXPECT_EQ(screen.rowText(5), row("one       "));
  EXPECT_EQ(screen.rowText(6), row("two       "));
  EXPECT_EQ(screen.rowText(7), row("abc       "));  // columns 10 to 19
  for (int r = 8; r <= 24; ++r) EXPECT_EQ(screen.rowText(r), row("           ")) << r;
  EXPECT_EQ(screen.rowText(1), row("")) << "the header row is not touched";
  EXPECT_EQ(screen.rowText(25), row("")) << "row 25 is not touched";
}

TEST_F(WindowTest, CursorAtTheEntryCountShowsBlankEntriesBelowIt) {
  std::vector<std::string> names;
  for (int n = 1; n <= 30; ++n) names.push_back("n" + std::to_string(n) + ".wav");
  testing::setMenu(ctx.state, names);
  // The 30 names are entries 4 to 33, so the cursor stands on 33 and the 22 rows below it lie past
  // the count.
  redraw(ctx.state.entryCount, false);

  EXPECT_EQ(screen.rowText(2), row("n30       ", "#######  "));
  for (int r = 3; r <= 24; ++r) EXPECT_EQ(screen.rowText(r), row("           ")) << r;
}

TEST_F(WindowTest, QuietRedrawWritesNothingToTheConsole) {
  testing::setMenu(ctx.state, {"abc.wav"});
  redraw(4, false);

  EXPECT_TRUE(platform.consoleOutput.empty());
  EXPECT_EQ(screen.rowText(2), row("abc       ", "#######  "));
  for (int c = 8; c <= 19; ++c) EXPECT_EQ(screen.cell(2, c).attr, kNormal) << c;
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.hardwareCursor(), (Position{2, 10}));
  EXPECT_EQ(screen.screenCursor(), (Position{2, 10}));
}

TEST_F(WindowTest, AnnouncedRedrawSpeaksTheNameAndHighlightsIt) {
  testing::setMenu(ctx.state, {"abc.wav"});
  redraw(4, true);

  EXPECT_EQ(platform.consoleOutput, std::vector<std::string>{"  abc"});
  EXPECT_EQ(screen.rowText(2), row("abc       ", "#######  "));
  EXPECT_EQ(screen.cell(2, 8).attr, kNormal);
  EXPECT_EQ(screen.cell(2, 9).attr, kNormal);
  for (int c = 10; c <= 12; ++c) EXPECT_EQ(screen.cell(2, c).attr, kHighlight) << c;
  for (int c = 13; c <= 19; ++c) EXPECT_EQ(screen.cell(2, c).attr, kNormal) << c;
  EXPECT_EQ(screen.colourAttribute(), kNormal) << "the normal colour is in force";
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.hardwareCursor(), (Position{2, 10}));
}

TEST_F(WindowTest, ControlEntriesAreAnnouncedWithTheirBlanks) {
  testing::setMenu(ctx.state, {});
  redraw(3, true);
  EXPECT_EQ(platform.consoleOutput, std::vector<std::string>{"  Replay  "});
}

struct PauseCase {
  const char* what;
  std::vector<float> readings;  // the last is left unread
  int reads;
};

TEST_F(WindowTest, PauseEndsAtTheFirstReadingAboveTheDeadline) {
  // The first reading starts the pause and the deadline lies 0.3 above it: from 10.0, readings of
  // 10.3 go on and 10.31 ends it at the fifth read. After midnight a reading counts as 86400 more:
  // from 86399.75 the deadline is 86400.05, which 0.0 does not reach and 0.1 passes.
  const PauseCase cases[] = {
      {"equal to the deadline goes on", {10.0f, 10.2f, 10.3f, 10.3f, 10.31f, 50.0f}, 5},
      {"above at once", {10.0f, 10.31f, 50.0f}, 2},
      {"past midnight", {86399.75f, 86399.9f, 0.0f, 0.1f, 50.0f}, 4},
      {"a wrapped reading not yet 0.3 on", {86399.9f, 0.0f, 0.15f, 0.25f, 50.0f}, 4},
  };
  testing::setMenu(ctx.state, {"abc.wav"});
  for (const PauseCase& c : cases) {
    platform.queueClockReadings(c.readings);
    platform.clockReads = 0;
    redraw(1, false);
    EXPECT_EQ(platform.clockReads, c.reads) << c.what;
    // Reads the 50.0 that the pause must leave, which also empties the queue for the next case. It
    // comes after the count is checked, being a clock read itself.
    EXPECT_EQ(platform.clock(), 50.0f) << c.what;
  }
}

// What users get of the pause, however often the backend's sleep wakes (a
// real one returns at each part of the frame): keys typed together act a
// pause apart, and each frame leaves whole inside its own pause, before
// the next key acts.
TEST_F(WindowTest, KeysTypedTogetherActAPauseApartEachFrameInsideItsPause) {
  testing::setMenu(ctx.state, {"bell.wav", "cello.wav", "drum.wav"});
  platform.pushKeys({" ", " ", " "});
  EXPECT_FALSE(testing::runUntilIdle(loop, Step::Redraw));
  EXPECT_EQ(ctx.state.cursor, kFirstFileEntry) << "every key acted";

  std::map<std::size_t, std::pair<double, double>> sent;  // frame: first and last part
  for (const VirtualPlatform::SentPart& s : platform.sentParts) {
    // A frame's first part sets both times; for later parts try_emplace changes nothing and the
    // line below moves the second time alone, so the pair ends as first and last part.
    auto [times, fresh] = sent.try_emplace(s.frame, s.at, s.at);
    times->second.second = s.at;
  }
  ASSERT_EQ(sent.size(), 4u) << "the first redraw, then one a key";
  const double pause = kPacingPauseMs / 1000.0;
  const double clockStep = 0.01;  // the pause is read off a clock of hundredths
  std::optional<double> before;
  // The map gives the frames in the order of their numbers, and `before` holds the start of the
  // previous one, so the distance is measured from start to start.
  for (const auto& [frame, times] : sent) {
    EXPECT_LT(times.second - times.first, pause) << "frame " << frame << " whole inside its pause";
    if (before) {
      EXPECT_GE(times.first - *before, pause - clockStep) << "frame " << frame << " came in a pause";
    }
    before = times.first;
  }
}

struct HandOverCase {
  ButtonEvent event;
  bool armTraps, announce;
  Step next;
  bool announceAfter;
};

TEST_F(WindowTest, HandOverArmsTheTrapsOnlyAfterAButtonEvent) {
  // Either a button event or armTrapsAtHandOver is enough for the arming step. The hand-over
  // resets both, so that one request does not arm again after the next redraw.
  const HandOverCase cases[] = {
      // a quiet redraw leaves the flag set
      {ButtonEvent::None, false, false, Step::InputLoop, true},
      {ButtonEvent::None, false, true, Step::InputLoop, true},
      // the first redraw of the program, and the one after Play
      {ButtonEvent::None, true, true, Step::InputLoopArming, true},
      // after a button action the flag keeps its value
      {ButtonEvent::Button1, false, false, Step::InputLoopArming, false},
      {ButtonEvent::Button2, false, false, Step::InputLoopArming, false},
  };
  testing::setMenu(ctx.state, {"abc.wav"});
  for (const HandOverCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.event) << c.armTraps << c.announce);
    EXPECT_EQ(redraw(1, c.announce, c.event, c.armTraps), c.next);
    EXPECT_EQ(ctx.state.announce, c.announceAfter);
    EXPECT_EQ(ctx.state.buttonEvent, ButtonEvent::None);
    EXPECT_FALSE(ctx.state.armTrapsAtHandOver);
  }
  EXPECT_TRUE(platform.trapChanges.empty()) << "the input loop arms the traps";
}

TEST_F(WindowTest, AButtonPressServedDuringThePauseIsCleared) {
  testing::setMenu(ctx.state, {"abc.wav"});
  platform.setTrap(1, true);
  platform.setTrap(2, true);
  platform.holdButton(1, platform.now, platform.now + 0.2);

  // The redraw begins with no button event and the press comes while it runs, yet the arming step
  // follows. The event therefore has to be looked at after the pause, not on entry.
  EXPECT_EQ(redraw(1, true), Step::InputLoopArming);
  EXPECT_EQ(ctx.state.buttonEvent, ButtonEvent::None);
}

struct LongNameCase {
  const char* what;
  std::string name;   // displayed name
  std::string shown;  // columns 10 to 80
};

TEST_F(WindowTest, ALongNameIsCutToEndAtColumn80) {
  const std::string e = "\xC3\xA9";  // é, two bytes, one cell
  // Name and blanks share the 71 cells of columns 10 to 80: 64 + 7 fill them, 66 leave room for
  // five blanks, and 100 are cut to 71.
  const LongNameCase cases[] = {
      {"64 cells keep all seven blanks", std::string(64, 'a'),
       std::string(64, 'a') + "       "},
      {"66 cells keep five blanks", std::string(66, 'b'), std::string(66, 'b') + "     "},
      {"71 cells keep none", std::string(71, 'c'), std::string(71, 'c')},
      {"100 cells are cut", std::string(100, 'd'), std::string(71, 'd')},
      {"UTF-8 is cut between characters", repeat(e, 80), repeat(e, 71)},
  };
  for (const LongNameCase& c : cases) {
    SetUp();
    // On row 5 and on row 24, where a spill would scroll the screen.
    std::vector<std::string> names(20, "next.wav");
    // Twenty names are entries 4 to 23, so with the cursor on 1 the first is on row 5 and the last
    // on row 24.
    names.front() = names.back() = c.name + ".wav";
    testing::setMenu(ctx.state, names);
    redraw(1, false);
    EXPECT_EQ(screen.rowText(5), row(c.shown)) << c.what;
    EXPECT_EQ(screen.rowText(24), row(c.shown)) << c.what;
    EXPECT_EQ(screen.rowText(6), row("next       ")) << c.what;
    EXPECT_EQ(screen.rowText(1), row("")) << c.what << ": scrolled";
    EXPECT_EQ(screen.rowText(25), row("")) << c.what;

    redraw(4, true);
    // The spoken name is the shown one up to its first two blanks. Where there are none, as at 71
    // cells, find gives npos and substr keeps the whole string.
    EXPECT_EQ(platform.consoleOutput, std::vector<std::string>{"  " + c.shown.substr(0, c.shown.find("  "))})
        << c.what;
    // Row 3 showed "Play" and seven blanks before.
    EXPECT_EQ(screen.rowText(3), row("next           ")) << c.what << ": console spill";
  }
}

TEST_F(WindowTest, AnExtensionOfWideBytesIsCutAsFourCharacters) {
  const std::string ete = "\xC3\xA9t\xC3\xA9";  // été
  // "a.wäv" has five characters in six bytes: four characters off leave "a", while four bytes off
  // would leave "a.".
  testing::setMenu(ctx.state, {"a.w\xC3\xA4v", ete + ".\xC3\xA9\xC3\xA9\xC3\xA9"});
  redraw(4, true);
  EXPECT_EQ(screen.rowText(2), row("a       ", "#######  "));
  EXPECT_EQ(screen.rowText(3), row(ete + "       "));
  EXPECT_EQ(platform.consoleOutput, std::vector<std::string>{"  a"});
}

TEST_F(WindowTest, WideNamesAreCutByCellsNeverInsideACharacter) {
  const std::string day = "\u65e5";  // 日, two cells
  const struct {
    const char* what;
    std::string name;
    std::string shown;  // columns 10 to 80
    std::string spoken;
  } cases[] = {
      {"a short name keeps its seven blanks", "\u65e5\u672c\u8a9e",
       "\u65e5\u672c\u8a9e       ", "\u65e5\u672c\u8a9e"},
      {"one that would end in column 81 is left out", repeat(day, 36),
       repeat(day, 35) + " ", repeat(day, 35)},
      {"wide characters fill the 71 cells", "a" + repeat(day, 40),
       "a" + repeat(day, 35), "a" + repeat(day, 35)},
      {"a mark at the cut stays with its letter",
       std::string(70, 'a') + "e\u0301zz", std::string(70, 'a') + "e\u0301",
       std::string(70, 'a') + "e\u0301"},
      {"marks and emoji", "cafe\u0301 \U0001F3B5", "cafe\u0301 \U0001F3B5       ",
       "cafe\u0301 \U0001F3B5"},
  };
  // Thirty-six characters of two cells need 72, one too many, so 35 take 70 and the last cell is
  // blank; with an "a" in front, 35 fill the 71. A combining mark takes no cell, so it stays with
  // the letter in column 80 while "zz" is dropped.
  for (const auto& c : cases) {
    SetUp();
    testing::setMenu(ctx.state, {c.name + ".wav", "next.wav"});
    redraw(4, true);
    EXPECT_EQ(screen.rowText(2), row(c.shown, "#######  ")) << c.what;
    EXPECT_EQ(platform.consoleOutput, std::vector<std::string>{"  " + c.spoken})
        << c.what;
    EXPECT_EQ(screen.rowText(3), row("next       ")) << c.what;
    EXPECT_EQ(screen.rowText(1), row("")) << c.what;
  }
}

TEST_F(WindowTest, AShorterNameBlanksTheTailOfTheLongerOneBeforeIt) {
  const std::string longName(40, 'x');
  testing::setMenu(ctx.state, {longName + ".wav", "abc.wav"});
  redraw(4, true);  // the long name on row 2 highlighted, "abc" on row 3
  // The long name and its seven blanks are 47 cells, and a shorter entry on the same row is
  // blanked up to that width: "Replay" with 41 blanks, "abc" with 44. The '#' beyond stay.
  redraw(3, true);  // now row 3 shows it and row 2 "Replay  "

  EXPECT_EQ(screen.rowText(3), row(longName + "       "));
  EXPECT_EQ(screen.rowText(2), row("Replay" + std::string(41, ' '), "#######  "));
  redraw(5, false);
  EXPECT_EQ(screen.rowText(2), row("abc" + std::string(44, ' '), "#######  "));
  EXPECT_EQ(screen.rowText(3), row(std::string(47, ' ')));
}

TEST_F(WindowTest, TextOfOthersOnARowIsKept) {
  // Row 2 after the search prompt's erase: another writer's text at columns
  // 20 to 29, blanks to 39, the tail of the long name beyond.
  const std::string longName(40, 'x');
  testing::setMenu(ctx.state, {longName + ".wav", "abc.wav"});
  redraw(4, false);
  screen.placeCursor(2, 20);
  screen.writeScreen(std::string(10, '*') + std::string(10, ' '));

  // The ten '*' stay behind the 10 cells of "abc", and 27 blanks reach column 56, where the long
  // name's own blanks ended: 10 + 10 + 27 = 47. The second round shows that a repeated redraw
  // keeps the foreign text too.
  for (int again = 0; again < 2; ++again) {
    redraw(5, false);
    EXPECT_EQ(screen.rowText(2),
              row("abc       " + std::string(10, '*') + std::string(27, ' '),
                  "#######  "))
        << again;
  }
}

TEST_F(WindowTest, AClearForgetsWhatTheWindowDrew) {
  const std::string longName(40, 'x');
  testing::setMenu(ctx.state, {longName + ".wav", "abc.wav"});
  redraw(4, false);
  screen.clear();
  // Text that happens to look like the name's tail.
  screen.placeCursor(2, 20);
  screen.writeScreen(std::string(30, 'x'));

  // Columns 20 to 49 held the name's x's before the clear, so a window that still remembered them
  // would blank these. The 41 cells compared are the ten of "abc", the 30 kept x's and one blank.
  redraw(5, false);
  EXPECT_EQ(screen.rowText(2).substr(9, 41), "abc       " + std::string(30, 'x') + " ");
}

}  // namespace
}  // namespace soundmenu
