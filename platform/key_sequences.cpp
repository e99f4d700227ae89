#include "platform/key_sequences.h"

#include <charconv>

#include "platform/key_codes.h"

namespace soundmenu {

namespace {

// The PC's codes for a key with Shift, Ctrl and Alt.
struct ModifiedCodes {
  ScanCode plain, shift, ctrl, alt;
};
using S = ScanCode;
constexpr ModifiedCodes kModifiedCodes[] = {
    {S::Up, S::Up, S::CtrlUp, S::AltUp},                          // Up
    {S::Down, S::Down, S::CtrlDown, S::AltDown},                  // Down
    {S::Left, S::Left, S::CtrlLeft, S::AltLeft},                  // Left
    {S::Right, S::Right, S::CtrlRight, S::AltRight},              // Right
    {S::Home, S::Home, S::CtrlHome, S::AltHome},                  // Home
    {S::End, S::End, S::CtrlEnd, S::AltEnd},                      // End
    {S::PageUp, S::PageUp, S::CtrlPageUp, S::AltPageUp},          // PgUp
    {S::PageDown, S::PageDown, S::CtrlPageDown, S::AltPageDown},  // PgDn
    {S::Insert, S::Insert, S::CtrlInsert, S::AltInsert},          // Ins
    {S::Delete, S::Delete, S::CtrlDelete, S::AltDelete},          // Del
    // Alt with a keypad key types a character by its code on a PC: no key.
    {S::Centre, S::Centre, S::CtrlCentre, S::Centre},             // keypad 5
    {S::F1, S::ShiftF1, S::CtrlF1, S::AltF1},                     // F1
    {S::F2, S::ShiftF2, S::CtrlF2, S::AltF2},                     // F2
    {S::F3, S::ShiftF3, S::CtrlF3, S::AltF3},                     // F3
    {S::F4, S::ShiftF4, S::CtrlF4, S::AltF4},                     // F4
    {S::F5, S::ShiftF5, S::CtrlF5, S::AltF5},                     // F5
    {S::F6, S::ShiftF6, S::CtrlF6, S::AltF6},                     // F6
    {S::F7, S::ShiftF7, S::CtrlF7, S::AltF7},                     // F7
    {S::F8, S::ShiftF8, S::CtrlF8, S::AltF8},                     // F8
    {S::F9, S::ShiftF9, S::CtrlF9, S::AltF9},                     // F9
    {S::F10, S::ShiftF10, S::CtrlF10, S::AltF10},                 // F10
    {S::F11, S::ShiftF11, S::CtrlF11, S::AltF11},                 // F11
    {S::F12, S::ShiftF12, S::CtrlF12, S::AltF12},                 // F12
};

struct FinalKey {
  char final;
  ScanCode scanCode;
  unsigned modifiers = 0;  // what the sequence itself says was held
};

// CSI sequences ended by a letter; parameters only carry modifiers.
constexpr FinalKey kCsiLetters[] = {
    {'A', ScanCode::Up},  // Up
    {'B', ScanCode::Down},  // Down
    {'C', ScanCode::Right},  // Right
    {'D', ScanCode::Left},  // Left
    {'E', ScanCode::Centre},  // keypad centre (xterm)
    {'G', ScanCode::Centre},  // keypad centre (Linux console, PuTTY)
    {'H', ScanCode::Home},  // Home (xterm)
    {'F', ScanCode::End},  // End (xterm)
    {'Z', ScanCode::ShiftTab},  // Shift+Tab
};

// rxvt's CSI a..d, only without parameters (CSI ? ... c answers a query).
constexpr FinalKey kCsiRxvtShifted[] = {
    {'a', ScanCode::Up, kShift},  // Shift+Up
    {'b', ScanCode::Down, kShift},  // Shift+Down
    {'c', ScanCode::Right, kShift},  // Shift+Right
    {'d', ScanCode::Left, kShift},  // Shift+Left
};

// CSI 1 ; m P..S: xterm's F1 to F4 with a modifier.
constexpr FinalKey kCsiFunctionLetters[] = {
    {'P', ScanCode::F1},  // F1
    {'Q', ScanCode::F2},  // F2
    {'R', ScanCode::F3},  // F3
    {'S', ScanCode::F4},  // F4
};

// SS3 sequences: cursor keys in application mode, F1 to F4, the keypad.
constexpr FinalKey kSs3Keys[] = {
    {'A', ScanCode::Up},  // Up
    {'B', ScanCode::Down},  // Down
    {'C', ScanCode::Right},  // Right
    {'D', ScanCode::Left},  // Left
    {'E', ScanCode::Centre},  // keypad centre
    {'H', ScanCode::Home},  // Home
    {'F', ScanCode::End},  // End
    {'P', ScanCode::F1},  // F1
    {'Q', ScanCode::F2},  // F2
    {'R', ScanCode::F3},  // F3
    {'S', ScanCode::F4},  // F4
    {'a', ScanCode::Up, kCtrl},  // Ctrl+Up (rxvt)
    {'b', ScanCode::Down, kCtrl},  // Ctrl+Down (rxvt)
    {'c', ScanCode::Right, kCtrl},  // Ctrl+Right (rxvt)
    {'d', ScanCode::Left, kCtrl},  // Ctrl+Left (rxvt)
};

// SS3 sequences of the keypad in application mode: the characters its keys
// type with NumLock on.
struct FinalCharacter {
  char final;
  char character;
};
constexpr FinalCharacter kSs3Keypad[] = {
    {'M', '\r'},  // keypad Enter
    {'X', '='},   // keypad =
    {'j', '*'},   // keypad *
    {'k', '+'},   // keypad +
    {'l', ','},   // keypad , (VT100)
    {'m', '-'},   // keypad -
    {'n', '.'},   // keypad .
    {'o', '/'},   // keypad /
    {'p', '0'},   // keypad 0
    {'q', '1'},   // keypad 1
    {'r', '2'},   // keypad 2
    {'s', '3'},   // keypad 3
    {'t', '4'},   // keypad 4
    {'u', '5'},   // keypad 5
    {'v', '6'},   // keypad 6
    {'w', '7'},   // keypad 7
    {'x', '8'},   // keypad 8
    {'y', '9'},   // keypad 9
};

// CSI n ~ (and rxvt's n $, n ^, n @ with Shift, Ctrl, Ctrl+Shift).
struct NumberKey {
  int number;
  ScanCode scanCode;
  unsigned modifiers = 0;
};
constexpr NumberKey kCsiNumbers[] = {
    {1, ScanCode::Home},    // Home (VT220, Linux console, tmux, screen)
    {2, ScanCode::Insert},    // Ins
    {3, ScanCode::Delete},    // Del
    {4, ScanCode::End},    // End (VT220, Linux console, tmux, screen)
    {5, ScanCode::PageUp},    // PgUp
    {6, ScanCode::PageDown},    // PgDn
    {7, ScanCode::Home},    // Home (rxvt)
    {8, ScanCode::End},    // End (rxvt)
    {11, ScanCode::F1},   // F1 (rxvt, PuTTY)
    {12, ScanCode::F2},   // F2
    {13, ScanCode::F3},   // F3
    {14, ScanCode::F4},   // F4
    {15, ScanCode::F5},   // F5
    {17, ScanCode::F6},   // F6
    {18, ScanCode::F7},   // F7
    {19, ScanCode::F8},   // F8
    {20, ScanCode::F9},   // F9
    {21, ScanCode::F10},   // F10
    {23, ScanCode::F11},  // F11; Shift+F1 on rxvt and the Linux console
    {24, ScanCode::F12},  // F12; Shift+F2 there
    {25, ScanCode::F3, kShift},   // Shift+F3 (rxvt, Linux console)
    {26, ScanCode::F4, kShift},   // Shift+F4
    {28, ScanCode::F5, kShift},   // Shift+F5
    {29, ScanCode::F6, kShift},   // Shift+F6
    {31, ScanCode::F7, kShift},   // Shift+F7
    {32, ScanCode::F8, kShift},   // Shift+F8
    {33, ScanCode::F9, kShift},   // Shift+F9
    {34, ScanCode::F10, kShift},  // Shift+F10
};
constexpr int kPasteStart = 200;
constexpr int kPasteEnd = 201;

// ESC [ [ A..E on the Linux console.
constexpr FinalKey kLinuxConsoleKeys[] = {
    {'A', ScanCode::F1},  // F1
    {'B', ScanCode::F2},  // F2
    {'C', ScanCode::F3},  // F3
    {'D', ScanCode::F4},  // F4
    {'E', ScanCode::F5},  // F5
};

// Alt with a character key gives the scan code of that key; the keys of a
// row have consecutive codes, Alt with a digit row key gives 120 onward.
struct AltRow {
  std::string_view plain;
  std::string_view shifted;
  int firstScanCode;
};
constexpr AltRow kAltRows[] = {
    {"qwertyuiop", "QWERTYUIOP", 16},  // top letter row
    {"asdfghjkl", "ASDFGHJKL", 30},    // middle letter row
    {"zxcvbnm", "ZXCVBNM", 44},        // bottom letter row
    {"1234567890", "!@#$%^&*()", 120}, // digit row
    {"-", "_", 130},                   // minus
    {"=", "+", 131},                   // equals
    {"[", "{", 26},                    // left bracket (after the CSI wait)
    {"]", "}", 27},                    // right bracket
    {";", ":", 39},                    // semicolon
    {"'", "\"", 40},                   // apostrophe
    {"`", "~", 41},                    // grave accent
    {"\\", "|", 43},                   // back slash
    {",", "<", 51},                    // comma
    {".", ">", 52},                    // full stop
    {"/", "?", 53},                    // slash
    {"\r", "\n", 28},                  // Enter
    {"\x7f", "\b", 14},                // Backspace
    {"\t", "", 165},                   // Tab
};

SequenceMeaning key(ScanCode scanCode, unsigned modifiers = 0) {
  return {SequenceMeaning::Key, extendedKey(withModifiers(scanCode, modifiers))};
}

template <typename Table>
const FinalKey* lookUp(const Table& table, char final) {
  for (const FinalKey& row : table)
    if (row.final == final) return &row;
  return nullptr;
}

// The numbers of a parameter string ("1;5"); -1 for one that is empty or
// not a number.
struct Params {
  int first = -1;
  int second = -1;
  int last = -1;
};

int numberAt(std::string_view text) {
  int number = -1;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? number : -1;
}

Params parseParams(std::string_view params) {
  Params p;
  int index = 0;
  for (;;) {
    const std::size_t semicolon = params.find(';');
    const int number = numberAt(params.substr(0, semicolon));
    if (index == 0) p.first = number;
    if (index == 1) p.second = number;
    p.last = number;
    if (semicolon == std::string_view::npos) break;
    params.remove_prefix(semicolon + 1);
    ++index;
  }
  return p;
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8.
unsigned modifiersFrom(int parameter) {
  return parameter >= 2 && parameter <= 16 ? static_cast<unsigned>(parameter - 1)
                                           : 0;
}

bool isTildeFinal(char final) {
  return final == '~' || final == '$' || final == '^' || final == '@';
}

// rxvt tells Shift and Ctrl by the final of its numbered keys.
unsigned rxvtModifiers(char final) {
  if (final == '$') return kShift;
  if (final == '^') return kCtrl;
  if (final == '@') return kCtrl | kShift;
  return 0;
}

SequenceMeaning numberedKey(int number, unsigned modifiers) {
  if (number == kPasteStart) return {SequenceMeaning::PasteStart, {}};
  if (number == kPasteEnd) return {SequenceMeaning::PasteEnd, {}};
  for (const NumberKey& row : kCsiNumbers)
    if (row.number == number) return key(row.scanCode, row.modifiers | modifiers);
  return {};
}

}  // namespace

ScanCode withModifiers(ScanCode plain, unsigned modifiers) {
  for (const ModifiedCodes& row : kModifiedCodes) {
    if (row.plain != plain) continue;
    if ((modifiers & (kAlt | kMeta)) != 0) return row.alt;
    if ((modifiers & kCtrl) != 0) return row.ctrl;
    if ((modifiers & kShift) != 0) return row.shift;
  }
  return plain;
}

std::optional<int> altFormOf(int scanCode) {
  for (const ModifiedCodes& row : kModifiedCodes) {
    if (row.alt == row.plain) continue;
    for (const ScanCode form : {row.plain, row.shift, row.ctrl})
      if (code(form) == scanCode) return code(row.alt);
  }
  return std::nullopt;
}

SequenceMeaning csiMeaning(std::string_view params, char final) {
  // A private prefix marks a report or a reply, never a key.
  if (!params.empty() && params.front() >= '<' && params.front() <= '?') return {};
  const Params p = parseParams(params);
  if (isTildeFinal(final))
    return numberedKey(p.first, rxvtModifiers(final) | modifiersFrom(p.second));
  if (const FinalKey* row = lookUp(kCsiLetters, final))
    return key(row->scanCode, modifiersFrom(p.second));
  if (params.empty())
    if (const FinalKey* row = lookUp(kCsiRxvtShifted, final))
      return key(row->scanCode, row->modifiers);
  if (p.first == -1 || p.first == 1)
    if (const FinalKey* row = lookUp(kCsiFunctionLetters, final))
      return key(row->scanCode, modifiersFrom(p.second));
  return {};
}

// Old xterms put the modifier alone before the final: ESC O 5 A.
SequenceMeaning ss3Meaning(std::string_view params, char final) {
  if (const FinalKey* row = lookUp(kSs3Keys, final))
    return key(row->scanCode, row->modifiers | modifiersFrom(parseParams(params).last));
  for (const FinalCharacter& row : kSs3Keypad)
    if (row.final == final) return {SequenceMeaning::Key, std::string(1, row.character)};
  return {};
}

SequenceMeaning linuxConsoleMeaning(char final) {
  if (const FinalKey* row = lookUp(kLinuxConsoleKeys, final)) return key(row->scanCode);
  return {};
}

std::optional<int> altScanCode(char c) {
  for (const AltRow& row : kAltRows) {
    for (std::string_view chars : {row.plain, row.shifted}) {
      const auto at = chars.find(c);
      if (at != std::string_view::npos)
        return row.firstScanCode + static_cast<int>(at);
    }
  }
  return std::nullopt;
}

}  // namespace soundmenu
