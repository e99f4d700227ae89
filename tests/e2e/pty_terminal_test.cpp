// The harness itself, against /bin/sh printing escape sequences: if these
// fail, the end-to-end tests of the program cannot be trusted.
#include "tests/harness/pty_terminal.h"

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace soundmenu::e2e {
namespace {

using harness::PtyOptions;
using harness::PtyTerminal;

// Only argv is set, so size, terminal type and directory keep their defaults unless a test changes
// the returned options. The script must keep the shell alive, usually with a closing read, if the
// test needs it running.
PtyOptions shell(std::string script) {
  PtyOptions options;
  options.argv = {"/bin/sh", "-c", std::move(script)};
  return options;
}

TEST(PtyTerminal, ShowsTextColoursAndAttributes) {
  // The doubled backslashes leave \033 for the shell's printf to turn into ESC. Codes 1;31 mean
  // bold and red, 5;7;42 blink, reverse and a green background, and 0 resets them all.
  PtyTerminal t(shell(
      "printf '\\033[1;31mred\\033[0m \\033[5;7;42mbr\\033[0m plain'; read x"));
  ASSERT_TRUE(t.waitForText(1, "plain")) << t.dump();

  // The words take 3 + 1 + 2 + 1 + 5 = 12 cells: red starts at column 1, br at 5 and plain at 8,
  // which are the columns probed below.
  EXPECT_EQ(t.rowText(1).substr(0, 12), "red br plain");
  EXPECT_EQ(t.rowText(1).size(), 80u);
  EXPECT_EQ(t.textAt(1, 5, 2), "br");

  EXPECT_EQ(t.cell(1, 1), 'r');
  EXPECT_EQ(t.style(1, 1).foreground, 1);
  EXPECT_TRUE(t.style(1, 1).bold);
  EXPECT_FALSE(t.style(1, 1).blink);

  EXPECT_TRUE(t.style(1, 5).blink);
  EXPECT_TRUE(t.style(1, 5).reverse);
  EXPECT_EQ(t.style(1, 5).background, 2);

  EXPECT_EQ(t.style(1, 8).foreground, -1);  // default colour
  EXPECT_FALSE(t.style(1, 8).bold);
  EXPECT_EQ(t.cell(2, 1), ' ');
}

TEST(PtyTerminal, FollowsTheCursorAndItsVisibility) {
  PtyTerminal t(shell(
      "printf '\\033[5;10H\\033[?25l'; read x; printf '\\033[?25h\\033[H'; read y"));
  // The move to row 5, column 10 is written before the hiding, so a hidden cursor means the move
  // has already been applied.
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return !s.cursorVisible(); }));
  EXPECT_EQ(t.cursor(), std::make_pair(5, 10));

  t.send("\r");
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return s.cursorVisible(); }));
  EXPECT_EQ(t.cursor(), std::make_pair(1, 1));
}

TEST(PtyTerminal, KeepsTheOutputSoThatARewriteOfTheSameTextIsSeen) {
  // Echo goes off before the first word is printed. An echoed Enter would move the cursor down a
  // row, and the rewrite would then land there instead of over the first word.
  PtyTerminal t(shell("stty -echo; printf same; read x; printf '\\rsame'; read y"));
  ASSERT_TRUE(t.waitForText(1, "same")) << t.dump();
  // Both waits search from here on. The first must fail because the old word lies before the mark;
  // the second can succeed only through the rewrite.
  const std::size_t mark = t.output().size();
  EXPECT_FALSE(t.waitForOutput("same", mark, std::chrono::milliseconds(200)));
  t.send("\r");
  EXPECT_TRUE(t.waitForOutput("same", mark)) << t.output();
  EXPECT_EQ(t.rowText(1).substr(0, 5), "same ") << "the picture is as it was";
}

TEST(PtyTerminal, TellsTheExitStatusAndWhetherTheAlternateScreenWasLeft) {
  // Mode 1049 enters the alternate screen with h and leaves it with l. Having used it stays true
  // after leaving, hence true and false in the third case. The last shell kills itself with signal
  // 9, reported as 137.
  const struct {
    const char* script;
    int status;
    bool altUsed;
    bool altActive;
  } cases[] = {
      {"exit 3", 3, false, false},
      {"printf '\\033[?1049h'; exit 0", 0, true, true},  // left it in use
      {"printf '\\033[?1049h\\033[?1049l'", 0, true, false},
      {"kill -9 $$", 128 + 9, false, false},
  };
  for (const auto& c : cases) {
    PtyTerminal t(shell(c.script));
    // This also reads the remaining output, so both screen flags are final when compared.
    ASSERT_TRUE(t.waitForExit()) << c.script;
    EXPECT_EQ(t.exitStatus(), c.status) << c.script;
    EXPECT_EQ(t.alternateScreenWasUsed(), c.altUsed) << c.script;
    EXPECT_EQ(t.alternateScreenActive(), c.altActive) << c.script;
  }
}

TEST(PtyTerminal, AProgramThatCannotStartExitsWith127) {
  PtyOptions options;
  options.argv = {"/nonexistent/program"};
  // Construction succeeds even though the path does not exist; the failure shows only in the exit
  // status.
  PtyTerminal t(options);
  ASSERT_TRUE(t.waitForExit());
  EXPECT_EQ(t.exitStatus(), 127);
}

