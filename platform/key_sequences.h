// What the escape sequences of common terminals (xterm and its relatives,
// the Linux console, rxvt, tmux, screen) stand for as key strings. A
// sequence is looked up by its introducer (CSI "ESC [", SS3 "ESC O", the
// Linux console's "ESC [ ["), its parameter bytes and its final byte.
// Modifiers (xterm's "ESC [ 1 ; 5 A", rxvt's "$", "^", "@" finals and its
// "ESC O a" Ctrl+arrows) give the PC's own codes for Ctrl, Alt and Shift
// with that key; Shift with a cursor or editing key is the plain key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/key_codes.h"

namespace soundmenu {

struct SequenceMeaning {
  enum Kind {
    Key,         // `key` holds the key string
    Unknown,     // a well-formed sequence that stands for no key: swallowed
    PasteStart,  // bracketed paste begins
    PasteEnd,    // bracketed paste ends
  } kind = Unknown;
  std::string key;
};

// Modifier bits, numbered as xterm's modifier parameter less one.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kAlt = 2;
inline constexpr unsigned kCtrl = 4;
inline constexpr unsigned kMeta = 8;  // taken as Alt

// The PC's code for `plain` with `modifiers`: Alt wins over Ctrl, Ctrl over
// Shift. A key without a code for the combination keeps its plain code.
ScanCode withModifiers(ScanCode plain, unsigned modifiers);
// The Alt form of an extended key, plain or with Shift or Ctrl (for
// Meta-prefixed sequences); none for a key without an Alt code of its own.
std::optional<int> altFormOf(int scanCode);

SequenceMeaning csiMeaning(std::string_view params, char final);
SequenceMeaning ss3Meaning(std::string_view params, char final);
// ESC [ [ A..E: the Linux console's F1 to F5.
SequenceMeaning linuxConsoleMeaning(char final);
// The scan code of Alt with the key that types `c` (ESC followed by `c`).
std::optional<int> altScanCode(char c);

}  // namespace soundmenu
