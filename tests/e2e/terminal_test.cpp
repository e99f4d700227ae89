// The terminal around the menu: a window made too small and large again,
// terminal types with and without colours and a second screen, and keys
// whose timing tells Esc from the start of an Alt combination.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"

namespace soundmenu::e2e {
namespace {

void writeSounds(const Sandbox& box) {
  box.addFiles({"bell.wav", "Café.wav", "cello.wav", "zebra.wav"});
  box.write("tarnevol.cfg", "play\r\n");
}

bool blank(const PtyTerminal& t) {
  for (int row = 1; row <= t.rows(); ++row)
    if (t.rowText(row) != std::string(static_cast<std::size_t>(t.columns()), ' ')) return false;
  return true;
}

TEST(Terminal, ATooSmallWindowShowsANoticeAndTheMenuComesBackWithTheKeysTyped) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  writeSounds(box);
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));

  t.resize(20, 60);
  const std::string notice = "soundmenu needs at least 80x24 (this terminal is 60x20);";
  const std::string leaves = "Ctrl-C leaves";
  const auto onlyTheNotice = [&](const PtyTerminal& s) {
    if (s.textAt(1, 1, 60) != notice + std::string(60 - notice.size(), ' ')) return false;
    if (s.textAt(2, 1, 60) != leaves + std::string(60 - leaves.size(), ' ')) return false;
    for (int row = 3; row <= 20; ++row)
      if (s.rowText(row) != std::string(60, ' ')) return false;
    return true;
  };
  ASSERT_TRUE(t.waitFor(onlyTheNotice)) << t.dump();

  // A key typed meanwhile is acted on, though the menu stays hidden: once
  // the program has read it and drawn its frame, the notice still stands.
  const long before = t.bytesRead();
  t.send("z");
  ASSERT_TRUE(t.waitFor([before](const PtyTerminal& s) { return s.bytesRead() > before; }));
  ASSERT_TRUE(t.waitUntilIdle()) << t.dump();
  EXPECT_TRUE(onlyTheNotice(t)) << t.dump();

  t.resize(25, 80);
  ASSERT_TRUE(settlesOn(t, "zebra"));
  EXPECT_TRUE(showsHeader(t)) << t.dump();
  EXPECT_EQ(t.rowText(1), fullRow("         File List")) << "the notice is gone";
  EXPECT_EQ(t.textAt(3, 10, 8), "        ") << "zebra is the last file";
  ASSERT_TRUE(exitsFromTheTop(t));
}

// Most terminal emulators open at 80x24: the menu works there, its last
// entry left out, the bottom row's texts on row 24; keys move as on 25 rows.
TEST(Terminal, EightyByTwentyFourShowsTheMenuWithTheBottomRowOnRow24) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  for (char c = 'a'; c <= 'z'; ++c) box.addFiles({std::string(1, c) + "song.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play", "echo 'no default audio device configured' >&2; exit 1");
  PtyOptions options = box.program();
  options.rows = 24;
  PtyTerminal t(options);
  ASSERT_TRUE(settlesOn(t, kExit));
  // Rows 2 to 23: Exit, Play, Replay and the names up to "ssong".
  const auto showsFrom = [](const PtyTerminal& s, int first) {
    static const std::vector<std::string> entries = [] {
      std::vector<std::string> e = {"Exit", "Play", "Replay"};
      for (char c = 'a'; c <= 'z'; ++c) e.push_back(std::string(1, c) + "song");
      for (int i = 0; i < 23; ++i) e.push_back("");
      return e;
    }();
    for (int row = 2; row <= 23; ++row)
      if (s.rowText(row) != fullRow("         " + entries[static_cast<std::size_t>(first + row - 2)]))
        return false;
    return true;
  };
  EXPECT_EQ(t.rowText(1), fullRow("         File List"));
  EXPECT_TRUE(showsFrom(t, 0)) << t.dump();
  EXPECT_EQ(t.rowText(24), fullRow("")) << t.dump();

  // A page is still 22 entries; a line, one; the end, the last name.
  t.send(keys::kPageDown);
  ASSERT_TRUE(settlesOn(t, "tsong"));
  EXPECT_TRUE(showsFrom(t, 22)) << t.dump();
  t.send(keys::kDown);
  ASSERT_TRUE(settlesOn(t, "usong", Mark::Quiet));
  EXPECT_TRUE(showsFrom(t, 23)) << t.dump();
  t.send(keys::kEnd);
  ASSERT_TRUE(settlesOn(t, "zsong"));
  EXPECT_TRUE(showsFrom(t, 28)) << t.dump();

  // The bottom row's text after a failing player stands on row 24.
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay));
  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return s.rowText(24) == fullRow("play: no default audio device configured");
  })) << t.dump();
  ASSERT_TRUE(settlesOn(t, kExit));
  EXPECT_TRUE(showsFrom(t, 0)) << t.dump();
  ASSERT_TRUE(exitsFromTheTop(t));
}

