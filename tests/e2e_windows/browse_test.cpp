// Browsing a directory of 28 sounds with every key the menu knows, as key
// records of a Windows console, in one session: each key moves the menu,
// and the entry it reaches stands on row 2, quiet after an arrow key,
// announced after any other key; then the help screen and the search.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e_windows/menu_picture.h"
#include "tests/e2e_windows/pseudo_console.h"
#include "tests/e2e_windows/sandbox.h"

namespace soundmenu::e2e_windows {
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

struct Move {
  const char* what;
  Key key;
  std::string_view entry;  // as shown on row 2
  Mark mark;
};

const Move kMoves[] = {
    {"Up on Exit stays there", keys::kUp, kExit, Mark::Quiet},
    {"Down", keys::kDown, kPlay, Mark::Quiet},
    {"Space", keys::kSpace, kReplay, Mark::Announced},
    {"Ins", keys::kInsert, "alpha", Mark::Announced},
    {"Backspace", keys::kBackspace, kReplay, Mark::Announced},
    {"Del", keys::kDelete, kPlay, Mark::Announced},
    {"PgDn goes 22 on", keys::kPageDown, "rebec", Mark::Announced},
    {"PgDn stops on the last file", keys::kPageDown, "zurna", Mark::Announced},
    {"Space from the last file goes round to Exit", keys::kSpace, kExit, Mark::Announced},
    {"End", keys::kEnd, "zurna", Mark::Announced},
    {"PgUp goes 22 back", keys::kPageUp, "cello", Mark::Announced},
    {"PgUp stops on Exit", keys::kPageUp, kExit, Mark::Announced},
    {"Right from a control entry: the group after the first", keys::kRight, "banjo", Mark::Quiet},
    {"Tab", keys::kTab, "cello", Mark::Announced},
    {"Left", keys::kLeft, "banjo", Mark::Quiet},
    {"grave", keyFor('`'), "alpha", Mark::Announced},
    {"grave in the lowest group stays", keyFor('`'), "alpha", Mark::Announced},
    {"z after a jump that found nothing starts afresh", keyFor('z'), "zither", Mark::Announced},
    {"u extends the type-ahead", keyFor('u'), "zurna", Mark::Announced},
    {"x, which no name continues with, changes nothing", keyFor('x'), "zurna", Mark::Announced},
    {"Backspace", keys::kBackspace, "zither", Mark::Announced},
    {"r finds zur: the x was not kept", keyFor('r'), "zurna", Mark::Announced},
    {"Home", keys::kHome, kExit, Mark::Announced},
    {"h", keyFor('h'), "harp", Mark::Announced},
    {"o", keyFor('o'), "horn", Mark::Announced},
    {"Esc", keys::kEsc, kExit, Mark::Announced},
    {"o after Esc starts afresh", keyFor('o'), "oboe", Mark::Announced},
    {"Enter chooses oboe and goes to Play", keys::kEnter, kPlay, Mark::Announced},
    {"back slash returns to the entry chosen last", keyFor('\\'), "oboe", Mark::Announced},
    {"Down", keys::kDown, "organ", Mark::Quiet},
    {"keypad 5 says the entry again", keys::kKeypad5, "organ", Mark::Announced},
    {"H acts as Up", keyFor('H'), "oboe", Mark::Quiet},
    {"P acts as Down", keyFor('P'), "organ", Mark::Quiet},
    {"F4 goes to type-ahead, finds nothing, announces", keys::kF4, "organ", Mark::Announced},
    // Ctrl and Alt make keys of their own, which go to type-ahead as F4
    // does; Shift with an arrow is the arrow.
    {"Ctrl+Up", withCtrl(keys::kUp), "organ", Mark::Announced},
    {"Alt+Down", withAlt(keys::kDown), "organ", Mark::Announced},
    {"Ctrl+Home", withCtrl(keys::kHome), "organ", Mark::Announced},
    {"Shift+Up acts as Up", withShift(keys::kUp), "oboe", Mark::Quiet},
    {"Shift+Down acts as Down", withShift(keys::kDown), "organ", Mark::Quiet},
    {"Ctrl+F1 opens no help", withCtrl(keys::kF1), "organ", Mark::Announced},
    {"Alt+F2 opens no search", withAlt(keys::kF2), "organ", Mark::Announced},
    {"Shift+F3 is no repeat search", withShift(keys::kF3), "organ", Mark::Announced},
};

constexpr std::string_view kHelpRows[] = {
    "         Help Screen",
    "    Key                 Usage",
    "Space bar               Move or advance down the file list one line",
    "Back space              move or advance up the file list one line",
    "Tab key                 Jump forward one alphabetical group",
    "Grave key               Jump backward one alphabetical group",
    "ESC or Home key         Return to the beginning of the file list",
    "End key                 Go to the end of the file list",
    "Back slash key return to the last file that was highlighted",
    "Arrow keys              Move up or down, jump forward or backward same as above",
    "F1 = Help  F2 = Search  F3 = Repeat Search",
    "",
    "A Joystick will work the same as the arrow keys",
    "The bottom button of the joystick is the same as pressing the enter key",
    "The top button of the Joystick is the same as pressing the Esc or home key",
    "",
    "You may also type the name of a sound file.  The menu will scroll as",
    "you type.  It may not be necessary to type the entire file name.",
    "Pressing enter will select the highlighted sound file or perform the ",
    "highlighted function.",
    "",
    "Please don't forget to start the program with a /n switch whenever",
    "you add or remove a file from the directory",
    "",
    "              Press any key to continue",
};

// Row 2 holds nothing but the entry: prompts and messages are erased.
std::string menuRow2(std::string_view entry) { return fullRow("         " + std::string(entry)); }

bool showsHelp(const Picture& p) {
  for (int row = 1; row <= 25; ++row)
    if (p.rowText(row) != fullRow(kHelpRows[row - 1])) return false;
  return true;
}

// F2, then `typed` at the prompt, which leaves `shown` there, then Enter.
void search(ConsoleProgram& p, std::string_view typed, const std::string& shown,
            bool takeOneBack = false) {
  p.press(keys::kF2);
  ASSERT_TRUE(p.waitFor([](const Picture& s) {
    return s.text(2, 10, 28) == "Enter the text to search for" && s.cursor() == std::make_pair(2, 39);
  })) << p.picture().dump();
  p.type(typed);
  if (takeOneBack) p.press(keys::kBackspace);
  const int length = static_cast<int>(shown.size());
  // The text shows from column 39, the cursor after it.
  ASSERT_TRUE(p.waitFor([&shown, length](const Picture& s) {
    return s.text(2, 39, length + 1) == shown + " " && s.cursor() == std::make_pair(2, 39 + length);
  })) << p.picture().dump();
  p.press(keys::kEnter);
}

bool showsNotFound(const Picture& p) {
  return p.text(2, 10, 28) == "text not found press any key";
}

TEST(Browse, EveryKeyMovesTheMenuAndMarksTheEntryItReaches) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  writeInstruments(box);
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));

  for (const Move& m : kMoves) {
    p.press(m.key);
    ASSERT_TRUE(settlesOn(p, m.entry, m.mark)) << m.what;
  }
  EXPECT_EQ(p.picture().text(3, 10, 12), "piano       ") << "the menu scrolls with the cursor";
  EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay oboe.wav > nul\r\n");
  EXPECT_EQ(box.playerLog(), "");
}