TEST(PtyTerminal, SendsTypedTextAndTheTerminalsKeySequences) {
  // The first read takes a whole line with echo off, so only the bracketed copy appears. Raw mode
  // then hands over bytes without waiting for Enter. The five that dd takes are three for Up (ESC
  // [ A) and two for the character (octal 303 251); od prints once dd ends.
  PtyTerminal t(shell(
      "stty -echo; echo ready; read line; printf '[%s]\\n' \"$line\";"
      " stty raw; echo raw; dd bs=1 count=5 2>/dev/null | LC_ALL=C od -An -c"));
  ASSERT_TRUE(t.waitForText(1, "ready")) << t.dump();  // echo is off now
  t.send("hello\r");
  ASSERT_TRUE(t.waitForText(2, "[hello]")) << t.dump();
  // Seeing this word proves raw mode is on before the keys are sent.
  ASSERT_TRUE(t.waitForText(3, "raw")) << t.dump();
  t.pressKey(VTERM_KEY_UP);
  t.typeCharacter(U'\u00e9');  // as UTF-8
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return s.dump().find("033   [   A 303 251") != std::string::npos;
  })) << t.dump();
  ASSERT_TRUE(t.waitForExit());
}

TEST(PtyTerminal, ResizeReachesTheProgramAndThePicture) {
  PtyTerminal t(shell("stty size; read x; stty size; read y"));
  ASSERT_TRUE(t.waitForText(1, "25 80")) << t.dump();
  t.resize(30, 100);
  // The emulator's size changes within resize(), so these checks need no wait. The program reports
  // its own view only after the key lets the second stty run.
  EXPECT_EQ(t.rows(), 30);
  EXPECT_EQ(t.rowText(1).size(), 100u);
  t.send("\r");
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return s.dump().find("30 100") != std::string::npos;
  })) << t.dump();
}

TEST(PtyTerminal, StartsInTheGivenDirectoryWithTheGivenEnvironment) {
  const testing::TempDirectory dir;
  PtyOptions options = shell("printf '%s|%s|%s' \"$(pwd -P)\" \"$TERM\" \"$EXTRA\"");
  options.workingDirectory = dir.path();
  options.term = "vt100";
  options.environment = {{"EXTRA", "hello"}};
  PtyTerminal t(options);
  ASSERT_TRUE(t.waitForExit());
  // dump() puts a newline between rows, so the match needs the whole text on one row: with 80
  // columns, the path may take 68 beside the 12 of the suffix.
  EXPECT_NE(t.dump().find(dir.path() + "|vt100|hello"), std::string::npos)
      << t.dump();
}

TEST(PtyTerminal, TellsWhetherTheProgramIsAsleep) {
  // The loop uses only shell built-ins and never blocks, so once the word is out the shell stays
  // runnable.
  PtyTerminal busy(shell("printf go; while :; do :; done"));
  ASSERT_TRUE(busy.waitForText(1, "go")) << busy.dump();
  EXPECT_FALSE(busy.asleep());

  PtyTerminal waiting(shell("read x"));
  EXPECT_TRUE(waiting.waitUntilAsleep());
  waiting.send("\r");
  ASSERT_TRUE(waiting.waitForExit());
  EXPECT_FALSE(waiting.asleep());
}

TEST(PtyTerminal, TellsAProgramWaitingWithoutATimeOutFromOneThatWakesOften) {
  // Each round wakes the shell when its short-lived child ends, well within the 100 ms of quiet
  // asked for, so the wait runs to its one-second deadline.
  PtyTerminal waking(shell("printf go; while :; do sleep 0.01; done"));
  ASSERT_TRUE(waking.waitForText(1, "go")) << waking.dump();
  EXPECT_FALSE(waking.waitUntilIdle(std::chrono::milliseconds(100), std::chrono::milliseconds(1000)));

  PtyTerminal waiting(shell("read x"));
  EXPECT_TRUE(waiting.waitUntilIdle());
}

TEST(PtyTerminal, TellsHowManyBytesTheProgramHasRead) {
  // Using exec keeps the same process id alive after the line is read, so the count can still be
  // taken.
  PtyTerminal t(shell("stty -echo; echo ready; read x; exec sleep 30"));
  ASSERT_TRUE(t.waitForText(1, "ready")) << t.dump();
  ASSERT_TRUE(t.waitUntilAsleep());
  const long before = t.bytesRead();
  ASSERT_GE(before, 0);
  t.send("abc\n");
  // The line is four bytes with its newline. At least is enough, as starting sleep may read files
  // too.
  EXPECT_TRUE(t.waitFor([before](const PtyTerminal& s) { return s.bytesRead() >= before + 4; }));
}

TEST(PtyTerminal, AWaitGivesUpAtItsDeadline) {
  // The shell stays alive and silent, so the failed wait comes from the deadline and not from the
  // program's end.
  PtyTerminal t(shell("printf ready; sleep 30"));
  ASSERT_TRUE(t.waitForText(1, "ready"));
  EXPECT_FALSE(t.waitForText(1, "never", std::chrono::milliseconds(200)));
  EXPECT_TRUE(t.running());
}

}  // namespace
}  // namespace soundmenu::e2e
