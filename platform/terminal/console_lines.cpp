#include "platform/terminal/console_lines.h"

#include "text/control.h"

namespace soundmenu {

namespace {

constexpr std::size_t kLongestLine = 4 * kColumns * kRows;

}  // namespace

void ConsoleLines::written(Position from, std::string_view text, Position to) {
  // The cursor was placed elsewhere since the last write: the unfinished
  // line there (an announced entry) is left behind.
  if (!placed_ && from != end_) partial_.clear();
  placed_ = false;
  for (const char c : text) {
    if (c == '\n') {
      endLine();
    } else if (c == '\r') {
      returned_ = true;
    } else {
      // Written over from its start, as a progress line would be.
      if (returned_) partial_.clear();
      returned_ = false;
      if (partial_.size() < kLongestLine) partial_ += c;
    }
  }
  end_ = to;
}

void ConsoleLines::endLine() {
  lines_.push_back(std::move(partial_));
  partial_.clear();
  returned_ = false;
  while (lines_.size() > static_cast<std::size_t>(kRows)) lines_.pop_front();
}

void ConsoleLines::cleared() {
  lines_.clear();
  partial_.clear();
  returned_ = false;
  placed_ = true;
}

std::vector<std::string> ConsoleLines::lines() const {
  std::vector<std::string> out;
  for (const std::string& line : lines_) out.push_back(printableLine(line));
  return out;
}

}  // namespace soundmenu
