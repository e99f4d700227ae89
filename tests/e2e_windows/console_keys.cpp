/*
 * Turns a character, or an entry of the key tables the tests share, into the key record sent to
 * the console. A character is first brought back to the unshifted one of its key, which then gives
 * both the virtual key and the scan code; Shift returns last, as a control state bit. Named keys
 * are the header's constants, with modifiers added to a copy. A character found on no key throws
 * std::invalid_argument.
 */
#include "tests/e2e_windows/console_keys.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

namespace soundmenu::e2e_windows {

namespace {

// The US keyboard's scan codes by the unshifted character of the key.
constexpr std::string_view kRowKeys[] = {
    "1234567890-=",  // 0x02
    "qwertyuiop[]",  // 0x10
    "asdfghjkl;'`",  // 0x1e
    "\\zxcvbnm,./",  // 0x2b
};
// The code of each row's first key. Codes run on along a row, so the place in the row is added:
// 'd' is at place 2 of the third, 0x1e + 2 = 0x20.
constexpr WORD kRowStarts[] = {0x02, 0x10, 0x1e, 0x2b};
// The shifted characters, each above the one at the same place.
constexpr std::string_view kShifted = "!@#$%^&*()_+~|{}:\"<>?";
// Must stay as long as kShifted: a place found there indexes this one unchecked.
constexpr std::string_view kUnshifted = "1234567890-=`\\[];',./";

WORD scanCodeOf(char plain) {
  for (std::size_t r = 0; r < std::size(kRowKeys); ++r) {
    const auto at = kRowKeys[r].find(plain);
    if (at != std::string_view::npos) return static_cast<WORD>(kRowStarts[r] + at);
  }
  throw std::invalid_argument(std::string("no key types ") + plain);
}

WORD virtualKeyOf(char plain) {
  // Letters and digits have their upper case ASCII code as virtual key: 'a' gives 0x41.
  if (std::isalnum(static_cast<unsigned char>(plain)))
    return static_cast<WORD>(std::toupper(static_cast<unsigned char>(plain)));
  switch (plain) {
    case '`': return VK_OEM_3;
    case '\\': return VK_OEM_5;
    case '-': return VK_OEM_MINUS;
    case '=': return VK_OEM_PLUS;
    case '[': return VK_OEM_4;
    case ']': return VK_OEM_6;
    case ';': return VK_OEM_1;
    case '\'': return VK_OEM_7;
    case ',': return VK_OEM_COMMA;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    default: throw std::invalid_argument(std::string("no key types ") + plain);
  }
}

}  // namespace

Key withShift(Key key) {
  // Or-ed in, so that the ENHANCED_KEY of an arrow stays set.
  key.controlState |= SHIFT_PRESSED;
  return key;
}

Key withCtrl(Key key) {
  key.controlState |= LEFT_CTRL_PRESSED;
  return key;
}

Key withAlt(Key key) {
  key.controlState |= LEFT_ALT_PRESSED;
  return key;
}

Key keyFor(char c) {
  // The blank is in none of the tables above and would throw below.
  if (c == ' ') return keys::kSpace;
  const unsigned char u = static_cast<unsigned char>(c);
  bool shifted = std::isupper(u) != 0;
  char plain = static_cast<char>(std::tolower(u));
  // isupper is false for these, so Shift comes from the table: '%' at place 4 becomes '5'.
  if (const auto at = kShifted.find(c); at != std::string_view::npos) {
    shifted = true;
    plain = kUnshifted[at];
  }
  // The record keeps the character as typed, not the plain one: 'A' goes out as 0x41, 0x1e, 'A'
  // with Shift.
  Key key{virtualKeyOf(plain), scanCodeOf(plain), static_cast<wchar_t>(u)};
  return shifted ? withShift(key) : key;
}

Key keyFor(const cases::TypedKey& typed) {
  using cases::MenuKey;
  switch (typed.key) {
    case MenuKey::Character: return keyFor(typed.character);
    case MenuKey::Up: return keys::kUp;
    case MenuKey::Down: return keys::kDown;
    case MenuKey::Left: return keys::kLeft;
    case MenuKey::Right: return keys::kRight;
    case MenuKey::Space: return keys::kSpace;
    case MenuKey::Insert: return keys::kInsert;
    case MenuKey::Delete: return keys::kDelete;
    case MenuKey::Backspace: return keys::kBackspace;
    case MenuKey::PageUp: return keys::kPageUp;
    case MenuKey::PageDown: return keys::kPageDown;
    case MenuKey::Home: return keys::kHome;
    case MenuKey::End: return keys::kEnd;
    case MenuKey::Tab: return keys::kTab;
    case MenuKey::Esc: return keys::kEsc;
    case MenuKey::Enter: return keys::kEnter;
    case MenuKey::Keypad5: return keys::kKeypad5;
    case MenuKey::F1: return keys::kF1;
    case MenuKey::F2: return keys::kF2;
    case MenuKey::F3: return keys::kF3;
    case MenuKey::F4: return keys::kF4;
    case MenuKey::CtrlUp: return withCtrl(keys::kUp);
    case MenuKey::AltDown: return withAlt(keys::kDown);
    case MenuKey::CtrlHome: return withCtrl(keys::kHome);
    case MenuKey::ShiftUp: return withShift(keys::kUp);
    case MenuKey::ShiftDown: return withShift(keys::kDown);
    case MenuKey::CtrlF1: return withCtrl(keys::kF1);
    case MenuKey::AltF2: return withAlt(keys::kF2);
    case MenuKey::ShiftF3: return withShift(keys::kF3);
    // Spelled out because the character is the line feed; keyFor('j') would put 'j' there.
    case MenuKey::CtrlJ: return withCtrl(Key{'J', 0x24, L'\n'});
  }
  return {};
}

}  // namespace soundmenu::e2e_windows
