#include "text/ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soundmenu {
namespace {

TEST(Ascii, OnlyTheLettersAToZChangeCase) {
  EXPECT_EQ(lowerAscii("SONG_1.WAV"), "song_1.wav");
  EXPECT_EQ(lowerAscii("@[`{\xC3\x89"), "@[`{\xC3\x89");  // neighbours and É stay
  EXPECT_EQ(upperAscii("/n song.wav"), "/N SONG.WAV");
  EXPECT_EQ(upperAscii("@[`{\xC3\xA9"), "@[`{\xC3\xA9");
  EXPECT_EQ(lowerAscii('Z'), 'z');
  EXPECT_EQ(lowerAscii('\xC9'), '\xC9');
}

TEST(Ascii, ANameIsFoundByItselfFirstThenByItsFirstCaseTwin) {
  const std::vector<std::string> names = {"b.wav", "SONG.WAV", "Song.wav", "song.wav", "\xC3\x89.wav"};
  struct Case {
    const char* wanted;
    std::optional<std::string_view> found;
  };
  const Case cases[] = {
      {"Song.wav", "Song.wav"},      // itself, though SONG.WAV comes first
      {"SONG.wav", "SONG.WAV"},      // no exact name: the first twin in byte order
      {"B.WAV", "b.wav"},
      {"\xC3\xA9.wav", std::nullopt},  // only A to Z change case
      {"song.wa", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(findIgnoringCase(names, c.wanted), c.found) << c.wanted;
  const std::vector<std::string> reversed(names.rbegin(), names.rend());
  EXPECT_EQ(findIgnoringCase(reversed, "SONG.wav"), "SONG.WAV") << "whatever the order of the list";
}

}  // namespace
}  // namespace soundmenu
