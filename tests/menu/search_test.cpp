/*
 * Checks the menu search from the typed line to the cursor it leaves, through searchAction, which
 * prompts for a text, and repeatSearch, which goes on with the text stored in the state. A table
 * sets up the state, scripts timed keys on a virtual platform, runs one of the two and compares
 * the state, the console and screen rows 2 and 3. Separate tests let the scripted keys run out to
 * look at the screen in mid-wait, or watch the virtual clock to see what ends the wait.
 */
#include "menu/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/virtual/virtual_platform.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/spin_guard.h"

namespace soundmenu {
namespace {

const std::vector<std::string> kNames = {
    "apple.wav",     // 4
    "brick.voc",     // 5
    "chorus.wav",    // 6
    "drumloop.mid",  // 7, the entry count
};

// Both texts are 28 cells long, and the erased widths in the table build on that: 28 for the
// message, and 28 plus one blank plus the typed line for the prompt.
constexpr const char* kPrompt = "Enter the text to search for";
constexpr const char* kNotFound = "text not found press any key";

// The keys of a line typed at the prompt, Enter included.
std::vector<std::string> line(std::string_view text) {
  std::vector<std::string> keys;
  // Splits the text into bytes, so only ASCII may be passed; keys of several bytes are listed
  // whole in the cases that need them.
  for (char c : text) keys.emplace_back(1, c);
  keys.emplace_back("\r");
  return keys;
}

std::vector<std::string> then(std::vector<std::string> keys, const char* key) {
  keys.emplace_back(key);
  return keys;
}

// Rows 2 and 3 full of '#', so that every blank written shows.
void fillMessageRows(Screen& screen) {
  screen.placeCursor(2, 1);
  screen.writeScreen(std::string(2 * kColumns, '#'));
}

// Rows 2 and 3 after `blanks` cells from row 2, column 10 were erased.
std::string erasedFromColumn10(int blanks) {
  std::string rows(2 * kColumns, '#');
  // Index 9 is column 10, and row 3 follows row 2 in the string: 73 blanks cover the 71 cells up
  // to column 80 and then two cells of row 3.
  rows.replace(9, blanks, std::string(blanks, ' '));
  return rows;
}

enum class Action { Search, Repeat };

struct SearchCase {
  const char* name;
  Action action;
  int cursor;
  std::string searchText;          // before the action
  std::vector<std::string> keys;   // typed line, then the key for the message
  int wantCursor;
  bool wantNotFound;
  std::string wantSearchText;
  int wantErased;                  // cells blanked from row 2, column 10, by the
                                   // erase after the prompt or the message; the rest
                                   // of row 2 is blanked before either is shown
  const std::vector<std::string>* names = &kNames;
};

// Search starts at entry 4 whatever the cursor, as the case that goes from 7 back to 5 shows.
// Repeat starts one past the cursor and does not wrap round. Either way a failed search ends on
// entry 2 once a key has dismissed the message.
TEST(Search, FindsMovesAndReportsAsTheKeysSay) {
  const std::vector<std::string> noNames;
  const std::string e = "\xc3\xa9";  // two bytes, one character
  const auto times = [](std::string_view text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  // The four-accent name tells a cut by characters from one by bytes: eight bytes of the typed
  // line are four accents, which would match entry 4 instead of 5.
  const std::vector<std::string> accented = {times(e, 4) + ".wav", times(e, 8) + ".wav"};
  std::vector<std::string> nineAccents(9, e);
  nineAccents.emplace_back("\r");
  // "DRUMLOOPXY" is erased with 29 + 10 = 39 cells though only eight characters are searched for.
  // Three wide characters add two cells each and give 35; a letter and its mark add one for each
  // character and give 31.
  const SearchCase cases[] = {
      {"repeat before any search moves to the next entry",
       Action::Repeat, 5, "", {}, 6, false, "", 0},
      {"repeat before any search on the entry count is not found",
       Action::Repeat, 7, "", {"k"}, 2, true, "", 28},
      {"nothing typed finds the first file name",
       Action::Search, 6, "old", line(""), 4, false, "", 29},
      {"nothing typed with no file names is not found",
       Action::Search, 1, "old", then(line(""), "k"), 2, true, "", 29, &noNames},
      {"ten characters search for the first eight, lower-cased",
       Action::Search, 1, "", line("DRUMLOOPXY"), 7, false, "drumloop", 39},
      {"capitals find lower-case names",
       Action::Search, 7, "", line("BrICK"), 5, false, "brick", 34},
      {"an extension's letters match though the menu hides them",
       Action::Search, 1, "", line("wav"), 4, false, "wav", 32},
      {"repeat walks on to the next match",
       Action::Repeat, 4, "wav", {}, 6, false, "wav", 0},
      {"repeat after the last match is not found",
       Action::Repeat, 6, "wav", {"k"}, 2, true, "wav", 28},
      {"search never examines the control entries",
       Action::Search, 1, "", then(line("zok"), "k"), 2, true, "zok", 32},
      {"repeat from entry 1 examines the control entries",
       Action::Repeat, 1, "a", {}, 2, false, "a", 0},
      {"repeat after the not-found message stops on Replay",
       Action::Repeat, 2, "a", {}, 3, false, "a", 0},
      {"the capitals of the control entries never match",
       Action::Repeat, 1, "p", {}, 3, false, "p", 0},
      {"a match at the cursor is not found again",
       Action::Repeat, 7, "drum", {"k"}, 2, true, "drum", 28},
      {"no entry beyond the entry count is examined",
       Action::Repeat, 7, " ", {"k"}, 2, true, " ", 28},
      {"with no file names the cursor past the count examines nothing",
       Action::Repeat, 4, "", {"k"}, 2, true, "", 28, &noNames},
      {"eight characters of two bytes each are kept whole",
       Action::Search, 1, "", nineAccents, 5, false, times(e, 8), 38, &accented},
      {"the erase follows a long line onto row 3",
       Action::Search, 1, "", then(line(std::string(50, 'x')), "k"), 2, true,
       "xxxxxxxx", 79},
      {"the erase covers both cells of each wide character",
       Action::Search, 1, "", {"\u65e5", "\u672c", "\u8a9e", "\r", "k"}, 2,
       true, "\u65e5\u672c\u8a9e", 35},
      {"a mark joins its letter's cell; still one blank per character",
       Action::Search, 1, "", {"e", "\u0301", "\r", "k"}, 2, true,
       "e\u0301", 31},
      {"a wide character wrapped from column 80 is erased on row 3",
       Action::Search, 1, "",
       [] {
         // The 41 letters end in column 79, so the wide character has no room in column 80 and
         // goes to row 3. The erase spans the skipped cell and two more: 29 + 41 + 1 + 2 = 73.
         auto k = line(std::string(41, 'x'));
         k.insert(k.end() - 1, "\u65e5");
         k.push_back("k");
         return k;
       }(),
       2, true, "xxxxxxxx", 73},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPlatform platform;
    Context ctx{platform, State{}};
    State& s = ctx.state;
    testing::setMenu(s, *c.names);
    s.cursor = c.cursor;
    s.searchText = c.searchText;
    s.typeAhead = "zz";
    s.typeAheadCount = 2;
    fillMessageRows(ctx.screen());
    // Typed a key every 10 ms, as the keyboard buffer takes no more than 16
    // at once.
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      platform.pushKey(c.keys[i], platform.now + 0.01 * static_cast<double>(i));

    const Step next =
        c.action == Action::Search ? searchAction(ctx) : repeatSearch(ctx);

    EXPECT_EQ(next, Step::Redraw);
    EXPECT_EQ(s.cursor, c.wantCursor);
    EXPECT_EQ(s.searchText, c.wantSearchText);
    std::vector<std::string> console;
    if (c.action == Action::Search) console.push_back(kPrompt);
    if (c.wantNotFound) console.push_back(kNotFound);
    EXPECT_EQ(platform.consoleOutput, console);
    // Showing the prompt or the message blanks the 71 cells up to column 80, so a smaller
    // wantErased leaves no trace of its own; 79 shows as 8 blanks on row 3.
    const int restOfRow2 = kColumns - 9;
    const bool shown = c.action == Action::Search || c.wantNotFound;
    EXPECT_EQ(ctx.screen().rowText(2) + ctx.screen().rowText(3),
              erasedFromColumn10(shown ? std::max(c.wantErased, restOfRow2) : c.wantErased));
    EXPECT_EQ(platform.readKey(), "") << "every key is taken, none more";
    EXPECT_EQ(s.typeAhead, "zz");
    EXPECT_EQ(s.typeAheadCount, 2);
  }
}

TEST(Search, ShowsThePromptAndTheEchoWhileTheLineIsTyped) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  testing::setMenu(ctx.state, kNames);
  platform.pushKeys({"a", "B"});
  // With no Enter in the script the line is not finished: the wait for the next key throws, and
  // the screen can be looked at as it stood in mid-line.
  EXPECT_THROW(searchAction(ctx), ScriptEnded);
  EXPECT_EQ(ctx.screen().rowText(2).substr(9, 31),
            std::string(kPrompt) + " aB");
  EXPECT_EQ(ctx.screen().hardwareCursor(), (Position{2, 39}))
      << "a hidden cursor stays where the prompt's place left it";
}

TEST(Search, NotFoundMessageWaitsForAKey) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  testing::setMenu(ctx.state, kNames);
  ctx.state.cursor = 7;
  // No key is scripted, so the throw stops the action while the message is up; the cursor is still
  // on 7 and goes to Play only after a key.
  EXPECT_THROW(repeatSearch(ctx), ScriptEnded);
  EXPECT_EQ(ctx.screen().rowText(2).substr(9, 28), kNotFound);
  EXPECT_EQ(ctx.state.cursor, 7);
}

TEST(Search, APendingKeyDismissesTheNotFoundMessageAtOnce) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  testing::setMenu(ctx.state, kNames);
  ctx.state.cursor = 7;
  // Enter dismisses the message and selects nothing; the key behind it stays.
  platform.pushKeys({"\r", "z"});
  // Waiting would move the virtual clock, so an equal time shows that the pending key was taken
  // without a wait.
  const double before = platform.now;
  EXPECT_EQ(repeatSearch(ctx), Step::Redraw);
  EXPECT_EQ(platform.now, before);
  EXPECT_EQ(ctx.state.cursor, kPlayEntry);
  EXPECT_EQ(platform.readKey(), "z");
}

