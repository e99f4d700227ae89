// Key records as the console gives them, and the key strings they are.
#include "platform/windows/windows_keys.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace soundmenu {
namespace {

// Builds one console record from a zeroed structure. By default it is a press with no modifier or
// lock key on; `ch` is 0 for a key that types nothing.
KEY_EVENT_RECORD record(WORD vk, WORD scan, wchar_t ch, DWORD state = 0, BOOL down = TRUE) {
  KEY_EVENT_RECORD r{};
  r.bKeyDown = down;
  r.wRepeatCount = 1;
  r.wVirtualKeyCode = vk;
  r.wVirtualScanCode = scan;
  r.uChar.UnicodeChar = ch;
  r.dwControlKeyState = state;
  return r;
}

using S = ScanCode;
constexpr DWORD kShiftKey = SHIFT_PRESSED;
constexpr DWORD kCtrlKey = LEFT_CTRL_PRESSED;
constexpr DWORD kAltKey = LEFT_ALT_PRESSED;

// The table covers the places where the fields of a record compete. Shift+H has the character code
// 72, which is also the scan code of Up, so the character must win there. AltGr arrives as right
// Alt with left Ctrl and still types its character, while left Alt with O gives an extended key
// although the record holds 'o'. Shift changes F3 but not Down. Releases and lone modifiers give
// an empty string.
TEST(WindowsKeys, EachRecordGivesThePcKeyString) {
  const struct {
    const char* what;
    KEY_EVENT_RECORD record;
    std::string key;
  } cases[] = {
      {"a", record('A', 30, L'a'), "a"},
      {"Shift+H, a character, not Up", record('H', 35, L'H', kShiftKey), "H"},
      {"é", record(0, 0, L'é'), "é"},
      {"Enter", record(VK_RETURN, 28, L'\r'), "\r"},
      {"Esc", record(VK_ESCAPE, 1, 27), "\x1b"},
      {"Esc without its character", record(VK_ESCAPE, 1, 0), "\x1b"},
      {"Backspace", record(VK_BACK, 14, 8), "\b"},
      {"Tab", record(VK_TAB, 15, L'\t'), "\t"},
      {"Shift+Tab", record(VK_TAB, 15, L'\t', kShiftKey), extendedKey(S::ShiftTab)},
      {"Ctrl+C, a key", record('C', 46, 3, kCtrlKey), "\x03"},
      {"Ctrl+2", record('2', 3, 0, kCtrlKey), extendedKey(S::CtrlTwo)},
      {"Up", record(VK_UP, 72, 0, ENHANCED_KEY), extendedKey(S::Up)},
      {"keypad Up, Num Lock off", record(VK_UP, 72, 0), extendedKey(S::Up)},
      {"keypad 8, Num Lock on", record(VK_NUMPAD8, 72, L'8', NUMLOCK_ON), "8"},
      {"keypad 5", record(VK_CLEAR, 76, 0), extendedKey(S::Centre)},
      {"Shift+Down is Down", record(VK_DOWN, 80, 0, kShiftKey), extendedKey(S::Down)},
      {"Ctrl+Home", record(VK_HOME, 71, 0, kCtrlKey), extendedKey(S::CtrlHome)},
      {"Alt+PgDn", record(VK_NEXT, 81, 0, kAltKey), extendedKey(S::AltPageDown)},
      {"F1", record(VK_F1, 59, 0), extendedKey(S::F1)},
      {"Shift+F3", record(VK_F3, 61, 0, kShiftKey), extendedKey(S::ShiftF3)},
      {"Ctrl+F2", record(VK_F2, 60, 0, kCtrlKey), extendedKey(S::CtrlF2)},
      {"F12", record(VK_F12, 88, 0), extendedKey(S::F12)},
      {"Alt+O", record('O', 24, L'o', kAltKey), extendedKey(S::AltO)},
      {"Alt+1", record('1', 2, L'1', kAltKey), extendedKey(120)},
      {"AltGr+E types €", record('E', 18, L'€', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), "€"},
      {"a release", record('A', 30, L'a', 0, FALSE), ""},
      {"Shift alone", record(VK_SHIFT, 42, 0, kShiftKey), ""},
      {"Alt alone", record(VK_MENU, 56, 0, kAltKey), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh translator for each case, because translate remembers a first surrogate half from
    // one call to the next.
    WindowsKeys keys;
    EXPECT_EQ(keys.translate(c.record), c.key);
  }
}

TEST(WindowsKeys, ACharacterBeyondTheBmpComesInTwoRecords) {
  WindowsKeys keys;
  // The halves combine to U+1F3B5: 0x3C from the first is shifted left by ten bits, 0x3B5 from the
  // second is added, then 0x10000. Nothing can be given out until the second half is there.
  EXPECT_EQ(keys.translate(record(0, 0, 0xD83C)), "");
  EXPECT_EQ(keys.translate(record(0, 0, 0xDFB5)), "🎵");
  // A lone second half is dropped, and so is a first half left alone.
  EXPECT_EQ(keys.translate(record(0, 0, 0xDFB5)), "");
  // This half is still waiting when 'a' arrives; the letter must come out alone, with nothing in
  // front of it for the lost half.
  EXPECT_EQ(keys.translate(record(0, 0, 0xD83C)), "");
  EXPECT_EQ(keys.translate(record('A', 30, L'a')), "a");
}

}  // namespace
}  // namespace soundmenu
