// Key strings and their codes: what one read of the keyboard gives. A key
// that yields a character is that character (UTF-8); one that yields none
// is NUL followed by the PC keyboard's scan code for it.
#pragma once

#include <string>
#include <string_view>

namespace soundmenu {

// The scan codes the program names. Alt with a character key gives the code
// of that key's place on the keyboard (see the key sequences).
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
  F11 = 133,
  F12 = 134,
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
