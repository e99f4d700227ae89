/*
 * Checks which code points count as controls, and how text holding them is made printable. Both
 * printing functions run over one table, so their single difference, the tab, stands out.
 */
#include "text/control.h"

#include <gtest/gtest.h>

namespace soundmenu {
namespace {

// The edges are tested from both sides: U+001F and U+0020, U+007E and U+007F, U+009F and U+00A0.
TEST(Control, C0DelAndC1AreControlsAndTheirNeighboursAreNot) {
  for (const char32_t ch : {U'\0', U'\t', U'\x1b', U'\x1f', U'\x7f', U'\x80', U'\x9b', U'\x9f'})
    EXPECT_TRUE(isControlCharacter(ch)) << static_cast<unsigned>(ch);
  for (const char32_t ch : {U' ', U'~', U'\xa0', U'\xe9', U'\uFFFD'})
    EXPECT_FALSE(isControlCharacter(ch)) << static_cast<unsigned>(ch);
}

TEST(Control, PrintableTextShowsEachControlAsOneQuestionMark) {
  struct Case {
    const char* what;
    std::string text;
    std::string printable;  // printableText
    std::string line;       // printableLine
  };
  // The explicit length 6 keeps the bytes after the NUL, and splitting "\x9b" from "1m" stops the
  // hex escape from taking in the 1.
  const Case cases[] = {
      {"plain text and UTF-8 stay", "caf\xc3\xa9 \xe6\x97\xa5", "caf\xc3\xa9 \xe6\x97\xa5",
       "caf\xc3\xa9 \xe6\x97\xa5"},
      {"an escape sequence", "\x1b[2Jx", "?[2Jx", "?[2Jx"},
      {"NUL, line ends and DEL", std::string("a\0b\r\n\x7f", 6), "a?b???", "a?b???"},
      {"a C1 control is one character of two bytes", "a\xc2\x9b" "1m", "a?1m", "a?1m"},
      {"a byte that begins no character stays for the screen to replace",
       "a\x9b\xff", "a\x9b\xff", "a\x9b\xff"},
      {"a tab is kept in a printed line only", "a\tb", "a?b", "a\tb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printableText(c.text), c.printable) << c.what;
    EXPECT_EQ(printableLine(c.text), c.line) << c.what;
  }
}

}  // namespace
}  // namespace soundmenu
