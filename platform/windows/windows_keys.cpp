/*
 * Turns one console key record into at most one key string, testing the cases in a fixed order.
 * Releases and modifier keys drop out first; then come the keys of the table, Shift-Tab and
 * Ctrl-2, Alt with a character, and last the plain characters. An earlier case hides a later one,
 * so the order matters. Between calls only the first half of a surrogate pair is kept, so records
 * must be passed in the order they arrive.
 */
#include "platform/windows/windows_keys.h"

#include <optional>

#include "platform/key_codes.h"
#include "platform/key_sequences.h"
#include "platform/windows/windows_text.h"

namespace soundmenu {

namespace {

// The keys that yield no character, by their virtual-key code, as the
// plain key's scan code.
struct NamedKey {
  WORD vk;
  ScanCode scanCode;
};
constexpr NamedKey kNamedKeys[] = {
    {VK_UP, ScanCode::Up},          {VK_DOWN, ScanCode::Down},
    {VK_LEFT, ScanCode::Left},      {VK_RIGHT, ScanCode::Right},
    {VK_HOME, ScanCode::Home},      {VK_END, ScanCode::End},
    {VK_PRIOR, ScanCode::PageUp},   {VK_NEXT, ScanCode::PageDown},
    {VK_INSERT, ScanCode::Insert},  {VK_DELETE, ScanCode::Delete},
    {VK_CLEAR, ScanCode::Centre},   // keypad 5 without Num Lock
    {VK_F1, ScanCode::F1},          {VK_F2, ScanCode::F2},
    {VK_F3, ScanCode::F3},          {VK_F4, ScanCode::F4},
    {VK_F5, ScanCode::F5},          {VK_F6, ScanCode::F6},
    {VK_F7, ScanCode::F7},          {VK_F8, ScanCode::F8},
    {VK_F9, ScanCode::F9},          {VK_F10, ScanCode::F10},
    {VK_F11, ScanCode::F11},        {VK_F12, ScanCode::F12},
};

bool isModifierKey(WORD vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_LSHIFT: case VK_RSHIFT:
    case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU: case VK_RMENU: case VK_LWIN:
    case VK_RWIN: case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

std::optional<ScanCode> namedKey(WORD vk) {
  for (const NamedKey& key : kNamedKeys)
    if (key.vk == vk) return key.scanCode;
  return std::nullopt;
}

}  // namespace

std::string WindowsKeys::translate(const KEY_EVENT_RECORD& record) {
  // Returns before highSurrogate_ is touched, so a release record between the two halves of a
  // character does not break the pair.
  if (!record.bKeyDown) return "";
  const WORD vk = record.wVirtualKeyCode;
  const wchar_t ch = record.uChar.UnicodeChar;
  const DWORD state = record.dwControlKeyState;
  // Without a character the same two keys count as plain Alt and Ctrl.
  const bool altGr = ch != 0 && (state & RIGHT_ALT_PRESSED) && (state & LEFT_CTRL_PRESSED);
  const bool alt = !altGr && (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED));
  const bool ctrl = !altGr && (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED));
  const bool shift = state & SHIFT_PRESSED;
  if (isModifierKey(vk)) return "";

  if (const std::optional<ScanCode> plain = namedKey(vk)) {
    const unsigned modifiers = (shift ? kShift : 0) | (alt ? kAlt : 0) | (ctrl ? kCtrl : 0);
    return extendedKey(withModifiers(*plain, modifiers));
  }
  if (vk == VK_TAB && shift && !alt && !ctrl) return extendedKey(ScanCode::ShiftTab);
  if (vk == '2' && ctrl && !alt && ch == 0) return extendedKey(ScanCode::CtrlTwo);
  // An ASCII character is looked up in the table of altScanCode(); any other, or one not found
  // there, falls back on the scan code in the record.
  if (alt && ch != 0) {
    const std::optional<int> scanCode =
        ch < 128 ? altScanCode(static_cast<char>(ch)) : std::nullopt;
    if (scanCode) return extendedKey(*scanCode);
    if (record.wVirtualScanCode != 0) return extendedKey(record.wVirtualScanCode);
    return "";
  }
  if (ch >= 0xD800 && ch < 0xDC00) {
    highSurrogate_ = ch;
    return "";
  }
  // 0xD83D followed by 0xDE00 becomes the one character U+1F600. The kept half is cleared on use,
  // and a second half with none waiting gives nothing.
  if (ch >= 0xDC00 && ch < 0xE000) {
    const wchar_t pair[2] = {highSurrogate_, ch};
    const bool paired = highSurrogate_ != 0;
    highSurrogate_ = 0;
    return paired ? windows::narrow(std::wstring_view(pair, 2)) : "";
  }
  // A half still waiting is dropped, so that it cannot pair with a later, unrelated one.
  highSurrogate_ = 0;
  if (ch != 0) return windows::narrow(std::wstring_view(&ch, 1));
  // Keys that a console fed from a terminal may send without a character.
  switch (vk) {
    case VK_ESCAPE: return "\x1b";
    case VK_RETURN: return "\r";
    case VK_BACK: return "\b";
    case VK_TAB: return "\t";
    default: return "";
  }
}

}  // namespace soundmenu
