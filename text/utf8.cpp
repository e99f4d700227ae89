#include "text/utf8.h"

#include <utility>
#include <vector>

namespace soundmenu {

namespace {

unsigned char byteAt(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// Continuation bytes after a lead byte; 0 for a byte that leads nothing
// (ASCII, a continuation byte, C0 and C1 which could only be overlong,
// F5..FF which could only be past U+10FFFF).
std::size_t continuationCount(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

// The bytes that continuation `index` (1..3) of `lead` may take: narrower
// after the leads whose full range would hold overlong forms, surrogates or
// code points past U+10FFFF.
std::pair<unsigned char, unsigned char> continuationRange(unsigned char lead,
                                                          std::size_t index) {
  if (index == 1) {
    if (lead == 0xE0) return {0xA0, 0xBF};  // overlong below U+0800
    if (lead == 0xED) return {0x80, 0x9F};  // surrogates
    if (lead == 0xF0) return {0x90, 0xBF};  // overlong below U+10000
    if (lead == 0xF4) return {0x80, 0x8F};  // past U+10FFFF
  }
  return {0x80, 0xBF};
}

// Where the character with index `wanted` (from 0) begins, walking as the
// decoder does; text.size() when there are not that many. Two walks rather
// than a list of starts: every name of the list comes through here.
std::size_t characterStart(std::string_view text, std::size_t wanted) {
  std::size_t i = 0;
  for (std::size_t index = 0; i < text.size() && index < wanted; ++index)
    i += characterBytes(text, i);
  return i;
}

}  // namespace

Utf8Scan scanUtf8(std::string_view text) {
  const unsigned char lead = byteAt(text, 0);
  if (lead < 0x80) return {Utf8Scan::Character, 1};
  const std::size_t count = continuationCount(lead);
  if (count == 0) return {Utf8Scan::Invalid, 1};
  for (std::size_t k = 1; k <= count; ++k) {
    if (k >= text.size()) return {Utf8Scan::CutOff, k};
    const auto [low, high] = continuationRange(lead, k);
    const unsigned char c = byteAt(text, k);
    if (c < low || c > high) return {Utf8Scan::Invalid, 1};
  }
  return {Utf8Scan::Character, count + 1};
}

char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  const Utf8Scan scan = scanUtf8(text.substr(i));
  if (scan.kind != Utf8Scan::Character) {
    ++i;
    return kReplacementCharacter;
  }
  static constexpr unsigned char kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
  char32_t ch = byteAt(text, i) & kLeadBits[scan.length - 1];
  for (std::size_t k = 1; k < scan.length; ++k)
    ch = (ch << 6) | (byteAt(text, i + k) & 0x3F);
  i += scan.length;
  return ch;
}

void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::size_t characterBytes(std::string_view text, std::size_t i) {
  const Utf8Scan scan = scanUtf8(text.substr(i));
  return scan.kind == Utf8Scan::Character ? scan.length : 1;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += characterBytes(text, i)) ++count;
  return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t taken = 0; i < text.size() && taken < n; ++taken)
    i += characterBytes(text, i);
  return text.substr(0, i);
}

std::string_view lastCharacters(std::string_view text, std::size_t n) {
  const std::size_t count = characterCount(text);
  if (n >= count) return text;
  return text.substr(characterStart(text, count - n));
}

std::string_view dropLastCharacters(std::string_view text, std::size_t n) {
  const std::size_t count = characterCount(text);
  if (n >= count) return text.substr(0, 0);
  return text.substr(0, characterStart(text, count - n));
}

std::size_t cutOffStart(std::string_view text) {
  // A character has at most four bytes, so only the last three can begin
  // one that is cut off.
  const std::size_t from = text.size() < 3 ? 0 : text.size() - 3;
  for (std::size_t i = from; i < text.size(); ++i)
    if (scanUtf8(text.substr(i)).kind == Utf8Scan::CutOff) return i;
  return text.size();
}

}  // namespace soundmenu
