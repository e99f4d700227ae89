#include "text/wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soundmenu {
namespace {

// Lines are measured in the cells the terminal shows, not in bytes: a wide
// character takes two cells in three bytes, a combining mark none in two.
TEST(WrapToCells, BreaksAtBlanksByCellsAndCutsOnlyBetweenCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int columns;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"words onto lines", "soundmenu needs at least 80x24", 10,
       {"soundmenu", "needs at", "least", "80x24"}},
      {"a word wider than the line is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      // By bytes "日本語" (9) would not fit 8 columns and be cut inside a
      // character.
      {"wide words fill their cells", "日本語 テスト", 8, {"日本語", "テスト"}},
      {"a wide character is never split", "日本語テスト", 5, {"日本", "語テ", "スト"}},
      // By bytes "café noir" is 10 and would break; it takes 9 cells.
      {"marks take no cell", "cafe\u0301 noir", 9, {"cafe\u0301 noir"}},
      {"a cut keeps the mark on its letter", "e\u0301e\u0301e\u0301", 2,
       {"e\u0301e\u0301", "e\u0301"}},
      {"a character wider than the line stands alone", "日x", 1, {"日", "x"}},
      {"nothing", "", 5, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapToCells(c.text, c.columns), c.lines) << c.name;
}

}  // namespace
}  // namespace soundmenu
