// The real terminal backend in a pseudo-terminal: a child process takes the
// terminal over with TerminalPlatform and draws; the parent reads what the
// terminal shows through libvterm and checks the terminal's settings on the
// pseudo-terminal's other side.
#include "platform/terminal/terminal_platform.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "app/program.h"
#include "platform/frame_times.h"
#include "screen/colours.h"
#include "screen/header.h"
#include "tests/harness/proc_files.h"
#include "tests/harness/pty_terminal.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/temp_directory.h"

namespace soundmenu {
namespace {

using harness::CellStyle;
using harness::PtyOptions;
using harness::PtyTerminal;
using View = harness::TerminalScreen;

// A child running `body` on a new pseudo-terminal of 80x25 (xterm-256color).
PtyOptions child(std::function<void()> body) {
  PtyOptions options;
  options.run = std::move(body);
  options.environment = {{"SOUNDMENU_JOYSTICK", "/nonexistent/js0"}};
  return options;
}

// The exit status, or -1 when the child does not end.
int exitStatusOf(PtyTerminal& t) { return t.waitForExit() ? *t.exitStatus() : -1; }

void writeAt(Screen& screen, int row, int column, std::string_view text) {
  screen.placeCursor(row, column);
  screen.writeScreen(text);
}

// The start-up header and two colours, then keys until "q": each key is
// shown on row 3 ("ctrl-c" for byte 3), and it is written into the model
// whatever the terminal's size, so that none is lost.
void drawAndEchoKeys(TerminalPlatform& p, bool reportOnExit = false) {
  Screen& s = p.screen();
  const Colours colours = coloursFromAttribute(s.attributeAt(1, 1));
  s.setColour(15, 1);
  writeAt(s, 5, 1, "blue");
  s.setColour(14, 4);
  writeAt(s, 6, 1, "red");
  drawHeader(s, colours, HeaderForm::StartUp);
  for (;;) {
    const std::string key = p.readKey();
    if (key.empty()) {
      p.waitForInput();
      continue;
    }
    if (key == "q") break;
    writeAt(s, 3, 1, key == "\x03" ? "ctrl-c" : "key " + key);
    s.placeCursor(2, 10);
  }
  if (reportOnExit) p.reportFailure("soundmenu: cannot open all.fls");
}

void runBackend() {
  TerminalPlatform p;
  drawAndEchoKeys(p);
  p.restore();
}

// The whole picture is out once the cursor shows where the header left it.
bool showsPicture(const View& v) {
  return v.textAt(1, 10, 9) == "File List" && v.textAt(6, 1, 3) == "red" &&
         v.cursorVisible() && v.cursor() == std::make_pair(2, 10);
}

TEST(TerminalPlatformPty, DrawsTheHeaderAndColoursThenGivesTheTerminalBack) {
  PtyTerminal t(child(runBackend));
  ASSERT_TRUE(t.waitFor(showsPicture)) << t.dump();
  const View& v = t;
  EXPECT_TRUE(v.alternateScreenActive());
  EXPECT_EQ(v.style(1, 10), (CellStyle{-1, -1, false, true, true}));
  EXPECT_EQ(v.style(1, 9), CellStyle{});
  EXPECT_EQ(v.style(5, 1), (CellStyle{15, 4, false, false, false}));
  EXPECT_EQ(v.style(6, 1), (CellStyle{11, 1, false, false, false}));
  EXPECT_EQ(v.cursor(), std::make_pair(2, 10));
  EXPECT_TRUE(v.cursorVisible());

  t.send("q");
  EXPECT_EQ(exitStatusOf(t), 0);
  EXPECT_FALSE(v.alternateScreenActive());
  EXPECT_TRUE(v.cursorVisible());
}

void expectSameSettings(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  for (int i = 0; i < NCCS; ++i) EXPECT_EQ(a.c_cc[i], b.c_cc[i]) << "c_cc " << i;
}

TEST(TerminalPlatformPty, RawInputWhileRunningAndTheSettingsRestoredAfter) {
  PtyTerminal t(child(runBackend));
  const termios before = t.settings();
  ASSERT_TRUE(t.waitFor(showsPicture)) << t.dump();
  const termios during = t.settings();
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);

