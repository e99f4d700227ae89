#include "platform/program_output.h"

namespace soundmenu {

namespace {

// How many bytes a UTF-8 character with this lead byte has; 1 for a byte
// that leads none (it shows on its own).
std::size_t sequenceLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Where a UTF-8 character that `text` cuts off at its end begins;
// text.size() when none is cut off.
std::size_t cutOffStart(std::string_view text) {
  const std::size_t lookBack = text.size() < 3 ? text.size() : 3;
  for (std::size_t k = 1; k <= lookBack; ++k) {
    const auto byte = static_cast<unsigned char>(text[text.size() - k]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    return sequenceLength(byte) > k ? text.size() - k : text.size();
  }
  return text.size();
}

}  // namespace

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
