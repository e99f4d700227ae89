// What a blind user hears: the program under fenrir and under yasr, both at
// their stock settings, with a synthesizer stand-in that logs every
// utterance. Each table walks the menu key by key; after each key the test
// waits for the program to wait for input and for the speech to pause, and
// judges what was said from the key on.
//
// - A move that announces its entry speaks that entry's name first, whole,
//   and once.
// - An arrow key moves quietly: it may speak nothing, but never another
//   entry's name first.
// - Prompts, the help screen, the player set-up and the information text
//   are spoken whole, once, in reading order.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/menu_picture.h"
#include "tests/e2e/pipe_joystick.h"
#include "tests/e2e/sandbox.h"
#include "tests/screenreaders/hearing.h"
#include "tests/screenreaders/screen_reader.h"
#include "tests/support/help_screen.h"

namespace soundmenu::readers {
namespace {

namespace keys = console;

// 30 sound files: two or more names for most initials, no name a word of
// another, none a word the program says.
const std::vector<std::string> kFiles = {
    "alpha",   "anchor", "bravo",  "breeze",  "candle", "charlie", "delta",  "ember",
    "falcon",  "garden", "harbor", "hotel",   "iris",   "jungle",  "kettle", "lantern",
    "meadow",  "needle", "orchid", "pepper",  "quartz", "river",   "sierra", "tango",
    "umbra",   "velvet", "willow", "xenon",   "yonder", "zephyr"};

std::vector<std::string> entryNames() {
  std::vector<std::string> names = {"Exit", "Play", "Replay"};
  names.insert(names.end(), kFiles.begin(), kFiles.end());
  return names;
}

void addSounds(const e2e::Sandbox& box) {
  for (const std::string& name : kFiles) box.write(name + ".wav", "");
  box.addPlayer("play");
}

// One key and the entry the menu reaches; `instead` of the key, another
// device's event.
struct Move {
  const char* key;
  std::string_view bytes;
  std::string entry;
  std::function<void()> instead = {};
};

// How the menu shows an entry's name: the control entries fill eight cells.
std::string shown(const std::string& entry) {
  std::string name = entry;
  if (name == "Exit" || name == "Play" || name == "Replay") name.resize(8, ' ');
  return name;
}

::testing::AssertionResult announced(const Heard& heard, const std::string& entry) {
  return heardFirstAndOnce(heard, entry, entryNames());
}

class ScreenReader : public ::testing::TestWithParam<Reader> {
 protected:
  // Presses each key and checks what is heard: the entry first and once
  // after an announced move, nothing else first after a quiet one. Prints
  // which name came first, for the figures in the README.
  void walk(ScreenReaderSession& session, const std::vector<Move>& moves, e2e::Mark mark) {
    int first = 0;
    for (const Move& move : moves) {
      SCOPED_TRACE(std::string(move.key) + " to " + move.entry);
      const double sent = ScreenReaderSession::now();
      const Heard heard = move.instead ? session.after(move.instead) : session.press(move.bytes);
      const double judged = ScreenReaderSession::now();
      const std::string heardFirst = firstNameHeard(heard, entryNames());
      first += heardFirst == move.entry;
      std::cout << "[" << readerName(GetParam()) << "] " << move.key << " to " << move.entry
                << ": first name heard: " << (heardFirst.empty() ? "(none)" : heardFirst)
                << " (judged after " << judged - sent << " s)\n";
      if (mark == e2e::Mark::Announced)
        EXPECT_TRUE(announced(heard, move.entry));
      else
        EXPECT_TRUE(heardNothingElseFirst(heard, move.entry, entryNames()));
      if (auto* picture = session.picture()) {
        EXPECT_TRUE(e2e::reaches(*picture, shown(move.entry), mark));
      }
    }
    std::cout << "[" << readerName(GetParam()) << "] " << first << " of " << moves.size()
              << " moves: the reached entry's name heard first\n";
  }
};

TEST_P(ScreenReader, AnnouncedMovesSpeakTheEntryFirstAndOnce) {
  if (GetParam() == Reader::Orca && skipsKnownFaults())
    GTEST_SKIP() << "Orca speaks the text a Backspace takes away (the entry left) first";
  e2e::Sandbox box;
  addSounds(box);
  box.write("tarnevol.cfg", "play\r\n");
  ScreenReaderSession session(GetParam(), box);
  EXPECT_TRUE(announced(session.heardAtStart(), "Exit"));

  walk(session,
       {
           {"Space", " ", "Play"},
           {"Space", " ", "Replay"},
           {"Backspace", keys::kBackspace, "Play"},
           {"PgDn", keys::kPageDown, "quartz"},
           {"PgUp", keys::kPageUp, "Play"},
           {"End", keys::kEnd, "zephyr"},
           {"Home", keys::kHome, "Exit"},
           {"Tab", keys::kTab, "bravo"},
           {"Tab", keys::kTab, "candle"},
           {"back quote", "`", "bravo"},
           // The group jump left "b" typed: "br" still fits bravo.
           {"r, keeping the entry", "r", "bravo"},
           {"e", "e", "breeze"},
           {"Esc", keys::kEsc, "Exit"},
           {"h", "h", "harbor"},
           {"o", "o", "hotel"},
           {"keypad 5", keys::kKeypad5, "hotel"},
           {"Enter on a file", keys::kEnter, "Play"},
           {"back slash", "\\", "hotel"},
       },
       e2e::Mark::Announced);
  EXPECT_TRUE(session.quits());
}

// Most terminal emulators open at 80x24, where the menu shows one entry
// fewer: every move is heard as on 25 rows.
TEST_P(ScreenReader, TwentyFourRowsSpeakTheEntryFirstAndOnce) {
  if (GetParam() == Reader::Orca) GTEST_SKIP() << "GNOME Terminal's size is its own";
  e2e::Sandbox box;
  addSounds(box);
  box.write("tarnevol.cfg", "play\r\n");
  ScreenReaderSession session(GetParam(), box, {}, {}, 24);
  EXPECT_TRUE(announced(session.heardAtStart(), "Exit"));
  walk(session,
       {
           {"Space", " ", "Play"},
           {"PgDn", keys::kPageDown, "quartz"},
           {"PgUp", keys::kPageUp, "Play"},
           {"End", keys::kEnd, "zephyr"},
           {"Home", keys::kHome, "Exit"},
           {"Tab", keys::kTab, "bravo"},
       },
       e2e::Mark::Announced);
  EXPECT_TRUE(session.quits());
}

TEST_P(ScreenReader, QuietMovesNeverSpeakAnotherEntryFirst) {
  e2e::Sandbox box;
  addSounds(box);
  box.write("tarnevol.cfg", "play\r\n");
  ScreenReaderSession session(GetParam(), box);
  walk(session,
       {
           {"Down", keys::kDown, "Play"},
           {"Down", keys::kDown, "Replay"},
           {"Right", keys::kRight, "bravo"},
           {"Right", keys::kRight, "candle"},
           {"Left", keys::kLeft, "bravo"},
           {"Up", keys::kUp, "anchor"},
           {"Down", keys::kDown, "bravo"},
       },
       e2e::Mark::Quiet);
  EXPECT_TRUE(session.quits());
}

TEST_P(ScreenReader, SearchSpeaksItsTextsWholeOnceInOrder) {
  e2e::Sandbox box;
  addSounds(box);
  box.write("tarnevol.cfg", "play\r\n");
  ScreenReaderSession session(GetParam(), box);

  // The prompt takes the colours of the cells it is written over; where an
  // announced entry left its highlight, yasr speaks the prompt in two parts,
  // split where the colour changes. After a quiet move it is one colour.
  session.press(keys::kDown);
  if (auto* picture = session.picture()) {
    ASSERT_TRUE(e2e::reaches(*picture, e2e::kPlay, e2e::Mark::Quiet));
  }
  EXPECT_TRUE(heardWholeOnceInOrder(session.press(keys::kF2), {"Enter the text to search for"}));
  session.press("a");
  session.press("n");
  // "an" is in anchor, candle, lantern and tango.
  walk(session,
       {
           {"Enter at the search prompt", keys::kEnter, "anchor"},
           {"F3", keys::kF3, "candle"},
           {"F3", keys::kF3, "lantern"},
           {"F3", keys::kF3, "tango"},
       },
       e2e::Mark::Announced);
  EXPECT_TRUE(heardWholeOnceInOrder(session.press(keys::kF3), {"text not found press any key"}));
  walk(session, {{"a key after the message", "x", "Play"}}, e2e::Mark::Announced);

  EXPECT_TRUE(session.quits());
}

TEST_P(ScreenReader, TheHelpScreenIsSpokenWholeOnceInOrder) {
  e2e::Sandbox box;
  addSounds(box);
  box.write("tarnevol.cfg", "play\r\n");
  ScreenReaderSession session(GetParam(), box);
  EXPECT_TRUE(heardWholeOnceInOrder(
      session.press(keys::kF1), testing::helpLines()));
  walk(session, {{"a key on the help screen", "x", "Exit"}}, e2e::Mark::Announced);
  EXPECT_TRUE(session.quits());
}

// A player that says nothing, as "play -q" does, and logs what it played:
// the words of a chatty one would be heard between the menu's.
std::filesystem::path addQuietPlayer(const e2e::Sandbox& box) {
  const auto root = box.sounds().parent_path();
  const auto player = root / "quiet-player";
  std::ofstream(player) << "#!/bin/sh\necho \"$*\" >> '" << (root / "quiet.log").string()
                        << "'\n";
  std::filesystem::permissions(player, std::filesystem::perms::owner_all);
  box.write("tarnevol.cfg", player.string() + "\r\n");
  box.acceptPlayer(player.string());
  return root / "quiet.log";
}

TEST_P(ScreenReader, PlayingAndTheJoystickButtonsSpeakTheEntryFirstAndOnce) {
  e2e::Sandbox box;
  addSounds(box);
  const auto played = addQuietPlayer(box);
  const auto device = box.sounds().parent_path() / "js0";
  e2e::PipeJoystick stick(device);
  stick.atRest();
  ScreenReaderSession session(GetParam(), box, {{"SOUNDMENU_JOYSTICK", device.string()}});

  walk(session,
       {
           {"Tab", keys::kTab, "bravo"},
           {"Enter on a file", keys::kEnter, "Play"},
           {"Enter on Play", keys::kEnter, "Exit"},
           {"Tab", keys::kTab, "bravo"},
       },
       e2e::Mark::Announced);
  EXPECT_EQ(e2e::readFile(played), "bravo.wav\n");

  // A button press counts once the menu waits for input, as listening
  // after each key makes sure.
  walk(session,
       {
           {"joystick button 1", "", "Play", [&] { stick.click(1); }},
           {"joystick button 2", "", "Exit", [&] { stick.click(2); }},
       },
       e2e::Mark::Announced);
  EXPECT_TRUE(session.quits());
}

TEST_P(ScreenReader, ThePlayerSetUpAndTheInformationTextAreSpokenWholeOnceInOrder) {
  e2e::Sandbox box;
  addSounds(box);
  box.write("aha.wav", "");
  box.write("dorvix.wav", "");
  box.write("tarnevol.txt",
            "Welcome to the sound menu\r\nChoose files with Enter\r\nHave a good time\r\n");
  const std::vector<std::string> choice = {
      " Please press the number of the sound player program to try", " 1 = play",
      " 2 = plany", " 3 = nusound"};
  const std::vector<std::string> question = {
      " Press y to use this sound player",
      " or if you didn't hear anything then press n to try a different player"};
  ScreenReaderSession session(GetParam(), box);
  EXPECT_TRUE(heardWholeOnceInOrder(session.heardAtStart(), choice));

  EXPECT_TRUE(heardWholeOnceInOrder(session.press("1"), question));
  EXPECT_TRUE(heardWholeOnceInOrder(session.press("n"), choice)) << "the choice, offered again";
  EXPECT_TRUE(heardWholeOnceInOrder(session.press("1"), question)) << "the question, asked again";
  EXPECT_TRUE(heardWholeOnceInOrder(
      session.press("y"), {"Welcome to the sound menu", "Choose files with Enter",
                           "Have a good time", " Press any key"}));
  walk(session, {{"a key after the information text", "x", "Exit"}}, e2e::Mark::Announced);
  EXPECT_EQ(box.read("tarnevol.cfg"), "play\r\n");
  EXPECT_TRUE(session.quits());
}

INSTANTIATE_TEST_SUITE_P(Readers, ScreenReader, ::testing::Values(Reader::Fenrir, Reader::Yasr, Reader::Orca),
                         [](const auto& info) { return readerName(info.param); });

}  // namespace
}  // namespace soundmenu::readers
