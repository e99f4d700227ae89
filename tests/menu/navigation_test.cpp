/*
 * Runs cursor moves, group jumps and type-ahead on small menus and checks the cursor and the
 * type-ahead state. The actions share one form, so a table row can chain several and show what one
 * hands to the next: a group jump that finds a group leaves its initial in the buffer with count
 * 1, and a typed key then extends it. Entries 1 to 3 are control entries, so the names of a list
 * start at 4.
 */
#include "menu/navigation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/support/menu_fixture.h"

namespace soundmenu {
namespace {

using Names = std::vector<std::string>;
using Action = std::function<Step(Context&)>;

// Entries 4 to 18, in ascending order of byte codes.
const Names kNames = {
    "01.wav",    // 4   lowest group, two names
    "02.wav",    // 5
    "9a.wav",    // 6
    "_z.wav",    // 7   95, between the capitals and the letters
    "a1.wav",    // 8
    "ab.wav",    // 9
    "abc.wav",   // 10
    "aqua.wav",  // 11
    "bass.wav",  // 12
    "beat.wav",  // 13
    "bell.wav",  // 14  third name of its group
    "mu.wav",    // 15
    "muse.wav",  // 16
    "zz.wav",    // 17  highest group below 128
    "\xc3\xa9t\xc3\xa9.wav",  // 18  first byte 195
};
// Not in ascending order, which shows where a search begins: group forward from 5 does not see
// beta on 4, while group back from 4 finds alpha on 5.
const Names kBetaAlpha = {"beta.wav", "alpha.wav"};
const Names kNoNames = {};
// Entries 4 to 33, more than one page of 22. Starting the numbers at 10 keeps them two digits long
// and so in order.
const Names kThirty = [] {
  Names n;
  for (int i = 0; i < 30; ++i) n.push_back("n" + std::to_string(10 + i) + ".wav");
  return n;
}();
// Initials of two bytes: à (U+00E0) and é (U+00E9) share their first byte.
const Names kAccents = {"zz.wav", "\xc3\xa0" "b.wav", "\xc3\xa9t\xc3\xa9.wav",
                        "\xc3\xa9x.wav"};  // 4, 5, 6, 7
const std::string kAGrave = "\xc3\xa0";
const std::string kEAcute = "\xc3\xa9";
// First bytes 32, 97, 127 and 128. The third literal is split after its escape because d and e are
// hex digits and would be read as part of it.
const Names kBoundaryCodes = {" sp.wav", "a.wav", "\x7f" "del.wav",
                              "\x80" "x.wav"};  // 4, 5, 6, 7

// Keeps its own copy of the key, since the table runs the action long after this call. It calls
// typeAhead directly, so no key is taken for a menu command first.
Action typed(std::string key) {
  return [key](Context& c) { return typeAhead(c, key); };
}

struct Case {
  const char* what;
  const Names* names;
  int cursor;
  // Characters typed so far, not bytes: é and t make 2, in three bytes. At 0 the next key starts a
  // new search from entry 4.
  int count;
  std::string buffer;
  std::vector<Action> actions;
  int wantCursor;
  int wantCount;
  std::string wantBuffer;  // checked only while the count is above 0
};

// Typing a, b, c from Exit goes to a1 (8), ab (9) and abc (10). A first key searches from entry 4,
// a later one from the cursor on, so with a typed and the cursor on 13, b finds nothing though ab
// is on 9. A key that finds nothing is left out of the buffer: a, x, b ends as ab. Pages are cut
// off at the ends: 20 + 22 stops at 33.
const Case kCases[] = {
    {"line up at 1 stays", &kNames, 1, 0, "", {lineUp}, 1, 0, ""},
    {"line down at the entry count wraps to Exit", &kNames, 18, 0, "", {lineDown}, 1, 0, ""},
    {"line down from Exit", &kNames, 1, 0, "", {lineDown}, 2, 0, ""},
    {"line moves keep the type-ahead state", &kNames, 12, 1, "b", {lineDown, lineUp, lineUp}, 11, 1, "b"},
    {"page down stops at the entry count", &kThirty, 20, 0, "", {pageDown}, 33, 0, ""},
    {"page up stops at 1", &kThirty, 20, 0, "", {pageUp}, 1, 0, ""},
    {"page up by 22", &kThirty, 30, 0, "", {pageUp}, 8, 0, ""},
    {"page down by 22", &kThirty, 4, 0, "", {pageDown}, 26, 0, ""},

    {"group back from the third name lands on the lower group", &kNames, 14, 0, "", {groupBack}, 8, 1, "a"},
    {"group back from the lowest group stays", &kNames, 5, 2, "02", {groupBack}, 5, 0, ""},
    {"group back from a control entry, nothing lower", &kNames, 2, 0, "", {groupBack}, 4, 0, ""},
    {"group back over punctuation", &kNames, 8, 0, "", {groupBack}, 7, 1, "_"},
    {"group back from a byte above 128", &kNames, 18, 0, "", {groupBack}, 17, 1, "z"},
    {"group back tries code 32", &kBoundaryCodes, 5, 0, "", {groupBack}, 4, 1, " "},
    {"group forward from a control entry skips entry 4's group", &kNames, 1, 0, "", {groupForward}, 6, 1, "9"},
    {"group forward over the capitals", &kNames, 6, 0, "", {groupForward}, 7, 1, "_"},
    {"group forward from the highest group stays", &kNames, 17, 0, "", {groupForward}, 17, 0, ""},
    {"group forward from a byte above 128 stays", &kNames, 18, 0, "", {groupForward}, 18, 0, ""},
    {"group forward tries code 128", &kBoundaryCodes, 6, 0, "", {groupForward}, 7, 1, "\x80"},
    {"group forward looks for the first code from the cursor only", &kBetaAlpha, 5, 0, "", {groupForward}, 5, 0, ""},
    {"group back looks from entry 4", &kBetaAlpha, 4, 0, "", {groupBack}, 5, 1, "a"},
    {"group back with no file names", &kNoNames, 1, 0, "", {groupBack}, 4, 0, ""},
    {"group forward with no file names", &kNoNames, 2, 0, "", {groupForward}, 4, 0, ""},
    {"a key after a group jump extends its initial", &kNames, 12, 0, "", {groupForward, typed("u"), typed("s")}, 16, 3, "mus"},

    {"the first key searches from entry 4", &kNames, 17, 0, "", {typed("a")}, 8, 1, "a"},
    {"a later key that still fits stays", &kNames, 1, 0, "", {typed("a"), typed("b")}, 9, 2, "ab"},
    {"a later key moves on", &kNames, 1, 0, "", {typed("a"), typed("b"), typed("c")}, 10, 3, "abc"},
    {"a-x-b: the x changes nothing", &kNames, 1, 0, "", {typed("a"), typed("x"), typed("b")}, 9, 2, "ab"},
    {"keys below the matches find nothing", &kNames, 13, 1, "a", {typed("b")}, 13, 1, "a"},
    {"a capital acts as its lower-case letter", &kNames, 1, 0, "", {typed("B")}, 12, 1, "b"},
    {"control entries never match", &kNames, 1, 1, "p", {typed("l")}, 1, 1, "p"},
    {"a capital of a control entry finds nothing", &kNames, 6, 0, "", {typed("E")}, 6, 0, ""},
    {"no file names", &kNoNames, 1, 0, "", {typed("a")}, 1, 0, ""},
    {"an entry shorter than the buffer never matches", &kNames, 15, 2, "mu", {typed("s"), typed("e"), typed("."), typed("w"), typed("a"), typed("v"), typed("x")}, 16, 8, "muse.wav"},
    {"an extended key leaves the state alone", &kNames, 12, 1, "b", {typed(extendedKey(ScanCode::F4))}, 12, 1, "b"},
    {"a control character leaves the state alone", &kNames, 12, 1, "b", {typed("\x01")}, 12, 1, "b"},
    {"a lone lead byte is not the character it begins", &kNames, 1, 0, "", {typed("\xc3")}, 1, 0, ""},
    {"a key that finds nothing leaves a two-byte character whole", &kAccents, 1, 0, "", {typed(kEAcute), typed("q"), typed("t")}, 6, 2, kEAcute + "t"},
    {"an extended key leaves a two-byte character whole", &kAccents, 1, 0, "", {typed(kEAcute), typed(extendedKey(62)), typed("x")}, 7, 2, kEAcute + "x"},
    {"a group jump takes the whole initial as its buffer", &kAccents, 7, 0, "", {groupBack, typed("b")}, 5, 2, kAGrave + "b"},
    {"initials that share a first byte are groups of their own", &kAccents, 6, 0, "", {groupBack}, 5, 1, kAGrave},

    {"go to top clears the count", &kNames, 12, 2, "be", {goToTop}, 1, 0, ""},
    {"go to end clears the count", &kNames, 12, 2, "be", {goToEnd}, 18, 0, ""},
    {"after End the next key starts from entry 4", &kNames, 12, 1, "z", {goToEnd, typed("a")}, 8, 1, "a"},
    {"back slash before any select goes to Exit", &kNames, 12, 1, "b", {returnToLastSelected}, 1, 1, "b"},
};

TEST(Navigation, EdgeCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    VirtualPlatform platform;
    Context ctx{platform, State{}};
    State& s = ctx.state;
    testing::setMenu(s, *c.names);
    s.cursor = c.cursor;
    s.typeAheadCount = c.count;
    s.typeAhead = c.buffer;
    // Redraw is wanted even from an action that changes nothing, such as line up at 1.
    for (const Action& act : c.actions) EXPECT_EQ(act(ctx), Step::Redraw);
    EXPECT_EQ(s.cursor, c.wantCursor);
    EXPECT_EQ(s.typeAheadCount, c.wantCount);
    // At count 0 the buffer may hold old text, so it is not compared.
    if (c.wantCount > 0) {
      EXPECT_EQ(s.typeAhead, c.wantBuffer);
    }
  }
}

// The table does not compare the buffer at count 0, which is what goToTop leaves, so the text is
// checked here.
TEST(Navigation, GoToTopKeepsTheBuffer) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  testing::setMenu(ctx.state, kNames);
  ctx.state.cursor = 13;
  ctx.state.typeAheadCount = 2;
  ctx.state.typeAhead = "be";
  goToTop(ctx);
  EXPECT_EQ(ctx.state.typeAhead, "be");
}

// Line down from the first blank entry, where a group jump leaves the cursor
// in an empty list, must come back to Exit rather than walk into the blanks.
TEST(Navigation, CursorStaysInRangeWithNoFileNames) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  testing::setMenu(ctx.state, kNoNames);
  // The moves share one menu, each starting where the one before it ended.
  const std::vector<Action> moves = {groupForward, lineDown, pageDown, lineDown,
                                     groupBack, pageDown, pageUp, typed("q")};
  for (const Action& move : moves) {
    move(ctx);
    EXPECT_GE(ctx.state.cursor, 1);
    // 4 and not the entry count of 3, since a group jump with no names lands on the blank entry 4.
    EXPECT_LE(ctx.state.cursor, 4);
  }
}

}  // namespace
}  // namespace soundmenu
