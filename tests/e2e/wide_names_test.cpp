// Names in Japanese script, with an emoji and with a combining accent, in a
// real terminal: each character in the cells the terminal gives it, the
// window's cut at column 80 between two characters, the search prompt's
// echo erased whole, and the player given exactly the name on disk.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/e2e/sandbox.h"
#include "tests/harness/pty_terminal.h"

namespace soundmenu::e2e {
namespace {

const std::string kCafe = "cafe\u0301";           // é as e and a combining acute
const std::string kJapanese = "\u65e5\u672c\u8a9e";  // 日本語, six cells
const std::string kEmoji = "\U0001F3B5tune";      // 🎵 takes two cells

std::string repeated(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A whole row: nine blanks, `cells` cells of `text`, blanks to column 80.
std::string menuRow(const std::string& text, int cells) {
  return std::string(9, ' ') + text + std::string(80 - 9 - cells, ' ');
}

void press(PtyTerminal& t, const char* key, int times) {
  for (int i = 0; i < times; ++i) t.send(key);
}

TEST(WideNames, ShowEveryCharacterInItsCellsAndPlayByTheirNamesOnDisk) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  // 36 wide characters: 72 cells, one more than the window has.
  const std::string longName = repeated("\u8a9e", 36);
  box.addFiles({kCafe + ".wav", kJapanese + ".wav", kEmoji + ".wav", longName + ".wav"});
  box.write("tarnevol.cfg", "play\r\n");
  // It fails: its last line names the file, for the bottom row.
  box.addPlayer("play", "echo \"cannot play $1\" >&2; exit 1");
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));

  // Sorted by their bytes: café, 日本語, 語…, 🎵tune.
  EXPECT_EQ(t.rowText(5), menuRow(kCafe, 4)) << t.dump();
  EXPECT_EQ(t.rowText(6), menuRow(kJapanese, 6)) << t.dump();
  EXPECT_EQ(t.rowText(7), menuRow(repeated("\u8a9e", 35), 70))
      << "the 36th character would end in column 81\n" << t.dump();
  EXPECT_EQ(t.rowText(8), menuRow(kEmoji, 6)) << t.dump();

  press(t, " ", 3);
  ASSERT_TRUE(settlesOn(t, kCafe));
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay));
  press(t, " ", 3);
  ASSERT_TRUE(settlesOn(t, kJapanese));
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay));
  press(t, " ", 5);
  ASSERT_TRUE(settlesOn(t, kEmoji));
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay));
  EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay " + kCafe + ".wav > nul\r\nplay " +
                                          kJapanese + ".wav > nul\r\nplay " + kEmoji +
                                          ".wav > nul\r\n");

  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return showsEntry(s, kExit, Mark::Announced) && showsHeader(s);
  })) << describeEntry(t) << t.dump();
  EXPECT_EQ(box.playerLog(), "[" + kCafe + ".wav]\n[" + kJapanese + ".wav]\n[" + kEmoji + ".wav]\n");
  // The last failure's line on the bottom row, in the cells it takes;
  // nothing of the player's beside the menu.
  EXPECT_EQ(t.rowText(25), "play: cannot play " + kEmoji + ".wav" + std::string(80 - 28, ' '))
      << t.dump();
  EXPECT_EQ(t.textAt(1, 19, 62), std::string(62, ' ')) << t.dump();
  EXPECT_EQ(t.textAt(2, 17, 64), std::string(64, ' ')) << t.dump();

  // The search: the echo of a wide character is erased whole.
  t.send(keys::kF2);
  ASSERT_TRUE(t.waitForText(2, "Enter the text to search for"));
  t.send("\u672c");
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return s.textAt(2, 39, 2) == "\u672c"; }))
      << t.dump();
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kJapanese));
  EXPECT_EQ(t.textAt(2, 10, 71), kJapanese + std::string(65, ' ')) << t.dump();

  ASSERT_TRUE(exitsFromTheTop(t));
}

}  // namespace
}  // namespace soundmenu::e2e
