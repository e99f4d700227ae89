// Key strings and their codes: what one read of the keyboard gives. A key
// that yields a character is that character (UTF-8); one that yields none
// is NUL followed by the PC keyboard's scan code for it.
#pragma once

#include <string>
#include <string_view>

namespace soundmenu {

// The scan codes the program names: those of the PC keyboard's extended
// keys. Alt with a character key gives the code of that key's place on the
// keyboard (see the key sequences). Shift with a cursor or editing key gives
// the plain key's code, as on a PC.
enum class ScanCode : int {
  CtrlTwo = 3,  // Ctrl+2 (Ctrl+@, Ctrl+Space): the terminal sends NUL
  ShiftTab = 15,
  AltO = 24,
  AltLeftBracket = 26,
  F1 = 59,
  F2 = 60,
  F3 = 61,
  F4 = 62,
  F5 = 63,
  F6 = 64,
  F7 = 65,
  F8 = 66,
  F9 = 67,
  F10 = 68,
  Home = 71,
  Up = 72,
  PageUp = 73,
  Left = 75,
  Centre = 76,  // keypad 5
  Right = 77,
  End = 79,
  Down = 80,
  PageDown = 81,
  Insert = 82,
  Delete = 83,
  ShiftF1 = 84,  // Shift+F1..F10: 84..93
  ShiftF2 = 85,
  ShiftF3 = 86,
  ShiftF4 = 87,
  ShiftF5 = 88,
  ShiftF6 = 89,
  ShiftF7 = 90,
  ShiftF8 = 91,
  ShiftF9 = 92,
  ShiftF10 = 93,
  CtrlF1 = 94,  // Ctrl+F1..F10: 94..103
  CtrlF2 = 95,
  CtrlF3 = 96,
  CtrlF4 = 97,
  CtrlF5 = 98,
  CtrlF6 = 99,
  CtrlF7 = 100,
  CtrlF8 = 101,
  CtrlF9 = 102,
  CtrlF10 = 103,
  AltF1 = 104,  // Alt+F1..F10: 104..113
  AltF2 = 105,
  AltF3 = 106,
  AltF4 = 107,
  AltF5 = 108,
  AltF6 = 109,
  AltF7 = 110,
  AltF8 = 111,
  AltF9 = 112,
  AltF10 = 113,
  CtrlLeft = 115,
  CtrlRight = 116,
  CtrlEnd = 117,
  CtrlPageDown = 118,
  CtrlHome = 119,
  CtrlPageUp = 132,
  F11 = 133,
  F12 = 134,
  ShiftF11 = 135,
  ShiftF12 = 136,
  CtrlF11 = 137,
  CtrlF12 = 138,
  AltF11 = 139,
  AltF12 = 140,
  CtrlUp = 141,
  CtrlCentre = 143,
  CtrlDown = 145,
  CtrlInsert = 146,
  CtrlDelete = 147,
  AltHome = 151,
  AltUp = 152,
  AltPageUp = 153,
  AltLeft = 155,
  AltRight = 157,
  AltEnd = 159,
  AltDown = 160,
  AltPageDown = 161,
  AltInsert = 162,
  AltDelete = 163,
};

constexpr int code(ScanCode scanCode) { return static_cast<int>(scanCode); }

// Control characters the dispatch reads by their code.
inline constexpr int kBackspaceCode = 8;
inline constexpr int kTabCode = 9;
inline constexpr int kEnterCode = 13;
inline constexpr int kEscapeCode = 27;
inline constexpr int kSpaceCode = 32;
inline constexpr int kBackSlashCode = 92;
inline constexpr int kGraveCode = 96;

// The code of the last character of a key string (the scan code of an
// extended key); 0 for the empty string.
int keyCode(std::string_view key);
// The code of the first character; 0 for an extended key or "".
int firstCharacterCode(std::string_view key);

// An extended key string: NUL followed by the scan code.
std::string extendedKey(int scanCode);
inline std::string extendedKey(ScanCode scanCode) { return extendedKey(code(scanCode)); }

}  // namespace soundmenu
