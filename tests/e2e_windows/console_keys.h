// The keys the menu knows, as the key records a Windows console gives for
// them on a US keyboard: virtual key, PC scan code, character and the
// control key state.
#pragma once

#include <windows.h>

#include "tests/support/menu_keys.h"

namespace soundmenu::e2e_windows {

struct Key {
  WORD virtualKey = 0;
  WORD scanCode = 0;
  wchar_t character = 0;
  DWORD controlState = 0;
};

// A key with Shift, Ctrl or Alt held.
Key withShift(Key key);
Key withCtrl(Key key);
Key withAlt(Key key);

// The key that types `c` (ASCII letters, digits, blank and the punctuation
// of the menu's keys; Shift for capitals and shifted punctuation).
Key keyFor(char c);
// A key of the tables both backends' tests share.
Key keyFor(const cases::TypedKey& typed);

namespace keys {

inline constexpr Key kEnter{VK_RETURN, 0x1c, L'\r'};
inline constexpr Key kEsc{VK_ESCAPE, 0x01, 0x1b};
inline constexpr Key kTab{VK_TAB, 0x0f, L'\t'};
inline constexpr Key kBackspace{VK_BACK, 0x0e, 0x08};
inline constexpr Key kSpace{VK_SPACE, 0x39, L' '};
inline constexpr Key kUp{VK_UP, 0x48, 0, ENHANCED_KEY};
inline constexpr Key kDown{VK_DOWN, 0x50, 0, ENHANCED_KEY};
inline constexpr Key kLeft{VK_LEFT, 0x4b, 0, ENHANCED_KEY};
inline constexpr Key kRight{VK_RIGHT, 0x4d, 0, ENHANCED_KEY};
inline constexpr Key kHome{VK_HOME, 0x47, 0, ENHANCED_KEY};
inline constexpr Key kEnd{VK_END, 0x4f, 0, ENHANCED_KEY};
inline constexpr Key kPageUp{VK_PRIOR, 0x49, 0, ENHANCED_KEY};
inline constexpr Key kPageDown{VK_NEXT, 0x51, 0, ENHANCED_KEY};
inline constexpr Key kInsert{VK_INSERT, 0x52, 0, ENHANCED_KEY};
inline constexpr Key kDelete{VK_DELETE, 0x53, 0, ENHANCED_KEY};
// The keypad's 5 with Num Lock off.
inline constexpr Key kKeypad5{VK_CLEAR, 0x4c, 0};
inline constexpr Key kF1{VK_F1, 0x3b, 0};
inline constexpr Key kF2{VK_F2, 0x3c, 0};
inline constexpr Key kF3{VK_F3, 0x3d, 0};
inline constexpr Key kF4{VK_F4, 0x3e, 0};

}  // namespace keys

}  // namespace soundmenu::e2e_windows
