/*
 * Checks how many screen cells characters and texts take, and how a text is cut to a number of
 * cells. cellWidth judges a code point alone, whereas textCells and firstCells also depend on what
 * stands before a mark.
 */
#include "text/width.h"

#include <gtest/gtest.h>

#include <string>

namespace soundmenu {
namespace {

TEST(CellWidth, TellsMarksWideAndOrdinaryCharactersApart) {
  struct Case {
    const char* name;
    char32_t ch;
    int cells;
  };
  // A mark is 0 here, whatever its place in a text. Unassigned code points differ by plane: those
  // of plane 3 are reserved for ideographs and count as wide.
  const Case cases[] = {
      {"ASCII letter", U'a', 1},
      {"a control counts as one", U'\x07', 1},
      {"Latin-1 letter", U'\u00E9', 1},
      {"combining acute", U'\u0301', 0},
      {"zero width joiner", U'\u200D', 0},
      {"CJK ideograph", U'\u4E2D', 2},
      {"Hangul syllable", U'\uAC00', 2},
      {"fullwidth A", U'\uFF21', 2},
      {"emoji", U'\U0001F600', 2},
      {"halfwidth katakana stays narrow", U'\uFF76', 1},
      {"unassigned plane 3 code point", U'\U0003FFFD', 2},
      {"unassigned plane 14 code point", U'\U000E0FFF', 1},
  };
  for (const Case& c : cases) EXPECT_EQ(cellWidth(c.ch), c.cells) << c.name;
}

TEST(TextCells, CountsWideAsTwoAndMarksWithTheirLetter) {
  struct Case {
    const char* name;
    std::string text;
    int cells;
  };
  // The mark in the fourth text adds nothing to its "e", so e, t and é make 3. With no letter
  // before it, the same mark costs 1 and the "a" makes 2.
  const Case cases[] = {
      {"empty", "", 0},
      {"ASCII", "song", 4},
      {"wide characters", "\xE4\xB8\xAD\xE6\x96\x87", 4},
      {"a mark joins its letter", "e\xCC\x81t\xC3\xA9", 3},
      {"a leading mark takes a cell of its own", "\xCC\x81" "a", 2},
      {"an ill-formed byte is one cell", "a\xFF" "b", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(textCells(c.text), c.cells) << c.name;
}

// The count returned may be below the limit. With 2 cells, "a" takes one and the wide character
// would reach 3, so cutting stops there with 1 counted; the narrow "b" behind it is not taken
// instead.
TEST(FirstCells, CutsBetweenCharactersNeverInsideOne) {
  struct Case {
    const char* name;
    std::string text;
    int cells;
    std::string kept;
    int counted;
  };
  const Case cases[] = {
      {"fits whole", "song", 10, "song", 4},
      {"cut by cells", "song", 2, "so", 2},
      {"nothing fits", "song", 0, "", 0},
      // A wide character that would straddle the edge is left out whole.
      {"wide at the edge", "a\xE4\xB8\xAD" "b", 2, "a", 1},
      {"wide fits exactly", "a\xE4\xB8\xAD" "b", 3, "a\xE4\xB8\xAD", 3},
      // Marks cost nothing and stay with the letter that was kept...
      {"mark after the last letter kept", "e\xCC\x81x", 1, "e\xCC\x81", 1},
      // ...and go with one that was not.
      {"mark after a letter cut off", "ae\xCC\x81", 1, "a", 1},
      {"a leading mark costs a cell", "\xCC\x81" "ab", 2, "\xCC\x81" "a", 2},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a call that left the count unset would fail, even where nothing fits
    // and 0 is due.
    int counted = -1;
    EXPECT_EQ(std::string(firstCells(c.text, c.cells, counted)), c.kept) << c.name;
    EXPECT_EQ(counted, c.counted) << c.name;
  }
}

}  // namespace
}  // namespace soundmenu
