// The terminal the program draws on and reads keys from: standard input
// and output when both are a terminal, else /dev/tty. A write waits out a
// terminal that is full; a read or write that finds it hung up marks it
// gone, and nothing is read from it or written to it after that.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <termios.h>

namespace soundmenu {

/// There is no terminal to run on, or it has gone away while the program ran.
class NoTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalChannel {
 public:
  /// Throws NoTerminal when neither can be had.
  TerminalChannel();
  ~TerminalChannel();
  TerminalChannel(const TerminalChannel&) = delete;
  TerminalChannel& operator=(const TerminalChannel&) = delete;

  int in() const { return in_; }
  int out() const { return out_; }
  bool gone() const { return gone_; }
  /// poll() saw it hang up.
  void hungUp() { gone_ = true; }

  /// Writes all of `bytes`.
  void send(const std::string& bytes);
  /// When bytes last left (posix::monotonicMs()); 0 before any.
  long lastSentMs() const { return lastSentMs_; }
  /// One read of waiting bytes into `buffer`; 0 when none wait.
  std::size_t readChunk(char* buffer, std::size_t size);

  struct Size {
    int rows, columns;
  };
  /// Its size; one that does not tell is taken to be big enough (80x25).
  Size size() const;

 private:
  int in_ = -1, out_ = -1;
  bool owned_ = false;  // opened by us (/dev/tty): closed at the end
  bool gone_ = false;
  long lastSentMs_ = 0;
};

/// The terminal's settings as they were when it was made, put back when it
/// goes.
class KeptSettings {
 public:
  explicit KeptSettings(int fd);
  ~KeptSettings();
  KeptSettings(const KeptSettings&) = delete;
  KeptSettings& operator=(const KeptSettings&) = delete;

 private:
  int fd_;
  termios settings_{};
  bool known_;
};

}  // namespace soundmenu
