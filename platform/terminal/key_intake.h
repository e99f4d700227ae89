// Keys from the terminal's bytes: decoded by the KeyDecoder (its own
// sequences and the terminfo entry's) and queued in the keyboard buffer of
// 16, as on a PC, the bell rung when it drops some. Each pass takes a
// bounded number of bytes, so a paste of any size costs no memory; the rest
// waits in the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/key_decoder.h"
#include "platform/terminal/terminal_channel.h"

namespace soundmenu {

class KeyIntake {
 public:
  /// Bytes one pass takes from the terminal at most, and per read.
  static constexpr std::size_t kBytesPerPass = 16 * 1024;
  static constexpr std::size_t kChunk = 512;

  KeyIntake(TerminalChannel& terminal, std::vector<KeyRow> keys);

  /// Takes what the terminal has sent, up to a pass's bound, into the
  /// keyboard buffer; true when bytes came. With `ctrlCLeaves` (the notice
  /// of a terminal too small for the menu offers it) Ctrl-C throws UserLeft.
  bool readTerminal(bool ctrlCLeaves);
  /// The oldest waiting key, removed; "" when none waits.
  std::string take() { return buffer_.take(); }
  bool empty() const { return buffer_.empty(); }
  /// Milliseconds until a lone Esc is told from the start of a longer key
  /// by time; -1 when nothing waits for that.
  long msUntilTimeout() const;

  /// Bytes read while the keyboard buffer is not to be filled: decoded
  /// only, each completed key then given by takeDecoded().
  void feed(std::string_view bytes);
  /// The next key completed from fed bytes, "" when none.
  std::string takeDecoded();
  /// Reads and drops what the terminal has sent and every key waiting.
  void dropAll();

 private:
  // Moves the completed keys into the buffer.
  void takeInKeys(bool ctrlCLeaves);

  TerminalChannel& terminal_;
  KeyDecoder decoder_;
  KeyBuffer buffer_;
};

}  // namespace soundmenu
