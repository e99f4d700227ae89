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
#include "tests/e2e/typed_keys.h"
#include "tests/support/browse_cases.h"
#include "tests/support/help_screen.h"

namespace soundmenu::e2e {
namespace {

void writeInstruments(const Sandbox& box) {
  for (const std::string_view name : cases::kInstruments) box.addFiles({name});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play");  // so that a Play by mistake shows in its log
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

Mark markOf(bool announced) { return announced ? Mark::Announced : Mark::Quiet; }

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

  for (const cases::BrowseMove& m : cases::kBrowseMoves) {
    const std::size_t mark = t.output().size();
    press(t, keyOf(m.key));
    ASSERT_TRUE(settlesOn(t, m.entry, markOf(m.announced))) << m.what;
    if (m.announced) {
      EXPECT_TRUE(announcedOnce(t.output().substr(mark), m.entry)) << m.what;
    }
  }
  EXPECT_EQ(t.textAt(3, 10, 12), cases::kRow3AfterTheMoves) << "the menu scrolls with the cursor";
  // A lone LF is Enter, as a terminal in newline mode sends it (and Ctrl+J).
  t.send("\n");
  ASSERT_TRUE(settlesOn(t, kPlay)) << "a lone LF chooses organ";
  t.send("\\");
  ASSERT_TRUE(settlesOn(t, "organ")) << "back slash returns to it";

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
