// The keys the end-to-end tests of both backends press, by name; each
// harness sends a key its own way (a terminal's bytes, a console's key
// records), so that one table of cases serves both.
#pragma once

namespace soundmenu::cases {

enum class MenuKey {
  Character,  // the key that types `character`
  Up, Down, Left, Right, Space, Insert, Delete, Backspace, PageUp, PageDown, Home, End,
  Tab, Esc, Enter, Keypad5, F1, F2, F3, F4,
  CtrlUp, AltDown, CtrlHome, ShiftUp, ShiftDown, CtrlF1, AltF2, ShiftF3, CtrlJ,
};

struct TypedKey {
  MenuKey key;
  char character = 0;
};

constexpr TypedKey typed(char c) { return {MenuKey::Character, c}; }

}  // namespace soundmenu::cases