// Below 24 rows the notice names Ctrl-C, and Ctrl-C ends the program.
TEST(Terminal, CtrlCLeavesATerminalTooSmallForTheMenu) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  writeSounds(box);
  PtyOptions options = box.program();
  options.rows = 23;
  PtyTerminal t(options);
  ASSERT_TRUE(t.waitForText(1, "soundmenu needs at least 80x24 (this terminal is 80x23); Ctrl-C leaves"))
      << t.dump();
  t.send("\x03");
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
  EXPECT_FALSE(t.alternateScreenActive());
}

TEST(Terminal, WorksTheSameOnTerminalsWithAndWithoutColoursOrASecondScreen) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const struct {
    const char* term;
    bool secondScreen;
  } cases[] = {
      {"xterm-256color", true},
      {"vt100", false},  // no colours, no second screen, no hidden cursor, padding
      {"no-such-terminal", true},  // unknown: ANSI sequences
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    Sandbox box;
    writeSounds(box);
    PtyOptions options = box.program({}, c.term);
    options.environment.push_back({"LANG", "C.UTF-8"});
    PtyTerminal t(options);
    ASSERT_TRUE(settlesOn(t, kExit));
    // The program's colours are the terminal's own, the highlight those
    // reversed (and blinking).
    for (int column = 8; column <= 20; ++column) {
      EXPECT_EQ(t.style(2, column).foreground, -1) << "column " << column;
      EXPECT_EQ(t.style(2, column).background, -1) << "column " << column;
    }
    EXPECT_TRUE(showsHeader(t));
    EXPECT_EQ(t.textAt(5, 10, 5), "bell ");
    // Only A to Z are lower-cased; the rest shows as it is, one cell each.
    EXPECT_EQ(t.textAt(6, 10, 5), "café ");

    t.pressKey(VTERM_KEY_DOWN);
    ASSERT_TRUE(settlesOn(t, kPlay, Mark::Quiet));
    t.send(" ");
    ASSERT_TRUE(settlesOn(t, kReplay));
    t.pressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
    ASSERT_TRUE(t.waitForText(25, "Press any key to continue")) << t.dump();
    t.pressKey(VTERM_KEY_END);
    ASSERT_TRUE(settlesOn(t, kReplay)) << "the key that ends the help does nothing more";
    EXPECT_EQ(t.dump().find("$<"), std::string::npos) << "no padding shows:\n" << t.dump();
    EXPECT_EQ(t.alternateScreenActive(), c.secondScreen);

    t.pressKey(VTERM_KEY_HOME);
    ASSERT_TRUE(settlesOn(t, kExit));
    t.pressKey(VTERM_KEY_ENTER);
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_EQ(t.alternateScreenWasUsed(), c.secondScreen);
    EXPECT_FALSE(t.alternateScreenActive());
    EXPECT_TRUE(blank(t)) << "the menu is gone from view:\n" << t.dump();
    EXPECT_TRUE(t.cursorVisible());
  }
}

// Long past a lone Esc's wait for more, yet (twice) inside the pause.
constexpr long kAfterEsc = 4 * kEscapeTimeoutMs;
static_assert(2 * kAfterEsc < kPacingPauseMs, "Esc and the letter must fall in one pause");

TEST(Terminal, EscThenALetterDuringThePauseIsEscThenTypeAheadNotAlt) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  writeSounds(box);
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));
  t.send("b");
  ASSERT_TRUE(settlesOn(t, "bell"));

  // The redraw for bell now pauses. Esc, and kAfterEsc after the program
  // has read it, z, both in that pause: Esc goes to the top and
  // ends the type-ahead of b, so z starts afresh. Read as Alt+Z, or as b
  // then z, nothing would move. A program that took no keys in during the
  // pause would read both at its end, together: the wait for the read of
  // Esc gives up after kAfterEsc, within the pause.
  const long before = t.bytesRead();
  ASSERT_GE(before, 0);
  t.send(keys::kEsc);
  t.waitFor([before](const PtyTerminal& s) { return s.bytesRead() > before; },
            std::chrono::milliseconds(kAfterEsc));
  t.pumpFor(std::chrono::milliseconds(kAfterEsc));
  t.send("z");
  ASSERT_TRUE(settlesOn(t, "zebra"));

  // Esc and z sent together are Alt+Z, which no name begins with: the
  // entry stays and is announced, as after any key but an arrow.
  t.pressKey(VTERM_KEY_UP);
  ASSERT_TRUE(settlesOn(t, "cello", Mark::Quiet));
  t.send("\x1bz");
  ASSERT_TRUE(settlesOn(t, "cello"));
  ASSERT_TRUE(exitsFromTheTop(t));
}

}  // namespace
}  // namespace soundmenu::e2e
