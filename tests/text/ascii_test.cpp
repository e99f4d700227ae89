#include "text/ascii.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace soundmenu
