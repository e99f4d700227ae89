#include "platform/program_output.h"

#include "text/utf8.h"

namespace soundmenu {

std::string ProgramOutput::take(std::string_view bytes) {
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

}  // namespace soundmenu
