#include "filelist/line_reader.h"

namespace soundmenu {

namespace {
constexpr char kCtrlZ = 26;
}

int TextLineReader::peek() {
  if (ended_) return -1;
  if (pos_ == size_) {
    size_ = stream_.read(buffer_.data(), buffer_.size());
    pos_ = 0;
    if (size_ == 0) {
      ended_ = true;
      return -1;
    }
  }
  const char c = buffer_[pos_];
  if (c == kCtrlZ) {
    ended_ = true;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

bool TextLineReader::atEnd() {
  // NULs are dropped, so they do not count as data left.
  while (peek() == 0) take();
  return peek() < 0;
}

std::string TextLineReader::readLine() {
  if (atEnd()) throw OperationFailed("read past the end of the file");
  std::string line;
  bool afterLoneLineFeed = false;
  for (int c = peek(); c >= 0; c = peek()) {
    take();
    if (c == 0) continue;
    if (c == '\r' && !afterLoneLineFeed) {
      if (peek() == '\n') take();
      return line;
    }
    afterLoneLineFeed = (c == '\n');
    line += static_cast<char>(c);
  }
  return line;
}

}  // namespace soundmenu
