// The terminal's modes as an undo stack: every change made at start (raw
// input, alternate screen, keypad mode, cursor hidden, ...) is pushed with
// the bytes or settings that undo it, and leaving runs the undos in reverse,
// whichever way the program goes out. A copy of the undo, prepared in
// advance, serves the signal handlers, which may only make
// async-signal-safe calls.
#pragma once

#include <optional>
#include <string>
#include <termios.h>
#include <vector>

namespace soundmenu {

class TerminalModes {
 public:
  /// Works on the terminal open on descriptor `fd`; only one may exist.
  explicit TerminalModes(int fd);
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  /// Saves the terminal's settings and switches input to raw: bytes as
  /// typed (Ctrl-C arrives as byte 3), no echo, no flow control, no CR
  /// translation, reads that return at once.
  void enterRawInput();
  /// Sends `set` now and keeps `undo` for the way out; gives the mode's
  /// place for setUndo().
  std::size_t apply(std::string set, std::string undo);
  /// Changes the undo of the mode at `place`, if it is still set.
  void setUndo(std::size_t place, std::string undo);
  /// Sets every mode again, in order: the terminal was stopped and
  /// continued, and whoever had it meanwhile may have changed it.
  void reapply();
  /// Runs the undos in reverse order and empties the stack.
  void restore();
  /// The same from a signal handler, without changing the stack.
  static void restoreFromSignal();

 private:
  struct Mode {
    std::string set, undo;
    std::optional<termios> raw, saved;
  };

  void send(const std::string& bytes) const;
  void publish() const;

  int fd_;
  std::vector<Mode> stack_;
};

}  // namespace soundmenu
