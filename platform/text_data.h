// The data of a DOS text file: its bytes up to the physical end or the
// first Ctrl-Z, whichever comes first. Every reader of the program's text
// files (the file list, the player choice file, batch files, the check of
// the play list) takes its bytes through here, so that all of them end the
// data at the same byte.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace soundmenu {

/// The byte that ends a text file's data.
inline constexpr char kCtrlZ = 26;

/// The data of `bytes`, a whole file held in memory.
constexpr std::string_view textDataOf(std::string_view bytes) {
  return bytes.substr(0, bytes.find(kCtrlZ));
}

/// The data of a stream, read a buffer at a time.
class TextData {
 public:
  explicit TextData(ReadStream& stream) : stream_(stream) {}

  /// The data read and not yet taken, reading on when none is left; empty
  /// at the end of the data. Valid until the next call.
  std::string_view waiting();
  /// The next byte without taking it; -1 at the end of the data.
  int peek() {
    const std::string_view data = waiting();
    return data.empty() ? -1 : static_cast<unsigned char>(data.front());
  }
  /// Takes the first `n` bytes of waiting().
  void take(std::size_t n = 1) { pos_ += n; }

 private:
  ReadStream& stream_;
  std::array<char, 8192> buffer_{};
  std::size_t pos_ = 0;
  std::size_t end_ = 0;    // the buffered data ends here: a Ctrl-Z or the read's end
  bool stopped_ = false;   // a Ctrl-Z came: nothing more is read
  bool drained_ = false;   // the stream has ended
};

}  // namespace soundmenu