TEST(Search, WaitsForAKeyStillToCome) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  testing::setMenu(ctx.state, kNames);
  ctx.state.cursor = 7;
  const double typedAt = platform.now + 10;
  platform.pushKey("k", typedAt);
  EXPECT_EQ(repeatSearch(ctx), Step::Redraw);
  EXPECT_GE(platform.now, typedAt);
  EXPECT_EQ(ctx.state.cursor, kPlayEntry);
}

}  // namespace
}  // namespace soundmenu

namespace soundmenu {
namespace {

// Fails a wait that wakes again and again without anything to read.
TEST(Search, AJoystickPressLeavesTheWaitToTheButtonTraps) {
  testing::SpinGuardPlatform platform;
  Context ctx{platform, State{}};
  testing::setMenu(ctx.state, kNames);
  ctx.state.cursor = 7;
  ctx.state.buttonEvent = ButtonEvent::None;
  platform.setTrap(1, true);
  platform.setTrap(2, true);
  // The press lasts half a second and the key comes at five, so a wait that ended on the press
  // would leave the clock short of typedAt.
  platform.holdButton(1, platform.now, platform.now + 0.5);
  const double typedAt = platform.now + 5;
  platform.pushKey("k", typedAt);

  EXPECT_EQ(repeatSearch(ctx), Step::Redraw);

  EXPECT_GE(platform.now, typedAt) << "only the key ends the wait";
  EXPECT_EQ(ctx.state.buttonEvent, ButtonEvent::Button1) << "served, for the redraw to settle";
  EXPECT_EQ(ctx.state.cursor, kPlayEntry);
}

}  // namespace
}  // namespace soundmenu
