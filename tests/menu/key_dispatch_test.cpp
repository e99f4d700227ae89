/*
 * Checks the way from a key string to a menu action in two steps. The first table asks matchKey
 * which entry a key finds and compares its action and announce flag without running anything; no
 * entry means the key belongs to type-ahead. The second sends keys through dispatchKey on a small
 * menu and checks the step, the cursor, the flag and the type-ahead count that result.
 */
#include "menu/key_dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/navigation.h"
#include "menu/search.h"
#include "platform/key_codes.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/support/menu_fixture.h"

namespace soundmenu {
namespace {

using Action = Step (*)(Context&);

// Builds an extended key, whose code follows a NUL; so ext(8) is not "\b", though both hold code
// 8.
std::string ext(ScanCode scanCode) { return extendedKey(scanCode); }
// A raw code, for the keys that share a character's code.
std::string ext(int scanCode) { return extendedKey(scanCode); }

struct Route {
  const char* what;
  std::string key;
  Action action;  // nullptr: type-ahead
  // Not looked at when action is nullptr, as there is no entry to hold it.
  bool announce;
};

// A capital whose character code equals a key's scan code takes that key's route, as H does Up
// arrow's; the lower-case letter stays with type-ahead. It does not work the other way: Alt+D has
// the space bar's code behind the NUL and goes to type-ahead. The flag belongs to the key and not
// to the action, since lineUp is quiet for Up arrow and announced for Del.
const Route kRoutes[] = {
    {"Up arrow", ext(ScanCode::Up), lineUp, 0},
    {"H shares Up arrow's code", "H", lineUp, 0},
    {"Down arrow", ext(ScanCode::Down), lineDown, 0},
    {"P", "P", lineDown, 0},
    {"Left arrow", ext(ScanCode::Left), groupBack, 0},
    {"K", "K", groupBack, 0},
    {"Right arrow", ext(ScanCode::Right), groupForward, 0},
    {"M", "M", groupForward, 0},
    {"PgUp", ext(ScanCode::PageUp), pageUp, 1},
    {"I", "I", pageUp, 1},
    {"PgDn", ext(ScanCode::PageDown), pageDown, 1},
    {"Q", "Q", pageDown, 1},
    {"Enter, Ctrl+M", "\r", selectCursorEntry, 1},
    {"Esc, Ctrl+[", "\x1b", goToTop, 1},
    {"Home", ext(ScanCode::Home), goToTop, 1},
    {"G", "G", goToTop, 1},
    {"End", ext(ScanCode::End), goToEnd, 1},
    {"O", "O", goToEnd, 1},
    {"Ins", ext(ScanCode::Insert), lineDown, 1},
    {"R", "R", lineDown, 1},
    {"Del", ext(ScanCode::Delete), lineUp, 1},
    {"S", "S", lineUp, 1},
    {"keypad centre", ext(ScanCode::Centre), redrawAlone, 1},
    {"L", "L", redrawAlone, 1},
    {"F1", ext(ScanCode::F1), helpScreen, 1},
    {";", ";", helpScreen, 1},
    {"F2", ext(ScanCode::F2), searchAction, 1},
    {"<", "<", searchAction, 1},
    {"F3", ext(ScanCode::F3), repeatSearch, 1},
    {"=", "=", repeatSearch, 1},
    {"Backspace, Ctrl+H", "\b", lineUp, 1},
    {"Tab, Ctrl+I", "\t", groupForward, 1},
    {"space bar", " ", lineDown, 1},
    {"grave accent", "`", groupBack, 1},
    {"back slash", "\\", returnToLastSelected, 1},

    {"h", "h", nullptr, 1},
    {"p", "p", nullptr, 1},
    {"capital A", "A", nullptr, 1},
    {"F4", ext(ScanCode::F4), nullptr, 1},
    {"F12", ext(ScanCode::F12), nullptr, 1},
    {"Shift+Tab", ext(ScanCode::ShiftTab), nullptr, 1},
    {"Ctrl+Left", ext(ScanCode::CtrlLeft), nullptr, 1},
    {"Ctrl+Up", ext(ScanCode::CtrlUp), nullptr, 1},
    {"Ctrl+PgDn", ext(ScanCode::CtrlPageDown), nullptr, 1},
    {"Ctrl+Home", ext(ScanCode::CtrlHome), nullptr, 1},
    {"Alt+Down", ext(ScanCode::AltDown), nullptr, 1},
    {"Alt+Del", ext(ScanCode::AltDelete), nullptr, 1},
    {"Shift+F1", ext(ScanCode::ShiftF1), nullptr, 1},
    {"Ctrl+F1", ext(ScanCode::CtrlF1), nullptr, 1},
    {"Ctrl+F3 shares the grave accent's code, in the scan code", ext(ScanCode::CtrlF3), nullptr, 1},
    {"Alt+F2", ext(ScanCode::AltF2), nullptr, 1},
    {"Alt+F12", ext(ScanCode::AltF12), nullptr, 1},
    {"Ctrl+J", "\n", nullptr, 1},
    {"Alt+D shares the space bar's code, in the scan code", ext(32), nullptr, 1},
    {"Alt+Q", ext(16), nullptr, 1},
    {"NUL 8 is not Backspace", ext(8), nullptr, 1},
    {"NUL 92 is not back slash", ext(92), nullptr, 1},
    {"Ctrl+A", "\x01", nullptr, 1},
    {"Ctrl+Z", "\x1a", nullptr, 1},
    {"byte 200", "\xc8", nullptr, 1},
    {"byte 200 after NUL", ext(200), nullptr, 1},
    {"one character of two bytes", "\xc3\xa9", nullptr, 1},
    // A paste is typed as text, whatever its first or last character.
    {"a paste ending in H", "zz toP", nullptr, 1},
    {"a paste ending in ;", "a;", nullptr, 1},
    {"a paste starting with a back slash", "\\x", nullptr, 1},
    {"a paste starting with a blank", " x", nullptr, 1},
};

TEST(KeyDispatch, RoutesEveryKeyByItsCodes) {
  for (const Route& r : kRoutes) {
    SCOPED_TRACE(r.what);
    const KeyTest* test = matchKey(r.key);
    if (r.action == nullptr) {
      EXPECT_EQ(test, nullptr);
      continue;
    }
    // ASSERT, as the next lines read through the pointer; a missing entry ends the test with the
    // later rows unchecked.
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->action, r.action);
    EXPECT_EQ(test->announce, r.announce);
  }
}

// One key sent to a fresh menu. In each row announceBefore is the opposite of wantAnnounce, so a
// dispatch that failed to set the flag would show.
struct Dispatch {
  const char* what;
  std::string key;
  bool announceBefore;
  Step wantStep;
  int wantCursor;
  bool wantAnnounce;
  // Type-ahead count afterwards; it falls to 0 for Esc and End, whose actions clear it.
  int wantCount;
};

// Menu: Exit, Play, Replay, alpha (4), bravo (5), bingo (6); cursor on 5,
// type-ahead count 1 with "b".
const Dispatch kDispatches[] = {
    {"H moves up quietly", "H", 1, Step::Redraw, 4, 0, 1},
    {"Backspace moves up announced", "\b", 0, Step::Redraw, 4, 1, 1},
    {"h goes to type-ahead", "h", 0, Step::Redraw, 5, 1, 1},
    {"i extends the buffer", "i", 0, Step::Redraw, 6, 1, 2},
    {"F4 leaves the state alone", ext(ScanCode::F4), 0, Step::Redraw, 5, 1, 1},
    {"Enter selects, announced", "\r", 0, Step::Select, 5, 1, 1},
    {"Esc goes to top and clears the count", "\x1b", 0, Step::Redraw, 1, 1, 0},
    {"End clears the count", ext(ScanCode::End), 0, Step::Redraw, 6, 1, 0},
    {"back slash goes to the last selected", "\\", 0, Step::Redraw, 1, 1, 1},
    {"centre key redraws alone", ext(ScanCode::Centre), 0, Step::Redraw, 5, 1, 1},
};

TEST(KeyDispatch, RunsTheActionWithItsAnnounceFlag) {
  for (const Dispatch& d : kDispatches) {
    SCOPED_TRACE(d.what);
    VirtualPlatform platform;
    Context ctx{platform, State{}};
    State& s = ctx.state;
    testing::setMenu(s, {"alpha.wav", "bravo.wav", "bingo.wav"});
    s.cursor = 5;
    // With b in the buffer, i makes bi and moves on to bingo (6) with count 2, while h makes bh,
    // which no name begins with, so cursor and count stay.
    s.typeAheadCount = 1;
    s.typeAhead = "b";
    s.announce = d.announceBefore;
    EXPECT_EQ(dispatchKey(ctx, d.key), d.wantStep);
    EXPECT_EQ(s.cursor, d.wantCursor);
    EXPECT_EQ(s.announce, d.wantAnnounce);
    EXPECT_EQ(s.typeAheadCount, d.wantCount);
  }
}

}  // namespace
}  // namespace soundmenu
