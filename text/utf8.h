// UTF-8, the one decoder and encoder every unit uses: names, keys, the
// screen's cells and what outside programs write are all UTF-8 text.
//
// A character is one well-formed UTF-8 sequence: no overlong forms, no
// UTF-16 surrogates (U+D800..U+DFFF), nothing past U+10FFFF. A byte that
// begins no such sequence is a character of its own, so every text splits
// into characters whatever its bytes, and counting, cutting and decoding
// all agree on where one character ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace soundmenu {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// What the bytes at the start of a text make.
struct Utf8Scan {
  enum Kind {
    Character,  // a whole character of `length` bytes
    Invalid,    // the first byte begins no character: it stands alone
    CutOff,     // a character that the text ends inside of
  } kind = Invalid;
  std::size_t length = 1;  // bytes it takes (the bytes present, when CutOff)
};

// Scans the character at the start of a non-empty `text`.
Utf8Scan scanUtf8(std::string_view text);

// Decodes one character starting at `text[i]`, advancing `i`. A byte that
// begins no whole character yields U+FFFD and consumes one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& i);
void appendUtf8(std::string& out, char32_t ch);

// The bytes of the character at `text[i]` (1 for a byte of its own).
std::size_t characterBytes(std::string_view text, std::size_t i);
// The number of characters in `text`.
std::size_t characterCount(std::string_view text);
// The first `n` characters of `text` (all of it when it has fewer).
std::string_view firstCharacters(std::string_view text, std::size_t n);
// The last `n` characters of `text` (all of it when it has fewer).
std::string_view lastCharacters(std::string_view text, std::size_t n);
// `text` without its last `n` characters (empty when it has fewer).
std::string_view dropLastCharacters(std::string_view text, std::size_t n);
// Where a character cut off by the end of `text` begins; text.size() when
// the text ends on a whole character.
std::size_t cutOffStart(std::string_view text);

}  // namespace soundmenu
