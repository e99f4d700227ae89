/*
 * Feeds a LineEditor one key at a time and checks the characters kept, the cells echoed and the
 * cursor. The answer starts at row 2, column 39, and runs on into row 3, which makes 122 cells;
 * they begin as dots so that a blank written by backspace or Esc can be told from a cell left
 * alone. The last two tests go through the platform instead, where readLine collects keys up to
 * Enter and waitForKey takes a single one.
 */
#include "menu/line_edit.h"

#include <gtest/gtest.h>

#include "menu/key_input.h"
#include "platform/key_codes.h"
#include "platform/virtual/virtual_platform.h"

namespace soundmenu {
namespace {

// Rows 2 and 3 start full of dots, so that every blank written shows.
Screen preparedScreen() {
  Screen screen;
  screen.placeCursor(2, 1);
  screen.writeScreen(std::string(2 * kColumns, '.'));
  // The editor is given only the screen, so its line starts where this cursor stands; it must be
  // set before the editor is built.
  screen.placeCursor(2, 39);
  return screen;
}

// Row 2 from column 39 (42 cells) followed by row 3 (80 cells).
std::string answerCells(const Screen& screen) {
  // A byte offset of 38 is column 39 only because the cells to its left hold dots, one byte each.
  return screen.rowText(2).substr(38) + screen.rowText(3);
}

// `shown` then dots up to the 122 answer cells.
std::string dotsAfter(const std::string& shown) {
  // decodeUtf8 moves i past one character, so cells counts characters, not bytes. That fits only
  // characters one cell wide, and more than 122 of them would make the subtraction wrap.
  std::size_t cells = 0;
  for (std::size_t i = 0; i < shown.size(); ++cells) decodeUtf8(shown, i);
  return shown + std::string(122 - cells, '.');
}

std::string joined(const std::vector<std::string>& characters) {
  std::string text;
  for (const auto& c : characters) text += c;
  return text;
}

struct EditCase {
  const char* name;
  std::vector<std::string> keys;
  std::string text;   // the line so far
  std::string cells;  // answer cells as dotsAfter() gives them
  Position cursor;    // screen path cursor afterwards
  // Left out in the rows without an Enter.
  bool ended = false;
};

TEST(LineEditor, EchoesAndEditsAsKeysArrive) {
  const std::string x42(42, 'x');
  // Columns 39 to 80 hold 42 characters: the 43rd lands on row 3 and leaves the cursor at column
  // 2. The limit of 64 puts 22 on row 3, hence column 23.
  const EditCase cases[] = {
      {"typed text is echoed", {"a", "b", "c"}, "abc", dotsAfter("abc"), {2, 42}},
      {"backspace blanks the last character and steps back",
       {"a", "b", "c", "\x08", "\x08"}, "a", dotsAfter("a  "), {2, 40}},
      {"a character after backspace takes the freed cell",
       {"a", "b", "\x08", "z"}, "az", dotsAfter("az"), {2, 41}},
      {"backspace on an empty line writes nothing", {"\x08"}, "", dotsAfter(""), {2, 39}},
      {"esc clears the line on the screen too",
       {"a", "b", "c", "\x1b"}, "", dotsAfter("   "), {2, 39}},
      {"typing goes on after esc", {"a", "b", "\x1b", "q"}, "q", dotsAfter("q "), {2, 40}},
      {"extended keys are ignored, even with a letter as scan code",
       {extendedKey(ScanCode::Up), extendedKey(ScanCode::F1), "a", extendedKey(ScanCode::Delete)}, "a", dotsAfter("a"), {2, 40}},
      {"other control characters are ignored",
       {"\t", "\x01", "\x7f", "\xc2\x85", "a"}, "a", dotsAfter("a"), {2, 40}},
      {"a multi-byte character is one cell and one backspace",
       {"\xc3\xa9", "t", "\xc3\xa9", "\x08"}, "\xc3\xa9t", dotsAfter("\xc3\xa9t "), {2, 41}},
      {"enter ends the line at column 1 of the next row",
       {"a", "b", "\r"}, "ab", dotsAfter("ab"), {3, 1}, true},
      {"a line past column 80 continues on row 3",
       std::vector<std::string>(43, "x"), std::string(43, 'x'), dotsAfter(x42 + "x"), {3, 2}},
      {"backspace steps back from row 3 to column 80 of row 2",
       [] { auto k = std::vector<std::string>(43, "x"); k.insert(k.end(), {"\x08", "\x08"}); return k; }(),
       std::string(41, 'x'), dotsAfter(std::string(41, 'x') + "  "), {2, 80}},
      {"enter on a full row 2 goes to row 3",
       [] { auto k = std::vector<std::string>(42, "x"); k.push_back("\r"); return k; }(),
       x42, dotsAfter(x42), {3, 1}, true},
      {"characters past 64 are ignored",
       std::vector<std::string>(70, "x"), std::string(64, 'x'), dotsAfter(std::string(64, 'x')), {3, 23}},
      {"after a backspace at the limit one more character fits",
       [] { auto k = std::vector<std::string>(64, "x"); k.insert(k.end(), {"\x08", "y", "z"}); return k; }(),
       std::string(63, 'x') + "y", dotsAfter(std::string(63, 'x') + "y"), {3, 23}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen = preparedScreen();
    LineEditor editor(screen);
    bool ended = false;
    // Holds the answer of the last feed alone, so an Enter has to be the last key of its row.
    for (const auto& key : c.keys) ended = editor.feed(key);
    EXPECT_EQ(joined(editor.characters()), c.text);
    EXPECT_EQ(answerCells(screen), c.cells);
    EXPECT_EQ(screen.screenCursor(), c.cursor);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(editor.ended(), c.ended);
  }
}

TEST(LineEditor, WideCharactersTakeTwoCellsAndMarksJoinTheirLetter) {
  // The first two take two cells each; the third is a combining mark, which takes none of its own.
  const std::string day = "\u65e5", book = "\u672c", acute = "\u0301";
  const struct {
    const char* name;
    std::vector<std::string> keys;
    std::string text;
    std::string shown;  // the answer cells up to the dots
    // Counts the cells touched so far, blanked ones included, where the field cells counts what is
    // still covered: two wide characters and a backspace give 4 and 2.
    int shownCells;
    Position cursor;
    int cells;          // what the echo covers now
  } cases[] = {
      {"a wide character takes two cells", {day, book}, day + book, day + book,
       4, {2, 43}, 4},
      {"backspace blanks both its cells", {day, book, "\x08"}, day, day + "  ",
       4, {2, 41}, 2},
      {"a mark joins the letter before it", {"e", acute, "x"}, "e" + acute + "x",
       "e" + acute + "x", 2, {2, 41}, 2},
      {"backspace takes the mark and leaves the letter", {"e", acute, "\x08"},
       "e", "e", 1, {2, 40}, 1},
      {"a mark typed after a backspace joins the letter left",
       {"e", "x", "\x08", acute}, "e" + acute, "e" + acute + " ", 2, {2, 40}, 1},
      {"esc clears wide characters and marks", {day, "e", acute, "\x1b"}, "",
       "   ", 3, {2, 39}, 0},
      {"a wide character at column 80 goes on at row 3",
       [&] { std::vector<std::string> k(41, "x"); k.push_back(day); return k; }(),
       std::string(41, 'x') + day, std::string(41, 'x') + " " + day, 44, {3, 3},
       44},
      {"backspace from row 3 goes back to column 80",
       [&] { std::vector<std::string> k(41, "x"); k.insert(k.end(), {day, "\x08"}); return k; }(),
       std::string(41, 'x'), std::string(41, 'x') + "   ", 44, {2, 80}, 41},
  };
  // After 41 x only column 80 is free, too narrow for a wide character, so it stays blank and the
  // character goes to row 3: 41 + 1 + 2 = 44 cells, cursor at column 3. A backspace gives back the
  // skipped cell too, which leaves 41.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen = preparedScreen();
    LineEditor editor(screen);
    for (const auto& key : c.keys) editor.feed(key);
    EXPECT_EQ(joined(editor.characters()), c.text);
    EXPECT_EQ(answerCells(screen), c.shown + std::string(122 - c.shownCells, '.'));
    EXPECT_EQ(screen.screenCursor(), c.cursor);
    EXPECT_EQ(editor.cells(), c.cells);
  }
}

TEST(LineEditor, CountsCharactersNotBytes) {
  Screen screen = preparedScreen();
  LineEditor editor(screen);
  // The 64 characters kept are 128 bytes; a limit of 64 bytes would have stopped at 32 characters.
  for (int i = 0; i < 70; ++i) editor.feed("\xc3\xa9");
  EXPECT_EQ(editor.characters().size(), LineEditor::kMaxCharacters);
  EXPECT_EQ(screen.screenCursor(), (Position{3, 23}));
}

TEST(ReadLine, ReadsKeysTypedAheadAndKeysStillToComeInOrder) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  platform.pushKeys({"a", "b"});
  platform.pushKey("c", platform.now + 5);
  platform.pushKey("\r", platform.now + 6);
  // One key of five characters, due after Enter; readLine must neither wait for it nor take it.
  platform.pushKey("after", platform.now + 7);
  ctx.screen().placeCursor(2, 39);
  EXPECT_EQ(joined(readLine(ctx).characters), "abc");
  EXPECT_EQ(ctx.screen().rowText(2).substr(38, 3), "abc");
  // The key after Enter is left for whatever reads next.
  EXPECT_EQ(waitForKey(ctx), "after");
}

TEST(WaitForKey, TakesAPendingKeyAtOnceAndLeavesTheRest) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  platform.pushKeys({extendedKey(ScanCode::F1), "z"});
  const double before = platform.now;
  EXPECT_EQ(waitForKey(ctx), extendedKey(ScanCode::F1));
  EXPECT_EQ(platform.now, before);
  EXPECT_EQ(platform.readKey(), "z");
}

}  // namespace
}  // namespace soundmenu