TEST(Browse, HelpAndSearch) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  writeInstruments(box);
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));
  p.type("o");
  ASSERT_TRUE(settlesOn(p, "oboe"));

  // F1: the help screen until any key, which does nothing more (z would
  // move the menu); the menu comes back where it was, under its header.
  p.press(keys::kF1);
  ASSERT_TRUE(waitsWith(p, showsHelp)) << "the help screen";
  p.type("z");
  ASSERT_TRUE(settlesOn(p, "oboe"));
  EXPECT_TRUE(showsHeader(p.picture())) << p.picture().dump();
  EXPECT_EQ(p.picture().rowText(25), fullRow("")) << "the help screen is gone";

  // F2 with capitals (and a letter typed and taken back) finds the first
  // name holding them in small letters; F3 goes on to the next; past the
  // last the not-found message waits for a key and the cursor goes to
  // Play, from where F3 starts again.
  search(p, "UTx", "UT", true);
  ASSERT_TRUE(settlesOn(p, "flute"));
  EXPECT_EQ(p.picture().rowText(2), menuRow2("flute")) << "the prompt and the text are erased";
  p.press(keys::kF3);
  ASSERT_TRUE(settlesOn(p, "lute"));
  p.press(keys::kF3);
  ASSERT_TRUE(waitsWith(p, showsNotFound));
  p.type("z");
  ASSERT_TRUE(settlesOn(p, kPlay));
  EXPECT_EQ(p.picture().rowText(2), menuRow2(kPlay)) << "the message is erased";
  p.press(keys::kF3);
  ASSERT_TRUE(settlesOn(p, "flute"));

  // A text no name holds: the message at once; the Enter that dismisses
  // it does not also choose Play.
  search(p, "qq", "qq");
  ASSERT_TRUE(waitsWith(p, showsNotFound));
  p.press(keys::kEnter);
  ASSERT_TRUE(settlesOn(p, kPlay));
  EXPECT_EQ(box.playerLog(), "");

  ASSERT_TRUE(exitsFromTheTop(p));
}

}  // namespace
}  // namespace soundmenu::e2e_windows
