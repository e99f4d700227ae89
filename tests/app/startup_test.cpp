// Start-up order, the file list decision, the recovery points and the two
// ways out, on the virtual platform.
#include <gtest/gtest.h>

#include "app/program.h"
#include "app/startup.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/support/run_until_idle.h"

namespace soundmenu {
namespace {

using testing::runUntilIdle;

// Runs one step the way the program loop does, failures routed.
Step runRouted(Context& ctx, Step step) {
  // The routing in the catch stands in for the program loop: a step that throws OperationFailed
  // still yields a next step, so a test can compare one Step value whether the step returned or
  // failed.
  try {
    // A fresh StepLoop is built per call, so nothing a loop keeps between steps carries over. The
    // WholeRun tests hold one loop for that reason.
    return StepLoop(ctx).runStep(step);
  } catch (const OperationFailed& failure) {
    return routeFailure(ctx, failure);
  }
}

TEST(CommandLineText, SkipsLeadingBlanksOnlyAndUpperCases) {
  // `tail` is a C string, so the last row ends at its embedded NUL and only "a" counts.
  const struct {
    const char* tail;
    const char* text;
  } cases[] = {
      {"", ""},
      {"     ", ""},
      {"/n", "/N"},
      {"  /N", "/N"},
      {"x", "X"},
      {"\t", "\t"},  // a tab is not skipped: it asks for the rebuild
      {" /n\r ignored", "/N"},
      {"a\0b", "A"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(commandLineText(c.tail), c.text) << '"' << c.tail << '"';
}

// `armedAfter` tells apart the two ways to Rebuild. None is what routeFailure leaves once it has
// used the FileList point, as happens without the list; FileList still armed means the step itself
// chose to rebuild because of the command line.
struct FileListDecision {
  bool fileListExists;
  const char* commandLine;
  Step next;
  RecoveryPoint armedAfter;
};

TEST(SecondStage, DecidesBetweenLoadAndRebuild) {
  const FileListDecision cases[] = {
      {false, "", Step::Rebuild, RecoveryPoint::None},
      {false, "/N", Step::Rebuild, RecoveryPoint::None},
      {true, "", Step::Load, RecoveryPoint::FileList},
      {true, "/N", Step::Rebuild, RecoveryPoint::FileList},
      {true, "\t", Step::Rebuild, RecoveryPoint::FileList},
  };
  for (const auto& c : cases) {
    VirtualPlatform p;
    if (c.fileListExists) p.files["all.fls"] = "SONG.WAV\r\n";
    Context ctx{p, State{}};
    ctx.state.commandLine = c.commandLine;
    // A leftover point from the stage before. If SecondStage did not replace it, a missing list
    // would lead to PlayerSetup instead of Rebuild.
    ctx.state.armed = RecoveryPoint::PlayerChoice;
    EXPECT_EQ(runRouted(ctx, Step::SecondStage), c.next)
        << c.fileListExists << " '" << c.commandLine << "'";
    EXPECT_EQ(ctx.state.armed, c.armedAfter);
    EXPECT_TRUE(ctx.state.announce);
  }
}

TEST(SecondStage, DrawsTheStartUpHeader) {
  VirtualPlatform p;
  p.files["all.fls"] = "";
  Context ctx{p, State{}};
  // 31 is 1 * 16 + 15: foreground 15 on background 1.
  ctx.state.colours = coloursFromAttribute(31);
  runRouted(ctx, Step::SecondStage);
  // Index 9 of the row text is column 10, since columns count from 1.
  EXPECT_EQ(p.screen().rowText(1).substr(9, 9), "File List");
  // The header is in the highlight, the normal foreground plus 16: 15 + 16 = 31 blinks, which
  // attributeFor turns into 16 + 15 + 128 = 159.
  EXPECT_EQ(p.screen().cell(1, 10).attr, 31 + 128);
  EXPECT_EQ(p.screen().hardwareCursor(), (Position{2, 10}));
  EXPECT_TRUE(p.screen().cursorVisible());
  // Stops the test here when nothing was written, because back() on an empty container is
  // undefined.
  ASSERT_FALSE(p.consoleOutput.empty());
  EXPECT_EQ(p.consoleOutput.back(), "File List\r\n");
}

TEST(StartUp, RunsClsCapturesColoursAndOpensTheConsoleFirst) {
  VirtualPlatform p;
  p.clsAttribute = 0x1F;  // white on blue, as the prompt left it
  p.files["tarnevol.cfg"] = "play\r\n";
  Context ctx{p, State{}};
  EXPECT_EQ(runRouted(ctx, Step::StartUp), Step::SecondStage);
  ASSERT_FALSE(p.commandLines.empty());
  EXPECT_EQ(p.commandLines.front(), "cls");
  // 0x1F is 31: 31 mod 16 gives foreground 15, 31 / 16 gives background 1, and the blinking
  // highlight is 15 + 16 = 31.
  EXPECT_EQ(ctx.state.colours.normalForeground, 15);
  EXPECT_EQ(ctx.state.colours.background, 1);
  EXPECT_EQ(ctx.state.colours.highlightForeground, 31);
  // The last cell of the screen, so the attribute has reached the far corner and not just the
  // first rows.
  EXPECT_EQ(p.screen().attributeAt(25, 80), 0x1F);
  EXPECT_TRUE(p.consoleOpen);
  EXPECT_EQ(ctx.state.playerCommand, "play");
  EXPECT_EQ(ctx.state.armed, RecoveryPoint::PlayerChoice);
  EXPECT_FALSE(p.screen().cursorVisible());
}

TEST(StartUp, FailureBeforeAnyRecoveryPointEndsWith255AndAReport) {
  VirtualPlatform p;
  p.interpreterFails = true;  // "cls" cannot run
  // A default State has no recovery point armed, so routeFailure has nowhere to continue and ends
  // the run.
  Context ctx{p, State{}};
  EXPECT_EQ(runRouted(ctx, Step::StartUp), Step::Ended);
  EXPECT_EQ(ctx.state.exitStatus, 255);
  ASSERT_EQ(p.reports.size(), 1u);
  EXPECT_NE(p.reports[0].find("command interpreter"), std::string::npos);
}

TEST(StartUp, ConsoleThatCannotBeOpenedEndsTheProgram) {
  VirtualPlatform p;
  p.consoleFails = true;
  Context ctx{p, State{}};
  EXPECT_EQ(runRouted(ctx, Step::StartUp), Step::Ended);
  EXPECT_EQ(ctx.state.exitStatus, 255);
}

TEST(RecoveryPoints, EachContinuesWhereItSays) {
  const struct {
    RecoveryPoint armed;
    Step next;
    RecoveryPoint armedAfter;
    bool clears;
  } cases[] = {
      {RecoveryPoint::PlayerChoice, Step::PlayerSetup, RecoveryPoint::None, false},
      // Its own use does not disarm it.
      {RecoveryPoint::InformationText, Step::SecondStage,
       RecoveryPoint::InformationText, true},
      {RecoveryPoint::FileList, Step::Rebuild, RecoveryPoint::None, false},
  };
  for (const auto& c : cases) {
    VirtualPlatform p;
    // Text starting at column 5 lies at index 4 of the row, which is where the check below looks
    // for it.
    p.screen().placeCursor(5, 5);
    p.screen().writeScreen("shown");
    Context ctx{p, State{}};
    ctx.state.armed = c.armed;
    EXPECT_EQ(routeFailure(ctx, OperationFailed("x")), c.next);
    EXPECT_EQ(ctx.state.armed, c.armedAfter);
    // One comparison covers both outcomes: the text must be gone when `clears` is true and still
    // there when it is false.
    EXPECT_EQ(p.screen().rowText(5).substr(4, 5) == "shown", !c.clears);
    EXPECT_TRUE(p.reports.empty()) << "a recovery point takes failures silently";
  }
}

TEST(RecoveryPoints, FailureWithNoneArmedKeepsTheChosenLinesAndTheScreen) {
  VirtualPlatform p;
  p.interactive = true;
  p.pushKey("x");  // the key the report waits for
  Context ctx{p, State{}};
  // The batch file is still open when the failure comes, so the contents checked below show that
  // lines already written survive it.
  ctx.state.batch = p.openWrite("kelotemp.bat");
  ctx.state.batch->writeLine("@echo off");
  ctx.state.batch->writeLine("play song.wav > nul");
  p.screen().placeCursor(3, 10);
  p.screen().writeScreen("menu row");
  EXPECT_EQ(routeFailure(ctx, OperationFailed("cannot create kelotemp.bat")),
            Step::Ended);
  EXPECT_EQ(ctx.state.exitStatus, 255);
  EXPECT_EQ(p.files["kelotemp.bat"], "@echo off\r\nplay song.wav > nul\r\n");
  EXPECT_EQ(p.screen().rowText(3).substr(9, 8), "menu row");
  // The queue held a single key, so an empty read means that the report has taken it.
  EXPECT_EQ(p.readKey(), "") << "the report waited for the key";
  EXPECT_EQ(p.consoleOutput.back(), "Press any key") << "and asked for it";
}

TEST(ExitAction, ClearsClosesTheBatchFileUnrunAndEndsWith0) {
  VirtualPlatform p;
  Context ctx{p, State{}};
  ctx.state.colours = coloursFromAttribute(0x1F);
  p.screen().setColour(15, 1);
  p.screen().placeCursor(7, 7);
  p.screen().writeScreen("old");
  ctx.state.batch = p.openWrite("kelotemp.bat");
  ctx.state.batch->writeLine("@echo off");
  // Set by hand, as StartUp, which opens the console, is not run here.
  p.consoleOpen = true;
  // Called without routeFailure, so an OperationFailed thrown by the exit step fails the test
  // instead of becoming Ended with status 255.
  EXPECT_EQ(StepLoop(ctx).runStep(Step::Exit), Step::Ended);
  EXPECT_EQ(ctx.state.exitStatus, 0);
  // dump() drops trailing blanks and joins 25 rows, so a blank screen is exactly 24 line ends.
  EXPECT_EQ(p.screen().dump(), std::string(24, '\n'));
  EXPECT_EQ(p.screen().attributeAt(12, 40), 0x1F);
  EXPECT_EQ(p.screen().hardwareCursor(), (Position{1, 1}));
  EXPECT_FALSE(ctx.state.batch);
  EXPECT_FALSE(p.consoleOpen);
  EXPECT_EQ(p.files["kelotemp.bat"], "@echo off\r\n");
  EXPECT_EQ(p.commandLines.size(), 0u) << "the batch file is not run";
}

TEST(WholeRun, StartsIntoTheMenuAndExitsWith0) {
  VirtualPlatform p;
  p.files["tarnevol.cfg"] = "play\r\n";
  p.files["all.fls"] = "SONG.WAV\r\n";
  p.pushKey("\r");  // Enter on entry 1: Exit
  Context ctx{p, State{}};
  StepLoop loop{ctx};
  // True when the run has ended; the next test expects false, with its keys used up and the menu
  // still waiting.
  EXPECT_TRUE(runUntilIdle(loop, Step::StartUp));
  EXPECT_EQ(ctx.state.exitStatus, 0);
}

// The loop keeps what the window drew from one redraw to the next, past the
// steps between them: the short name that follows the long one on its row
// blanks the long one's tail (the seven blanks after a name would hide the
// loss of a shorter difference).
TEST(WholeRun, AShorterNameBlanksTheLongerOnesTailKeyAfterKey) {
  VirtualPlatform p;
  p.files["tarnevol.cfg"] = "play\r\n";
  // The long name shows 17 characters without its extension. "ab" and seven blanks cover only 9 of
  // them, so 8 would remain if the tail were not blanked.
  p.files["all.fls"] = "LONGER-THAN-SEVEN.WAV\r\nAB.WAV\r\n";
  p.pushKey(" ");  // the next entry: "ab" comes up to the long name's row
  Context ctx{p, State{}};
  StepLoop loop{ctx};
  EXPECT_FALSE(runUntilIdle(loop, Step::StartUp));
  ASSERT_EQ(ctx.state.cursor, kPlayEntry);
  // 24 columns from column 10: the 2 of "ab" and 22 blanks, well past the end of the long name.
  EXPECT_EQ(p.screen().rowText(5).substr(9, 24), "ab" + std::string(22, ' '));
}

}  // namespace
}  // namespace soundmenu
