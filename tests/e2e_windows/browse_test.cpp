// Browsing a directory of 28 sounds with every key the menu knows, as key
// records of a Windows console, in one session: each key moves the menu,
// and the entry it reaches stands on row 2, quiet after an arrow key,
// announced after any other key; then the help screen and the search.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e_windows/menu_picture.h"
#include "tests/e2e_windows/pseudo_console.h"
#include "tests/e2e_windows/sandbox.h"
#include "tests/support/browse_cases.h"
#include "tests/support/help_screen.h"

namespace soundmenu::e2e_windows {
namespace {

void writeInstruments(const Sandbox& box) {
  for (const std::string_view name : cases::kInstruments) box.addFiles({name});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play");  // so that a Play by mistake shows in its log
}

Mark markOf(bool announced) { return announced ? Mark::Announced : Mark::Quiet; }

// Row 2 holds nothing but the entry: prompts and messages are erased.
std::string menuRow2(std::string_view entry) { return fullRow("         " + std::string(entry)); }

bool showsHelp(const Picture& p) {
  const std::vector<std::string> rows = testing::helpRows();
  for (int row = 1; row <= 25; ++row)
    if (p.rowText(row) != fullRow(rows[static_cast<std::size_t>(row - 1)])) return false;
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

  for (const cases::BrowseMove& m : cases::kBrowseMoves) {
    p.press(keyFor(m.key));
    ASSERT_TRUE(settlesOn(p, m.entry, markOf(m.announced))) << m.what;
  }
  EXPECT_EQ(p.picture().text(3, 10, 12), cases::kRow3AfterTheMoves)
      << "the menu scrolls with the cursor";
  p.press(keyFor({cases::MenuKey::CtrlJ}));
  ASSERT_TRUE(settlesOn(p, "organ")) << "Ctrl+J is no Enter";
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
