// Every kind of move through a real collection's names (collection.h), under
// fenrir, yasr and Orca at their stock settings: the listener hears the entry
// that row 2 shows, whole, first and once, and nothing before it but the
// reader's word for the key: no piece of the name, no other name, no
// "blank". Neighbours that share their beginnings ("... - 01 intro", then
// "... - 02 blue sky") are the common case, in both directions, for the
// quiet arrow keys as for the keys that announce.
#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/menu_picture.h"
#include "tests/e2e/sandbox.h"
#include "tests/screenreaders/collection.h"
#include "tests/screenreaders/hearing.h"
#include "tests/screenreaders/screen_reader.h"

namespace soundmenu::readers {
namespace {

namespace keys = console;
using collection::kAlbum;
using collection::kArtist;

struct Step {
  const char* key;
  std::string_view bytes;
  std::string entry;
  e2e::Mark mark;
};

constexpr auto kQuiet = e2e::Mark::Quiet;
constexpr auto kAnnounced = e2e::Mark::Announced;

// What readers say for the keys themselves (Orca names every key it sees).
std::vector<std::string> keyWords(std::string_view bytes) {
  std::vector<std::string> words = {"page", "up",    "down",  "end",       "home", "escape",
                                    "tab",  "return", "enter", "backspace", "back", "space",
                                    "left", "right",  "grave", "F1",        "F2",   "F3"};
  if (bytes.size() == 1 && std::isalnum(static_cast<unsigned char>(bytes[0])))
    words.emplace_back(bytes);
  return words;
}

std::string shown(const std::string& entry) {
  std::string name = entry;
  if (name == "Exit" || name == "Play" || name == "Replay") name.resize(8, ' ');
  return name;
}

class Collection : public ::testing::TestWithParam<Reader> {
 protected:
  void SetUp() override { collection::addTo(box_); }

  // Presses each key and checks what is heard and, where the reader passes
  // a picture on, that row 2 shows the entry. Prints what came first, for
  // the figures in the README.
  void walk(ScreenReaderSession& session, const std::vector<Step>& steps) {
    int right = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.key) + " to " + step.entry);
      const Heard heard = session.press(step.bytes);
      const auto result = heardWholeFirstAndOnce(heard, step.entry, keyWords(step.bytes));
      right += static_cast<bool>(result);
      const std::string first = firstNameHeard(heard, collection::shownNames());
      std::cout << "[" << readerName(GetParam()) << "] " << step.key << " to " << step.entry
                << ": " << (result ? "whole, first, once" : "WRONG, first name heard: " +
                                                                 (first.empty() ? "(none)" : first))
                << "\n";
      EXPECT_TRUE(result);
      if (auto* picture = session.picture()) {
        EXPECT_TRUE(e2e::reaches(*picture, shown(step.entry), step.mark));
      }
    }
    std::cout << "[" << readerName(GetParam()) << "] " << right << " of " << steps.size()
              << " moves: the entry heard whole, first, once\n";
  }

  e2e::Sandbox box_;
};

TEST_P(Collection, LineMovesThroughNamesThatShareTheirBeginnings) {
  if (GetParam() == Reader::Orca && skipsKnownFaults())
    GTEST_SKIP() << "Orca speaks the text a Backspace takes away (the entry left) first";
  ScreenReaderSession session(GetParam(), box_);
  walk(session, {
                    {"Down", keys::kDown, "Play", kQuiet},
                    {"Down", keys::kDown, "Replay", kQuiet},
                    {"Down", keys::kDown, "01 - cold morning", kQuiet},
                    {"Down", keys::kDown, "02 - marrow lane", kQuiet},
                    {"Down", keys::kDown, "03 - new orderly days", kQuiet},
                    {"Down", keys::kDown, "04 - new orderly nights", kQuiet},
                    {"Up", keys::kUp, "03 - new orderly days", kQuiet},
                    {"Up", keys::kUp, "02 - marrow lane", kQuiet},
                    {"Tab", keys::kTab, "aire - love fire", kAnnounced},
                    {"Down", keys::kDown, "aire - lullaby", kQuiet},
                    {"Up", keys::kUp, "aire - love fire", kQuiet},
                    {"Tab", keys::kTab, kArtist + "autumn letters", kAnnounced},
                    {"Down", keys::kDown, kArtist + "autumn rain", kQuiet},
                    {"Space", " ", kArtist + "blue hour", kAnnounced},
                    {"Backspace", keys::kBackspace, kArtist + "autumn rain", kAnnounced},
                    {"Tab", keys::kTab, kAlbum + "01 intro", kAnnounced},
                    {"Down", keys::kDown, kAlbum + "02 blue sky", kQuiet},
                    {"Down", keys::kDown, kAlbum + "03 cold water", kQuiet},
                    {"Space", " ", kAlbum + "04 paper moon", kAnnounced},
                    {"Up", keys::kUp, kAlbum + "03 cold water", kQuiet},
                    {"Up", keys::kUp, kAlbum + "02 blue sky", kQuiet},
                    {"Backspace", keys::kBackspace, kAlbum + "01 intro", kAnnounced},
                });
  EXPECT_TRUE(session.quits());
}

