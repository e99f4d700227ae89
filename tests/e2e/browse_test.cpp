// Browsing a directory of 28 sounds with every key the menu knows, in one
// session: each key moves the menu, and the entry it reaches stands on
// row 2, quiet after an arrow key, announced after any other key.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"
#include "tests/support/help_screen.h"

namespace soundmenu::e2e {
namespace {

// Entries 4 to 31; page moves go 22 entries, so 31 is more than a page on.
void writeInstruments(const Sandbox& box) {
  box.addFiles({"alpha.wav", "amber.wav", "apple.wav", "banjo.wav", "bell.wav",
                "cello.wav", "drum.wav",  "echo.wav",  "fife.wav",  "flute.wav",
                "gong.wav",  "harp.wav",  "horn.wav",  "kazoo.wav", "lute.wav",
                "lyre.wav",  "mbira.wav", "oboe.wav",  "organ.wav", "piano.wav",
                "rebec.wav", "sitar.wav", "tabla.wav", "tuba.wav",  "viola.wav",
                "xylo.wav",  "zither.wav", "zurna.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play");  // so that a Play by mistake shows in its log
}

// A key as typed: bytes, or a key whose bytes the terminal's modes decide
// (the arrows, in the application mode the program sets).
struct Key {
  const char* bytes = nullptr;
  VTermKey key = VTERM_KEY_NONE;
  VTermModifier modifiers = VTERM_MOD_NONE;
};

void press(PtyTerminal& t, const Key& k) {
  if (k.bytes != nullptr)
    t.send(k.bytes);
  else
    t.pressKey(k.key, k.modifiers);
}

// An announcement is real output at the cursor, two blanks over the marker
// and the name in the highlight, even when the entry stays the same; the
// frame holds the name only there.
bool announcedOnce(const std::string& frame, std::string_view name) {
  const std::regex announced("  (\x1b\\[[0-9;]*m)*" + std::string(name));
  std::size_t count = 0;
  for (std::size_t at = frame.find(name); at != std::string::npos; at = frame.find(name, at + 1))
    ++count;
  return count == 1 && std::regex_search(frame, announced);
}

const Key kUp{nullptr, VTERM_KEY_UP};
const Key kDown{nullptr, VTERM_KEY_DOWN};
const Key kLeft{nullptr, VTERM_KEY_LEFT};
const Key kRight{nullptr, VTERM_KEY_RIGHT};

struct Move {
  const char* what;
  Key key;
  std::string_view entry;  // as shown on row 2
  Mark mark;
};

const Move kMoves[] = {
    {"Up on Exit stays there", kUp, kExit, Mark::Quiet},
    {"Down", kDown, kPlay, Mark::Quiet},
    {"Space", {" "}, kReplay, Mark::Announced},
    {"Ins", {keys::kInsert}, "alpha", Mark::Announced},
    {"Backspace", {keys::kBackspace}, kReplay, Mark::Announced},
    {"Del", {keys::kDelete}, kPlay, Mark::Announced},
    {"PgDn goes 22 on", {keys::kPageDown}, "rebec", Mark::Announced},
    {"PgDn stops on the last file", {keys::kPageDown}, "zurna", Mark::Announced},
    {"Space from the last file goes round to Exit", {" "}, kExit, Mark::Announced},
    {"End", {keys::kEnd}, "zurna", Mark::Announced},
    {"PgUp goes 22 back", {keys::kPageUp}, "cello", Mark::Announced},
    {"PgUp stops on Exit", {keys::kPageUp}, kExit, Mark::Announced},
    {"Right from a control entry: the group after the first", kRight, "banjo", Mark::Quiet},
    {"Tab", {keys::kTab}, "cello", Mark::Announced},
    {"Left", kLeft, "banjo", Mark::Quiet},
    {"grave", {"`"}, "alpha", Mark::Announced},
    {"grave in the lowest group stays", {"`"}, "alpha", Mark::Announced},
    {"z after a jump that found nothing starts afresh", {"z"}, "zither", Mark::Announced},
    {"u extends the type-ahead", {"u"}, "zurna", Mark::Announced},
    {"x, which no name continues with, changes nothing", {"x"}, "zurna", Mark::Announced},
    {"Backspace", {keys::kBackspace}, "zither", Mark::Announced},
    {"r finds zur: the x was not kept", {"r"}, "zurna", Mark::Announced},
    {"Home", {keys::kHome}, kExit, Mark::Announced},
    {"h", {"h"}, "harp", Mark::Announced},
    {"o", {"o"}, "horn", Mark::Announced},
    {"Esc", {keys::kEsc}, kExit, Mark::Announced},
    {"o after Esc starts afresh", {"o"}, "oboe", Mark::Announced},
    {"Enter chooses oboe and goes to Play", {keys::kEnter}, kPlay, Mark::Announced},
    {"back slash returns to the entry chosen last", {"\\"}, "oboe", Mark::Announced},
    {"Down", kDown, "organ", Mark::Quiet},
    {"keypad 5 says the entry again", {keys::kKeypad5}, "organ", Mark::Announced},
    {"H acts as Up", {"H"}, "oboe", Mark::Quiet},
    {"P acts as Down", {"P"}, "organ", Mark::Quiet},
    {"F4 goes to type-ahead, finds nothing, announces", {"\x1bOS"}, "organ", Mark::Announced},
    // Ctrl and Alt make keys of their own, which go to type-ahead as F4 does;
    // Shift with an arrow is the arrow.
    {"Ctrl+Up", {nullptr, VTERM_KEY_UP, VTERM_MOD_CTRL}, "organ", Mark::Announced},
    {"Alt+Down", {nullptr, VTERM_KEY_DOWN, VTERM_MOD_ALT}, "organ", Mark::Announced},
    {"Ctrl+Home", {nullptr, VTERM_KEY_HOME, VTERM_MOD_CTRL}, "organ", Mark::Announced},
    {"Shift+Up acts as Up", {nullptr, VTERM_KEY_UP, VTERM_MOD_SHIFT}, "oboe", Mark::Quiet},
    {"Shift+Down acts as Down", {nullptr, VTERM_KEY_DOWN, VTERM_MOD_SHIFT}, "organ", Mark::Quiet},
    {"Ctrl+F1 opens no help", {nullptr, static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)), VTERM_MOD_CTRL}, "organ", Mark::Announced},
    {"Alt+F2 opens no search", {nullptr, static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)), VTERM_MOD_ALT}, "organ", Mark::Announced},
    {"Shift+F3 is no repeat search", {nullptr, static_cast<VTermKey>(VTERM_KEY_FUNCTION(3)), VTERM_MOD_SHIFT}, "organ", Mark::Announced},
    {"Ctrl+J is no Enter", {"\n"}, "organ", Mark::Announced},
};


