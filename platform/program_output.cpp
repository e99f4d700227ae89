/*
 * Works through an outside program's bytes in the pieces they come in, for the console and for one
 * kept error line. Both classes carry state from call to call, so pieces must arrive in order.
 * They may be cut anywhere.
 */
#include "platform/program_output.h"

#include "text/utf8.h"

namespace soundmenu {

std::string ProgramOutput::take(std::string_view bytes) {
  // The held bytes have been through the loop already, so they go in front unconverted.
  std::string text = std::move(pending_);
  pending_.clear();
  for (const char c : bytes) {
    if (c == '\n' && !afterCarriageReturn_) text += '\r';
    text += c;
    afterCarriageReturn_ = c == '\r';
  }
  const std::size_t cut = cutOffStart(text);
  pending_ = text.substr(cut);
  text.resize(cut);
  return text;
}

std::string ProgramOutput::rest() {
  std::string text = std::move(pending_);
  pending_.clear();
  return text;
}

namespace {

bool holdsText(std::string_view line) {
  return line.find_first_not_of(" \t") != std::string_view::npos;
}

}  // namespace

void ProgramErrors::take(std::string_view bytes) {
  for (const char c : bytes) {
    if (c == '\n') {
      if (holdsText(line_)) last_ = std::move(line_);
      line_.clear();
    } else if (c == '\r') {
      // Clearing waits for the next byte: "50%\r60%\n" leaves "60%", while "done\r\n" keeps
      // "done".
      afterCarriageReturn_ = true;
      continue;
    } else {
      // A carriage return that no line feed follows starts the line over.
      if (afterCarriageReturn_) line_.clear();
      if (line_.size() < kMaxLineBytes) line_ += c;
    }
    afterCarriageReturn_ = false;
  }
}

std::string ProgramErrors::lastLine() const {
  std::string_view line = holdsText(line_) ? line_ : last_;
  // A line cut at the bound may end inside a character.
  if (line.size() >= kMaxLineBytes) line = line.substr(0, cutOffStart(line));
  return std::string(line);
}

}  // namespace soundmenu
