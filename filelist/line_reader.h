// Reads a DOS text file line by line. A line ends at CR, which takes a LF
// right after it along; a LF that follows no CR belongs to the line, and so
// does a CR right after such a LF. NUL bytes are dropped. The data ends at
// the physical end or at the first Ctrl-Z; the end of the data also ends the
// last line. Lines may be of any length.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace soundmenu {

class TextLineReader {
 public:
  // `name` names the file in the failure of a read past its end.
  explicit TextLineReader(ReadStream& stream, std::string name = "the file")
      : stream_(stream), name_(std::move(name)) {}

  // The next line, without its line end. Throws OperationFailed when no
  // data is left.
  std::string readLine();
  // True when no data is left or the next character is a Ctrl-Z.
  bool atEnd();

 private:
  // The next byte without taking it; -1 at the end of the data.
  int peek();
  void take() { ++pos_; }

  ReadStream& stream_;
  std::string name_;
  std::array<char, 8192> buffer_{};
  std::size_t pos_ = 0;
  std::size_t size_ = 0;
  bool ended_ = false;
};

}  // namespace soundmenu
