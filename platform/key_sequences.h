// What the escape sequences of common terminals (xterm and its relatives,
// the Linux console, rxvt, tmux, screen) stand for as key strings. A
// sequence is looked up by its introducer (CSI "ESC [", SS3 "ESC O", the
// Linux console's "ESC [ ["), its parameter bytes and its final byte.
// Modifier parameters (ESC [ 1 ; 5 A) give the plain key.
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

SequenceMeaning csiMeaning(std::string_view params, char final);
SequenceMeaning ss3Meaning(std::string_view params, char final);
// ESC [ [ A..E: the Linux console's F1 to F5.
SequenceMeaning linuxConsoleMeaning(char final);
// The scan code of Alt with the key that types `c` (ESC followed by `c`).
std::optional<int> altScanCode(char c);

}  // namespace soundmenu
