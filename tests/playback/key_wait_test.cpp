#include "playback/key_wait.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/virtual/virtual_platform.h"
#include "playback/playback.h"

namespace soundmenu {
namespace {

struct KeyCase {
  std::string key;
  int code;
  int value;
};

TEST(KeyWait, GivesKeyStringCodeAndNumericValue) {
  const KeyCase cases[] = {
      {"7", 55, 7},               // digit: its value
      {"0", 48, 0},               // zero
      {"a", 97, 0},               // letter: no number
      {"\r", 13, 0},              // Enter
      {extendedKey(ScanCode::F1), 59, 0},   // F1: the scan code
      {extendedKey(ScanCode::Up), 72, 0},   // arrow up
  };
  for (const KeyCase& c : cases) {
    VirtualPlatform p;
    Context ctx{p, State{}};
    p.pushKey(c.key, p.now + 1);
    const WaitedKey got = keyWait(ctx);
    EXPECT_EQ(got.key, c.key);
    EXPECT_EQ(got.code, c.code) << c.key;
    EXPECT_EQ(got.value, c.value) << c.key;
  }
}

TEST(KeyWait, DiscardsWaitingKeysThenWaitsForTheNext) {
  VirtualPlatform p;
  Context ctx{p, State{}};
  p.pushKeys({"1", "2", "3"});
  p.pushKey("x", p.now + 5);
  EXPECT_EQ(keyWait(ctx).key, "x");
  EXPECT_GE(p.now, 36005.0);
}

// A keyboard buffer typed full before the wait (16 keys kept, the rest
// dropped) is thrown away whole: the key waited for is the next one typed.
TEST(KeyWait, DiscardsAFullKeyboardBuffer) {
  VirtualPlatform p;
  Context ctx{p, State{}};
  for (int i = 0; i < 40; ++i) p.pushKey(i % 2 == 0 ? "a" : "b");
  p.pushKey("y", p.now + 1);
  p.pushKey("z", p.now + 1);
  EXPECT_EQ(keyWait(ctx).key, "y");
  EXPECT_EQ(p.readKey(), "z");
  EXPECT_EQ(p.droppedKeys, 40 - static_cast<long>(KeyBuffer::kCapacity));
}

TEST(KeyWait, BlocksInThePlatformUntilAKeyComes) {
  VirtualPlatform p;
  Context ctx{p, State{}};
  EXPECT_THROW(keyWait(ctx), ScriptEnded);
}

TEST(RepeatKey, IsF1ToF5OrTheCharactersWithTheirCodes) {
  const std::pair<std::string, bool> cases[] = {
      {extendedKey(58), false},  // just below F1
      {extendedKey(ScanCode::F1), true},   // F1
      {extendedKey(ScanCode::F5), true},   // F5
      {extendedKey(ScanCode::F6), false},  // F6
      {";", true},               // code 59
      {"?", true},               // code 63
      {":", false},              // code 58
      {"@", false},              // code 64
  };
  for (const auto& [key, repeat] : cases)
    EXPECT_EQ(isRepeatKey(keyCode(key)), repeat) << keyCode(key);
}

}  // namespace
}  // namespace soundmenu
