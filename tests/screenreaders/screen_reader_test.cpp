// What a blind user hears: the program under fenrir and under yasr, both at
// their stock settings, with a synthesizer stand-in that logs every
// utterance. Each table walks the menu key by key; after each key the test
// waits for the program to wait for input and for a second of silence, and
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
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/menu_picture.h"
#include "tests/e2e/sandbox.h"
#include "tests/screenreaders/hearing.h"
#include "tests/screenreaders/screen_reader.h"

namespace soundmenu::readers {
namespace {

namespace keys = console;

// 30 sound files: two or more names for most initials, no name a word of
// another, none a word the program says.
const std::vector<std::string> kFiles = {
    "alpha",   "anchor", "bravo",  "breeze",  "candle", "charlie", "delta",  "ember",
    "falcon",  "garden", "harbor", "hotel",   "island", "jungle",  "kettle", "lantern",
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

// One key and the entry the menu reaches.
struct Move {
  const char* key;
  std::string_view bytes;
  std::string entry;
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
      const Heard heard = session.press(move.bytes);
      const std::string heardFirst = firstNameHeard(heard, entryNames());
      first += heardFirst == move.entry;
      std::cout << "[" << readerName(GetParam()) << "] " << move.key << " to " << move.entry
                << ": first name heard: " << (heardFirst.empty() ? "(none)" : heardFirst)
                << "\n";
      if (mark == e2e::Mark::Announced)
        EXPECT_TRUE(announced(heard, move.entry));
      else
        EXPECT_TRUE(heardNothingElseFirst(heard, move.entry, entryNames()));
      EXPECT_TRUE(e2e::settlesOn(session.terminal(), shown(move.entry), mark));
    }
    std::cout << "[" << readerName(GetParam()) << "] " << first << " of " << moves.size()
              << " moves: the reached entry's name heard first\n";
  }

  ::testing::AssertionResult quits(ScreenReaderSession& session) {
    session.press(keys::kHome);
    session.terminal().send(keys::kEnter);
    if (!session.terminal().waitForExit())
      return ::testing::AssertionFailure() << "the reader did not end with the program\n"
                                           << session.terminal().dump();
    return ::testing::AssertionSuccess();
  }
};

TEST_P(ScreenReader, AnnouncedMovesSpeakTheEntryFirstAndOnce) {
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
  EXPECT_TRUE(quits(session));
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
  EXPECT_TRUE(quits(session));
}

INSTANTIATE_TEST_SUITE_P(Readers, ScreenReader, ::testing::Values(Reader::Fenrir, Reader::Yasr),
                         [](const auto& info) { return readerName(info.param); });

}  // namespace
}  // namespace soundmenu::readers