// Row 2 holds nothing but the entry: prompts and messages are erased.
std::string menuRow2(std::string_view entry) { return fullRow("         " + std::string(entry)); }

void checkHelpScreen(PtyTerminal& t) {
  ASSERT_TRUE(t.waitForText(25, "Press any key to continue")) << t.dump();
  EXPECT_EQ(t.textAt(1, 10, 11), "Help Screen");
  EXPECT_EQ(t.textAt(25, 15, 25), "Press any key to continue");
  const std::vector<std::string> rows = testing::helpRows();
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(t.rowText(row), fullRow(rows[static_cast<std::size_t>(row - 1)])) << "help row " << row;
}

// F2, then `typed` at the prompt, which leaves `shown` there, then Enter.
void search(PtyTerminal& t, const std::string& typed, const std::string& shown) {
  t.send(keys::kF2);
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return s.textAt(2, 10, 28) == "Enter the text to search for" &&
           s.cursor() == std::make_pair(2, 39);
  })) << t.dump();
  t.send(typed);
  const int length = static_cast<int>(shown.size());
  // The text shows from column 39, the cursor after it.
  ASSERT_TRUE(t.waitFor([&shown, length](const PtyTerminal& s) {
    return s.textAt(2, 39, length + 1) == shown + " " && s.cursor() == std::make_pair(2, 39 + length);
  })) << t.dump();
  t.send(keys::kEnter);
}

void checkNotFound(PtyTerminal& t) {
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return s.textAt(2, 10, 28) == "text not found press any key";
  })) << t.dump();
}

TEST(Browse, EveryKeyMovesTheMenuAndMarksTheEntryItReaches) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  writeInstruments(box);
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));

  for (const Move& m : kMoves) {
    const std::size_t mark = t.output().size();
    press(t, m.key);
    ASSERT_TRUE(settlesOn(t, m.entry, m.mark)) << m.what;
    if (m.mark == Mark::Announced) {
      EXPECT_TRUE(announcedOnce(t.output().substr(mark), m.entry)) << m.what;
    }
  }
  EXPECT_EQ(t.textAt(3, 10, 12), "piano       ") << "the menu scrolls with the cursor";

  // F1: the help screen until any key, which does nothing more (z would
  // move the menu); the menu comes back where it was, under its header.
  t.send(keys::kF1);
  checkHelpScreen(t);
  t.send("z");
  ASSERT_TRUE(settlesOn(t, "organ"));
  EXPECT_TRUE(showsHeader(t)) << t.dump();
  EXPECT_EQ(t.rowText(25), fullRow("")) << "the help screen is gone";

  // F2 with capitals (and a letter typed and taken back) finds the first
  // name holding them in small letters; F3 goes on to the next; past the
  // last the not-found message waits for a key and the cursor goes to
  // Play, from where F3 starts again.
  search(t, std::string("UTx") + keys::kBackspace, "UT");
  ASSERT_TRUE(settlesOn(t, "flute"));
  EXPECT_EQ(t.rowText(2), menuRow2("flute")) << "the prompt and the text typed are erased";
  t.send(keys::kF3);
  ASSERT_TRUE(settlesOn(t, "lute"));
  t.send(keys::kF3);
  checkNotFound(t);
  t.send("z");
  ASSERT_TRUE(settlesOn(t, kPlay));
  EXPECT_EQ(t.rowText(2), menuRow2(kPlay)) << "the message is erased";
  t.send(keys::kF3);
  ASSERT_TRUE(settlesOn(t, "flute"));

  // A text no name holds: the message at once; the Enter that dismisses
  // it does not also choose Play.
  search(t, "qq", "qq");
  checkNotFound(t);
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay));
  EXPECT_EQ(box.playerLog(), "");

  ASSERT_TRUE(exitsFromTheTop(t));
}

}  // namespace
}  // namespace soundmenu::e2e
