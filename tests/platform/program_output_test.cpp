/*
 * Feeds a program's output in pieces to ProgramOutput and ProgramErrors and checks what comes
 * back. take() of ProgramOutput returns what can be shown now and holds back an unfinished UTF-8
 * character until later bytes complete it; rest() then hands over what is still held when the
 * output ends. ProgramErrors instead keeps a single line, limited in size, for lastLine().
 */
#include "platform/program_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace soundmenu {
namespace {

struct OutputCase {
  const char* what;
  std::vector<std::string> pieces;
  // "" stands for a piece that was held back whole, as "\xC3" is until "\xA9!" arrives.
  std::vector<std::string> shown;  // one per piece
};

TEST(ProgramOutput, LineFeedsBecomeLineEndsAndCutCharactersWait) {
  const OutputCase cases[] = {
      {"LF alone", {"one\ntwo\n"}, {"one\r\ntwo\r\n"}},
      {"CR LF kept", {"a\r\nb"}, {"a\r\nb"}},
      {"CR at the end of a piece", {"a\r", "\nb"}, {"a\r", "\nb"}},
      {"CR alone kept", {"50%\r60%"}, {"50%\r60%"}},
      {"two-byte character cut", {"\xC3", "\xA9!"}, {"", "\xC3\xA9!"}},
      {"three-byte character cut twice", {"x\xE2", "\x82", "\xAC"}, {"x", "", "\xE2\x82\xAC"}},
      {"whole character at the end", {"\xE2\x82\xAC"}, {"\xE2\x82\xAC"}},
      {"a byte that leads nothing", {"\xFF", "a"}, {"\xFF", "a"}},
  };
  for (const OutputCase& c : cases) {
    ProgramOutput output;
    std::vector<std::string> shown;
    for (const std::string& piece : c.pieces) shown.push_back(output.take(piece));
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(output.rest(), "") << c.what;
  }
}

TEST(ProgramOutput, ACutCharacterAtTheProgramsEndIsStillShown) {
  ProgramOutput output;
  EXPECT_EQ(output.take("ab\xC3"), "ab");
  EXPECT_EQ(output.rest(), "\xC3");
}

}  // namespace
}  // namespace soundmenu

namespace soundmenu {
namespace {

TEST(ProgramErrors, KeepOnlyABoundedLastLineCutBetweenCharacters) {
  ProgramErrors errors;
  std::string flood;
  for (int i = 0; i < 1000; ++i) flood += "\xE2\x82\xAC";  // 3 bytes each
  errors.take("first\n");
  errors.take(flood);
  const std::string kept = errors.lastLine();
  EXPECT_LE(kept.size(), ProgramErrors::kMaxLineBytes);
  EXPECT_EQ(kept.size() % 3, 0u) << "no character cut in half";
  // A line cut inside a character would begin with \x82 or \xAC.
  EXPECT_EQ(kept.substr(0, 3), "\xE2\x82\xAC");
  // The leading CR LF ends the flood's line, so these words start a new one.
  errors.take("\r\nlast words\r\n");
  EXPECT_EQ(errors.lastLine(), "last words") << "CR LF ends a line like LF";
}

}  // namespace
}  // namespace soundmenu
