#include "platform/key_sequences.h"

#include <charconv>

#include "platform/key_codes.h"

namespace soundmenu {

namespace {

struct FinalKey {
  char final;
  ScanCode scanCode;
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
    {'a', ScanCode::Up},  // Shift+Up
    {'b', ScanCode::Down},  // Shift+Down
    {'c', ScanCode::Right},  // Shift+Right
    {'d', ScanCode::Left},  // Shift+Left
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
    {'a', ScanCode::Up},  // Ctrl+Up (rxvt)
    {'b', ScanCode::Down},  // Ctrl+Down (rxvt)
    {'c', ScanCode::Right},  // Ctrl+Right (rxvt)
    {'d', ScanCode::Left},  // Ctrl+Left (rxvt)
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
    {23, ScanCode::F11},  // F11
    {24, ScanCode::F12},  // F12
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

SequenceMeaning key(ScanCode scanCode) {
  return {SequenceMeaning::Key, extendedKey(scanCode)};
}

template <typename Table>
std::optional<ScanCode> lookUp(const Table& table, char final) {
  for (const FinalKey& row : table)
    if (row.final == final) return row.scanCode;
  return std::nullopt;
}

// The first parameter, -1 when it is empty or not a number.
int firstNumber(std::string_view params) {
  int number = -1;
  std::from_chars(params.data(), params.data() + params.size(), number);
  return number;
}

bool isTildeFinal(char final) {
  return final == '~' || final == '$' || final == '^' || final == '@';
}

SequenceMeaning numberedKey(int number) {
  if (number == kPasteStart) return {SequenceMeaning::PasteStart, {}};
  if (number == kPasteEnd) return {SequenceMeaning::PasteEnd, {}};
  for (const NumberKey& row : kCsiNumbers)
    if (row.number == number) return key(row.scanCode);
  return {};
}

}  // namespace

SequenceMeaning csiMeaning(std::string_view params, char final) {
  // A private prefix marks a report or a reply, never a key.
  if (!params.empty() && params.front() >= '<' && params.front() <= '?') return {};
  if (isTildeFinal(final)) return numberedKey(firstNumber(params));
  if (auto code = lookUp(kCsiLetters, final)) return key(*code);
  if (params.empty())
    if (auto code = lookUp(kCsiRxvtShifted, final)) return key(*code);
  const int first = firstNumber(params);
  if (first == -1 || first == 1)
    if (auto code = lookUp(kCsiFunctionLetters, final)) return key(*code);
  return {};
}

SequenceMeaning ss3Meaning(std::string_view, char final) {
  if (auto code = lookUp(kSs3Keys, final)) return key(*code);
  for (const FinalCharacter& row : kSs3Keypad)
    if (row.final == final) return {SequenceMeaning::Key, std::string(1, row.character)};
  return {};
}

SequenceMeaning linuxConsoleMeaning(char final) {
  if (auto code = lookUp(kLinuxConsoleKeys, final)) return key(*code);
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
