#include "filelist/line_reader.h"

namespace soundmenu {

namespace {

// The data ends before any Ctrl-Z: none is among the bytes looked at.
bool needsALook(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// True when the line so far ends in a LF that follows no CR: a CR right
// after it belongs to the line.
bool endsInLoneLineFeed(const std::string& line) {
  if (line.empty() || line.back() != '\n') return false;
  return line.size() < 2 || line[line.size() - 2] != '\r';
}

}  // namespace

bool TextLineReader::endsLine(int c, const std::string& line) const {
  if (c == '\n') return lineEnds_ == LineEnds::CarriageReturnOrLineFeed;
  return c == '\r' && !endsInLoneLineFeed(line);
}

// A NUL is data left, although the line that holds it drops it.
bool TextLineReader::atEnd() { return peek() < 0; }

void TextLineReader::appendPlainRun(std::string& line) {
  const std::string_view waiting = data_.waiting();
  std::size_t end = 0;
  while (end < waiting.size() && !needsALook(waiting[end])) ++end;
  line.append(waiting.substr(0, end));
  data_.take(end);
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