TEST_P(Collection, JumpsAndTypedNames) {
  ScreenReaderSession session(GetParam(), box_);
  walk(session, {
                    {"End", keys::kEnd, "zephyr", kAnnounced},
                    {"PgUp", keys::kPageUp, "01 - cold morning", kAnnounced},
                    {"PgDn", keys::kPageDown, "zephyr", kAnnounced},
                    {"Home", keys::kHome, "Exit", kAnnounced},
                    {"PgDn", keys::kPageDown, kAlbum + "10 last train", kAnnounced},
                    {"PgUp", keys::kPageUp, "Exit", kAnnounced},
                    {"Right", keys::kRight, "aire - love fire", kQuiet},
                    {"Left", keys::kLeft, "01 - cold morning", kQuiet},
                    {"Esc", keys::kEsc, "Exit", kAnnounced},
                    {"p", "p", kAlbum + "01 intro", kAnnounced},
                    {"a, keeping the entry", "a", kAlbum + "01 intro", kAnnounced},
                    {"Esc", keys::kEsc, "Exit", kAnnounced},
                    {"m", "m", kArtist + "autumn letters", kAnnounced},
                    {"Enter on a file", keys::kEnter, "Play", kAnnounced},
                    {"back slash", "\\", kArtist + "autumn letters", kAnnounced},
                    {"grave", "`", "aire - love fire", kAnnounced},
                });
  EXPECT_TRUE(session.quits());
}

TEST_P(Collection, SearchAndRepeatSearch) {
  ScreenReaderSession session(GetParam(), box_);
  // Down first: the prompt is then written over an entry in the normal
  // colour, which yasr speaks in one piece.
  walk(session, {{"Down", keys::kDown, "Play", kQuiet}});
  EXPECT_TRUE(heardWholeOnceInOrder(session.press(keys::kF2), {"Enter the text to search for"}));
  for (const char c : std::string_view("blue")) session.press(std::string_view(&c, 1));
  walk(session, {
                    {"Enter at the search prompt", keys::kEnter, kArtist + "blue hour", kAnnounced},
                    {"F3", keys::kF3, kAlbum + "02 blue sky", kAnnounced},
                });
  EXPECT_TRUE(heardWholeOnceInOrder(session.press(keys::kF3), {"text not found press any key"}));
  walk(session, {{"a key after the message", "x", "Play", kAnnounced}});
  session.press(keys::kF2);
  // Eight characters are kept: "new orde".
  for (const char c : std::string_view("new orderly"))
    session.press(c == ' ' ? std::string_view(" ") : std::string_view(&c, 1));
  walk(session, {
                    {"Enter at the search prompt", keys::kEnter, "03 - new orderly days", kAnnounced},
                    {"F3", keys::kF3, "04 - new orderly nights", kAnnounced},
                });
  EXPECT_TRUE(session.quits());
}

INSTANTIATE_TEST_SUITE_P(Readers, Collection,
                         ::testing::Values(Reader::Fenrir, Reader::Yasr, Reader::Orca),
                         [](const auto& info) { return readerName(info.param); });

}  // namespace
}  // namespace soundmenu::readers
