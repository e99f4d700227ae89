/*
 * Checks UTF-8 decoding, encoding, scanning, and counting and cutting by characters. The rule that
 * ties these tests together is that a byte which is not part of a well-formed character stands as
 * one character of its own. Decoding turns it into the replacement character, while the cutting
 * functions keep the byte itself.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soundmenu {
namespace {

// The loop has no step of its own: decodeUtf8 moves `i` past what it read, and must move it even
// on a bad byte or this never ends.
std::vector<char32_t> decodeAll(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(decodeUtf8(text, i));
  return out;
}

constexpr char32_t R = kReplacementCharacter;

TEST(Utf8, DecodesWellFormedCharactersAndRejectsEveryIllFormedByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> chars;
  };
  // A failed sequence costs one replacement per byte, not one for the whole: E2 82 before "a"
  // gives two, and the "a" is still read as itself.
  const Case cases[] = {
      {"ASCII", "a~", {U'a', U'~'}},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       {U'\u00E9', U'\u20AC', U'\U0001F600'}},
      {"the ends of the range", "\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
       {0x80, 0xFFFF, 0x10FFFF}},
      {"just beside the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
      {"a high surrogate", "\xED\xA0\x80x", {R, R, R, U'x'}},
      {"a low surrogate", "\xED\xBF\xBF", {R, R, R}},
      {"a surrogate pair as CESU-8", "\xED\xA0\xBD\xED\xB8\x80",
       {R, R, R, R, R, R}},
      {"overlong slash", "\xC0\xAF", {R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"a lead that leads nothing", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
      {"a stray continuation", "\x80" "a", {R, U'a'}},
      {"cut off by the end", "a\xE2\x82", {U'a', R, R}},
      {"cut off by a character", "\xE2\x82" "a", {R, R, U'a'}},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.chars) << c.name;
}

TEST(Utf8, EncodingAndDecodingGoRoundEveryKindOfCharacter) {
  // Both ends of each encoded length are here except U+FFFF: 0x7F takes one byte, 0x80 two, 0x800
  // three and 0x10000 four.
  for (const char32_t ch : {char32_t{0}, char32_t{0x7F}, char32_t{0x80},
                            char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFD},
                            char32_t{0x10000}, char32_t{0x10FFFF}}) {
    std::string bytes;
    appendUtf8(bytes, ch);
    std::size_t i = 0;
    EXPECT_EQ(decodeUtf8(bytes, i), ch);
    EXPECT_EQ(i, bytes.size());
  }
}

TEST(Utf8, ScanTellsACutOffCharacterFromABadOne) {
  // Cut off means that more bytes could still complete it: E2 82 needs just one more. After ED
  // only 80 to 9F may follow, and after E0 only A0 to BF, so ED A0 and E0 80 are already lost.
  EXPECT_EQ(scanUtf8("\xE2\x82").kind, Utf8Scan::CutOff);
  EXPECT_EQ(scanUtf8("\xF0").kind, Utf8Scan::CutOff);
  EXPECT_EQ(scanUtf8("\xED\xA0").kind, Utf8Scan::Invalid);  // a surrogate's start
  EXPECT_EQ(scanUtf8("\xE0\x80").kind, Utf8Scan::Invalid);  // an overlong start
  EXPECT_EQ(scanUtf8("\xC3\xA9z").kind, Utf8Scan::Character);
  EXPECT_EQ(scanUtf8("\xC3\xA9z").length, 2u);
}

TEST(Utf8, CountsAndCutsByCharacters) {
  const std::string name = "a.w\xC3\xA4v";  // a.wäv
  EXPECT_EQ(characterCount(name), 5u);
  EXPECT_EQ(lastCharacters(name, 3), "w\xC3\xA4v");
  EXPECT_EQ(firstCharacters(name, 4), "a.w\xC3\xA4");
  // Six characters less four leave the two ideographs, which are three bytes each. Asking for more
  // than there is, as below, drops or keeps the whole text without failing.
  EXPECT_EQ(dropLastCharacters("\xE6\x97\xA5\xE6\x9C\xAC.w\xC3\xA4v", 4),
            "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(dropLastCharacters("ab", 4), "");
  EXPECT_EQ(lastCharacters("ab", 3), "ab");
  EXPECT_EQ(firstCharacters("ab", 3), "ab");
  // A byte of its own is one character, even one that looks like a lead.
  EXPECT_EQ(characterCount("\xC3z\xED\xA0\x80"), 5u);
  EXPECT_EQ(dropLastCharacters("x\xC3\xA9\xFF", 1), "x\xC3\xA9");
}

// The result is a byte offset, and the text's size when nothing is cut off: "ab" with a whole C3
// A9 gives 4, with C3 alone 2.
TEST(Utf8, FindsTheCharacterThatTheEndCutsOff) {
  EXPECT_EQ(cutOffStart("ab\xE2\x82"), 2u);
  EXPECT_EQ(cutOffStart("ab\xF0\x9F\x98"), 2u);
  EXPECT_EQ(cutOffStart("ab\xC3"), 2u);
  EXPECT_EQ(cutOffStart("ab\xC3\xA9"), 4u);
  EXPECT_EQ(cutOffStart("ab\xED\xA0"), 4u);  // never whole: shown as it is
  EXPECT_EQ(cutOffStart(""), 0u);
}

}  // namespace
}  // namespace soundmenu