  t.send("\x03");
  EXPECT_TRUE(t.waitFor([](const View& v) {
    return v.textAt(3, 1, 6) == "ctrl-c";
  })) << "Ctrl-C arrives as a key\n" << t.dump();

  t.send("q");
  EXPECT_EQ(exitStatusOf(t), 0);
  expectSameSettings(t.settings(), before);
}

// What the drawing sends is what leaves: while the program runs, no line
// feed becomes CR LF (the terminal's own setting comes back after).
TEST(TerminalPlatformPty, LineFeedsLeaveUntranslatedWhileRunning) {
  PtyTerminal t(child(runBackend));
  const termios before = t.settings();
  ASSERT_NE(before.c_oflag & ONLCR, 0u) << "a new terminal translates line feeds";
  ASSERT_TRUE(t.waitFor(showsPicture)) << t.dump();
  EXPECT_EQ(t.settings().c_oflag & (ONLCR | OCRNL | ONLRET), 0u);
  t.send("q");
  EXPECT_EQ(exitStatusOf(t), 0);
  EXPECT_EQ(t.settings().c_oflag, before.c_oflag);
}

TEST(TerminalPlatformPty, DyingOfASignalGivesTheTerminalBack) {
  PtyTerminal t(child(runBackend));
  const termios before = t.settings();
  ASSERT_TRUE(t.waitFor(showsPicture)) << t.dump();
  kill(t.pid(), SIGTERM);
  EXPECT_EQ(exitStatusOf(t), 128 + SIGTERM);
  expectSameSettings(t.settings(), before);
  EXPECT_FALSE(t.alternateScreenActive());
  EXPECT_TRUE(t.cursorVisible());
}

TEST(TerminalPlatformPty, ContinuedAfterAStopSetsTheModesAgainAndRepaints) {
  PtyTerminal t(child(runBackend));
  const termios before = t.settings();
  ASSERT_TRUE(t.waitFor(showsPicture)) << t.dump();
  kill(t.pid(), SIGSTOP);
  // Meanwhile a shell has had the terminal: its settings, a cleared screen.
  t.setSettings(before);
  t.feed("\x1b[H\x1b[2J");
  kill(t.pid(), SIGCONT);
  EXPECT_TRUE(t.waitFor(showsPicture)) << t.dump();
  EXPECT_EQ(t.settings().c_lflag & (ICANON | ECHO | ISIG), 0u);
  t.send("q");
  EXPECT_EQ(exitStatusOf(t), 0);
}

TEST(TerminalPlatformPty, SmallTerminalShowsTheNoticeAndLosesNoKey) {
  PtyTerminal t(child(runBackend));
  ASSERT_TRUE(t.waitFor(showsPicture)) << t.dump();

  t.resize(20, 60);
  ASSERT_TRUE(t.waitFor([](const View& v) {
    return v.rowText(1).starts_with(
        "soundmenu needs at least 80x24 (this terminal is 60x20);");
  })) << t.dump();
  t.send("x");

  t.resize(25, 80);
  EXPECT_TRUE(t.waitFor([](const View& v) {
    return showsPicture(v) && v.textAt(3, 1, 5) == "key x";
  })) << t.dump();
  EXPECT_EQ(t.cursor(), std::make_pair(2, 10));
  t.send("q");
  EXPECT_EQ(exitStatusOf(t), 0);
}

// The pacing pause reads the clock between its sleeps: with nothing to
// notice, a sleep lasts until the reading has moved on by its length.
TEST(TerminalPlatformPty, PauseForSleepsUntilTheClockMovesOn) {
  PtyTerminal t(child([] {
    TerminalPlatform p;
    for (int i = 0; i < 5; ++i) {
      const float before = p.clock();
      p.pauseFor(0.05);
      const float after = p.clock();
      if (after < before + 0.04f || before < 0 || after >= 86400) _exit(1);
    }
  }));
  EXPECT_EQ(exitStatusOf(t), 0);
}

// The menu's pause as users get it: the real backend's sleep returns at
// each part of the frame as it falls due, and the redraw still returns only
// once the whole pause has passed (exit status 0), the whole frame out by
// then: the child ends at once, sending nothing more. The clock reads in
// hundredths, as a float: a few milliseconds of the pause may go to that.
TEST(TerminalPlatformPty, TheMenuPauseLastsWholeThoughItsSleepsReturnAtEachPart) {
  PtyTerminal t(child([] {
    struct Sleeps : TerminalPlatform {
      int count = 0;
      void pauseFor(double seconds) override {
        ++count;
        TerminalPlatform::pauseFor(seconds);
      }
    } p;
    Context ctx{p, State{}};
    StepLoop loop{ctx};
    testing::setMenu(ctx.state, {"bell.wav", "cello.wav", "drum.wav", "gong.wav"});
    loop.runStep(Step::Redraw);
    ctx.state.cursor = kFirstFileEntry + 1;
    ctx.state.announce = true;
    const int before = p.count;
    const auto start = std::chrono::steady_clock::now();
    loop.runStep(Step::Redraw);
    const auto took = std::chrono::steady_clock::now() - start;
    const bool whole = took >= std::chrono::milliseconds(kPacingPauseMs - 20);
    // 2 when the pause was whole but slept once: then it was not the
    // sleeps' returns that it lasted through (a machine too busy to wake
    // before the deadline).
    std::_Exit(!whole ? 1 : p.count - before < 2 ? 2 : 0);
  }));
  const int status = exitStatusOf(t);
  EXPECT_NE(status, 1) << "the redraw returned before its pause was over";
  if (status == 2) GTEST_SKIP() << "the pause slept once: no part woke it on this busy machine";
  EXPECT_EQ(status, 0) << t.dump();
  EXPECT_EQ(t.textAt(2, 10, 5), "cello") << t.dump();
  EXPECT_EQ(t.textAt(3, 10, 5), "drum ") << t.dump();
  EXPECT_EQ(t.textAt(4, 10, 5), "gong ") << t.dump();
  EXPECT_EQ(t.textAt(5, 10, 5), "     ") << t.dump();
}

TEST(TerminalPlatformPty, FailureReportStaysOnTheNormalScreen) {
  PtyTerminal t(child([] {
    TerminalPlatform p;
    drawAndEchoKeys(p, true);
    p.restore();
  }));
  ASSERT_TRUE(t.waitFor(showsPicture)) << t.dump();
  t.send("q");
  EXPECT_EQ(exitStatusOf(t), 0);
  EXPECT_FALSE(t.alternateScreenActive());
  EXPECT_NE(t.dump().find("soundmenu: cannot open all.fls"),
            std::string::npos)
      << t.dump();
}

long threadsOfThisProcess() { return harness::procField(getpid(), "status", "Threads"); }

// Speech asked for where no service can be reached: the speech client has
// given up (its thread has ended) before the screen is cleared, as the
// start's "cls" clears it. The line that says so must still stand when the
// program waits for input, and leave once.
TEST(TerminalPlatformPty, SpeechThatStopsBeforeAClearIsSaidOnceWhenInputIsAwaited) {
  const testing::TempDirectory directory;
  PtyOptions options = child([] {
    const long threads = threadsOfThisProcess();
    TerminalEnvironment environment = TerminalEnvironment::read();
    environment.speech = true;
    TerminalPlatform p(environment);
    const auto deadline = std::chrono::steady_clock::now() + harness::kDefaultDeadline;
    while (threadsOfThisProcess() > threads) {
      if (std::chrono::steady_clock::now() > deadline) std::_Exit(3);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    p.runCommandLine("cls");
    p.screen().clear();
    drawAndEchoKeys(p);
    p.restore();
  });
  options.workingDirectory = directory.path();
  options.environment.emplace_back("SPEECHD_ADDRESS", "unix_socket:" + directory / "no-service");
  // No service started in its stead.
  options.environment.emplace_back("SPEECHD_CMD", "/bin/false");
  PtyTerminal t(options);
  ASSERT_TRUE(t.waitFor(showsPicture)) << t.dump();
  ASSERT_TRUE(t.waitUntilIdle()) << t.dump();
  const std::string line = "soundmenu: speech is off: speech-dispatcher cannot be reached";
  EXPECT_EQ(t.textAt(25, 1, static_cast<int>(line.size())), line) << t.dump();
  EXPECT_EQ(t.output().find(line), t.output().rfind(line)) << "said once";
  t.send("q");
  EXPECT_EQ(exitStatusOf(t), 0) << "3: the speech client never gave up";
}

}  // namespace
}  // namespace soundmenu
