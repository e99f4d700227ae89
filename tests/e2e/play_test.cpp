// Choosing files and playing them with a stand-in player on PATH: the play
// list written to "kelotemp.bat", the names the player is given (as they
// are on disk), the menu after the player returns with what it printed
// still showing around it, Replay, and Exit giving the terminal back.
#include <signal.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"

namespace soundmenu::e2e {
namespace {

constexpr const char* kSaid = "stand-in player, playing now: ";

// `line` as printed from column 1, with `text` drawn over it from `column`.
std::string drawnOver(std::string line, int column, std::string_view text) {
  line.resize(80, ' ');
  line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

// After a run the menu is drawn over the player's two lines on rows 1 and
// 2: the header at columns 10 to 18 of row 1, and on row 2 the blanks at
// 8 and 9, Exit and its seven blanks at 10 to 24. The rest stays.
void checkPlayerOutputAroundTheMenu(const PtyTerminal& t) {
  EXPECT_EQ(t.rowText(1), drawnOver(std::string(kSaid) + "BELL.WAV", 10, "File List"));
  EXPECT_EQ(t.rowText(2), drawnOver(std::string(kSaid) + "my song.wav", 8,
                                    "  Exit" + std::string(11, ' ')));
  EXPECT_EQ(t.textAt(3, 10, 8), "Play    ");
}

// A mode the program set is set back before it ends: the last `undo` in
// its output comes after the last `set`.
bool undoneAtTheEnd(const std::string& output, std::string_view set, std::string_view undo) {
  const auto setAt = output.rfind(set);
  const auto undoAt = output.rfind(undo);
  return setAt != std::string::npos && undoAt != std::string::npos && undoAt > setAt;
}

void choose(PtyTerminal& t, const char* typed, std::string_view entry) {
  t.send(typed);
  ASSERT_TRUE(settlesOn(t, entry));
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay)) << "a choice goes on to Play";
}

// Enter on Play or Replay: the menu comes back from its top.
void run(PtyTerminal& t) {
  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return showsEntry(s, kExit, Mark::Announced) && showsHeader(s);
  })) << describeEntry(t) << t.dump();
  ASSERT_TRUE(t.waitUntilIdle()) << "the rest of the frame follows within the pause";
}

TEST(Play, PlaysTheChosenFilesByTheirNamesOnDiskAndComesBackToTheMenu) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"BELL.WAV", "my song.wav", "zebra.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play");
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));

  // Each choice is a line of the play list: the name as the menu has it,
  // quoted when it holds a blank.
  choose(t, "b", "bell");
  EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay bell.wav > nul\r\n");
  choose(t, "m", "my song");
  const std::string playList =
      "@echo off\r\nplay bell.wav > nul\r\nplay \"my song.wav\" > nul\r\n";
  EXPECT_EQ(box.read("kelotemp.bat"), playList);
  EXPECT_EQ(box.playerLog(), "") << "nothing plays before Play";

  // Play: one player run per line, given the names as they are on disk.
  run(t);
  EXPECT_EQ(box.playerLog(), "[BELL.WAV]\n[my song.wav]\n");
  checkPlayerOutputAroundTheMenu(t);
  EXPECT_EQ(box.read("kelotemp.bat"), playList) << "the play list stays";

  // Replay plays the same list again.
  t.send("  ");
  ASSERT_TRUE(settlesOn(t, kReplay));
  run(t);
  EXPECT_EQ(box.playerLog(), "[BELL.WAV]\n[my song.wav]\n[BELL.WAV]\n[my song.wav]\n");
  checkPlayerOutputAroundTheMenu(t);
  EXPECT_EQ(box.read("kelotemp.bat"), playList);

  // A choice after a run starts a new play list; Exit keeps it unplayed.
  choose(t, "z", "zebra");
  EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay zebra.wav > nul\r\n");
  ASSERT_TRUE(exitsFromTheTop(t));
  EXPECT_TRUE(t.alternateScreenWasUsed());
  EXPECT_FALSE(t.alternateScreenActive()) << "the terminal is given back";
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_TRUE(undoneAtTheEnd(t.output(), "\x1b[?1h\x1b=", "\x1b[?1l\x1b>")) << "keypad mode";
  EXPECT_TRUE(undoneAtTheEnd(t.output(), "\x1b[?7l", "\x1b[?7h")) << "automatic margins";
  EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay zebra.wav > nul\r\n");
  EXPECT_EQ(box.playerLog(), "[BELL.WAV]\n[my song.wav]\n[BELL.WAV]\n[my song.wav]\n");
}

bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Waits until the stand-in has started for the `n`th time and said so.
::testing::AssertionResult playerRunning(PtyTerminal& t, const Sandbox& box, std::size_t n,
                                         const char* name) {
  const std::string said = std::string(kSaid) + name;
  if (t.waitFor([&](const PtyTerminal& s) {
        return box.playerPids().size() == n && s.textAt(1, 1, 80).starts_with(said);
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << box.playerPids().size() << " started\n" << t.dump();
}

TEST(Play, CtrlCEndsThePlayerAndThePlayListAndKeepsTheOtherKeysTyped) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"bell.wav", "cello.wav", "zebra.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play", "exec sleep 30");
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));
  choose(t, "b", "bell");
  choose(t, "c", "cello");

  // Ctrl-C while the first file plays: it ends, the second is not played.
  t.send(keys::kEnter);
  ASSERT_TRUE(playerRunning(t, box, 1, "bell.wav"));
  t.send("\x03");
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return showsEntry(s, kExit, Mark::Announced) && showsHeader(s);
  })) << describeEntry(t) << t.dump();
  EXPECT_TRUE(gone(box.playerPids()[0])) << "the player was ended";
  EXPECT_EQ(box.playerLog(), "[bell.wav]\n");

  // Keys typed while it plays wait for the menu: z goes to zebra there.
  t.send("  ");
  ASSERT_TRUE(settlesOn(t, kReplay));
  t.send(keys::kEnter);
  ASSERT_TRUE(playerRunning(t, box, 2, "bell.wav"));
  t.send("z");
  t.send("\x03");
  ASSERT_TRUE(settlesOn(t, "zebra"));
  EXPECT_TRUE(showsHeader(t)) << t.dump();
  EXPECT_TRUE(gone(box.playerPids()[1]));
  EXPECT_EQ(box.playerLog(), "[bell.wav]\n[bell.wav]\n");

  ASSERT_TRUE(exitsFromTheTop(t));
}

}  // namespace
}  // namespace soundmenu::e2e
