#include "filelist/line_reader.h"

namespace soundmenu {

namespace {

constexpr char kCtrlZ = 26;

bool needsALook(char c) { return c == '\r' || c == '\n' || c == '\0' || c == kCtrlZ; }

// True when the line so far ends in a LF that follows no CR: a CR right
// after it belongs to the line.
bool endsInLoneLineFeed(const std::string& line) {
  if (line.empty() || line.back() != '\n') return false;
  return line.size() < 2 || line[line.size() - 2] != '\r';
}

}  // namespace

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

bool TextLineReader::endsLine(int c, const std::string& line) const {
  if (c == '\n') return lineEnds_ == LineEnds::CarriageReturnOrLineFeed;
  return c == '\r' && !endsInLoneLineFeed(line);
}

// A NUL is data left, although the line that holds it drops it.
bool TextLineReader::atEnd() { return peek() < 0; }

void TextLineReader::appendPlainRun(std::string& line) {
  std::size_t end = pos_;
  while (end < size_ && !needsALook(buffer_[end])) ++end;
  line.append(buffer_.data() + pos_, end - pos_);
  pos_ = end;
}

std::string TextLineReader::readLine() {
  std::string line;
  readLine(line);
  return line;
}

void TextLineReader::readLine(std::string& line) {
  if (atEnd()) throw OperationFailed("read past the end of " + name_);
  line.clear();
  for (int c = peek(); c >= 0; c = peek()) {
    if (!needsALook(static_cast<char>(c))) {
      appendPlainRun(line);
      continue;
    }
    take();
    if (c == 0) continue;
    if (endsLine(c, line)) {
      if (c == '\r' && peek() == '\n') take();
      return;
    }
    line += static_cast<char>(c);
  }
}

}  // namespace soundmenu
