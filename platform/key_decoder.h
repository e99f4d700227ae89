// Turns the bytes a terminal sends into key strings: one character for a
// key that yields one (Enter 13, also as CR LF and as a lone LF, which
// Ctrl+J sends too; Esc 27, Tab 9, Backspace 8 whether the terminal sends 8
// or 127, Ctrl+letter 1..26 but J; printable characters, a whole UTF-8 character as one key string
// of its bytes), NUL plus the scan code for the others (cursor keys, Home,
// End, PgUp, PgDn, Ins, Del, keypad centre, F1..F12, Shift+Tab, Alt+letter,
// and the PC's own codes for Ctrl, Alt and Shift with them).
// Pure: it reads no file descriptor and no clock; the caller passes the time.
//
// Beside its built-in table the decoder takes rows of key strings that the
// terminal's own description names (terminfo's kcuu1, kf1, kUP5, ...), so
// that a less common terminal's keys work too. A row is looked for before
// the built-in Alt forms (ESC and a character) and before a CSI or SS3
// sequence that the table does not know; a sequence the table knows keeps
// its meaning.
//
// Bytes wait in `pending_` until they make a whole key; decoded keys wait in
// `keys_` until taken. An escape sequence the decoder does not know is
// swallowed whole. A bracketed paste is one key string of the characters
// pasted, its blanks at both ends dropped (up to kMaxPasteBytes, whole
// characters), so that the menu takes it as text to go to; Enter, Tab and
// the other control keys of pasted text are dropped, so pasting never
// selects or plays anything. A paste whose end marker does not come ends
// once no byte has come for kPasteTimeoutMs.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/times.h"

namespace soundmenu {

/// The bytes a terminal sends for a key, and the key string they stand for.
struct KeyRow {
  std::string bytes;
  std::string key;
};

class KeyDecoder {
 public:
  KeyDecoder() = default;
  /// Rows beside the built-in table; only those of two bytes or more that
  /// begin with ESC are kept, so that no row changes a plain character.
  explicit KeyDecoder(std::vector<KeyRow> rows);

  // How long a lone Esc, a begun sequence and an unended paste wait:
  // kEscapeTimeoutMs, kSequenceTimeoutMs, kPasteTimeoutMs (times.h).

  /// The most of a paste that is kept: more than the longest file name.
  static constexpr std::size_t kMaxPasteBytes = 256;

  /// Takes bytes read from the terminal at time `nowMs` (any monotonic ms).
  void feed(std::string_view bytes, long nowMs);
  /// The next complete key string, or "" when none is complete at `nowMs`
  /// (a pending Esc becomes the Esc key once its timeout has passed).
  std::string next(long nowMs);
  /// Milliseconds until a pending sequence times out; -1 when none pends.
  long msUntilTimeout(long nowMs) const;
  /// True when a key string is ready without waiting.
  bool hasKey() const { return !keys_.empty(); }

 private:
  void decode(bool timedOut);
  void addToPaste(const std::string& character);
  void endPaste();
  bool pasteTimedOut(long nowMs) const {
    return pasting_ && nowMs - lastFeedMs_ >= kPasteTimeoutMs;
  }

  std::vector<KeyRow> rows_;
  std::string pending_;   // bytes of a key not yet complete
  long pendingSince_ = 0;  // when the last bytes came
  long pendingWaitMs_ = 0; // how long the incomplete key may wait for more
  bool pasting_ = false;
  std::string paste_;     // the characters of the paste so far
  bool pasteFull_ = false;
  long lastFeedMs_ = 0;
  std::deque<std::string> keys_;
};

}  // namespace soundmenu
