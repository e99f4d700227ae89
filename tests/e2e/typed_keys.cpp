/*
 * Turns a key from the shared test tables into terminal input and sends it. keyOf picks one of two
 * forms, literal bytes or an empty string with a VTermKey and modifiers, and press tells them
 * apart by the bytes alone.
 */
#include "tests/e2e/typed_keys.h"

#include "tests/e2e/keys.h"

namespace soundmenu::e2e {

Key keyOf(const cases::TypedKey& typed) {
  using cases::MenuKey;
  // The macro adds n to an enumerator, giving an int, which C++ does not convert to VTermKey
  // without the cast.
  const auto function = [](int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); };
  switch (typed.key) {
    case MenuKey::Character: return {std::string(1, typed.character)};
    case MenuKey::Up: return {"", VTERM_KEY_UP};
    case MenuKey::Down: return {"", VTERM_KEY_DOWN};
    case MenuKey::Left: return {"", VTERM_KEY_LEFT};
    case MenuKey::Right: return {"", VTERM_KEY_RIGHT};
    case MenuKey::Space: return {" "};
    case MenuKey::Insert: return {keys::kInsert};
    case MenuKey::Delete: return {keys::kDelete};
    case MenuKey::Backspace: return {keys::kBackspace};
    case MenuKey::PageUp: return {keys::kPageUp};
    case MenuKey::PageDown: return {keys::kPageDown};
    case MenuKey::Home: return {keys::kHome};
    case MenuKey::End: return {keys::kEnd};
    case MenuKey::Tab: return {keys::kTab};
    case MenuKey::Esc: return {keys::kEsc};
    case MenuKey::Enter: return {keys::kEnter};
    case MenuKey::Keypad5: return {keys::kKeypad5};
    case MenuKey::F1: return {keys::kF1};
    case MenuKey::F2: return {keys::kF2};
    case MenuKey::F3: return {keys::kF3};
    case MenuKey::F4: return {"\x1bOS"};
    // The empty string is what selects the key form: here press calls pressKey with VTERM_KEY_UP
    // and VTERM_MOD_CTRL.
    case MenuKey::CtrlUp: return {"", VTERM_KEY_UP, VTERM_MOD_CTRL};
    case MenuKey::AltDown: return {"", VTERM_KEY_DOWN, VTERM_MOD_ALT};
    case MenuKey::CtrlHome: return {"", VTERM_KEY_HOME, VTERM_MOD_CTRL};
    case MenuKey::ShiftUp: return {"", VTERM_KEY_UP, VTERM_MOD_SHIFT};
    case MenuKey::ShiftDown: return {"", VTERM_KEY_DOWN, VTERM_MOD_SHIFT};
    case MenuKey::CtrlF1: return {"", function(1), VTERM_MOD_CTRL};
    case MenuKey::AltF2: return {"", function(2), VTERM_MOD_ALT};
    case MenuKey::ShiftF3: return {"", function(3), VTERM_MOD_SHIFT};
    case MenuKey::CtrlJ: return {"\n"};
  }
  // Reached only by a value no case names; the result has no bytes and VTERM_KEY_NONE.
  return {};
}

void press(PtyTerminal& t, const Key& k) {
  // Bytes win: when they are set, key and modifiers are ignored.
  if (!k.bytes.empty())
    t.send(k.bytes);
  else
    t.pressKey(k.key, k.modifiers);
}

}  // namespace soundmenu::e2e
