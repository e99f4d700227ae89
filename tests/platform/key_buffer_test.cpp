/*
 * Checks a bounded first-in, first-out key queue that refuses new keys when full, and the bell
 * that a refused key raises. The caller passes the time in milliseconds to push, and takeBell
 * reports and clears a pending ring.
 */
#include "platform/key_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soundmenu {
namespace {

TEST(KeyBuffer, HoldsSixteenKeysInOrderAndDropsTheRest) {
  KeyBuffer b;
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(b.push(std::to_string(i), 0), i < 16) << i;
  EXPECT_EQ(b.size(), KeyBuffer::kCapacity);
  EXPECT_EQ(b.take(), "0");
  EXPECT_TRUE(b.push("new", 0)) << "a key taken makes room for one";
  std::vector<std::string> rest;
  while (!b.empty()) rest.push_back(b.take());
  ASSERT_EQ(rest.size(), 16u);
  EXPECT_EQ(rest.front(), "1");
  // Key 0 was taken earlier, so keys 1 to 15 fill indexes 0 to 14.
  EXPECT_EQ(rest[14], "15");
  EXPECT_EQ(rest.back(), "new");
  EXPECT_EQ(b.take(), "");
}

TEST(KeyBuffer, TheBellRingsForTheFirstDropThenAtMostOnceASecond) {
  struct Drop {
    long atMs;
    bool rings;
  };
  const Drop drops[] = {
      {1000, true},   // the first dropped key
      {1001, false},  // a flood rings no more ...
      {1999, false},
      {2000, true},   // ... than once a second
      {2500, false},
      {9000, true},   // a new flood rings at once
  };
  KeyBuffer b;
  EXPECT_FALSE(b.takeBell());
  for (int i = 0; i < 16; ++i) b.push("k", 0);
  // The second runs from the last ring, not the last drop: 2000 rings although 1999 was dropped.
  for (const Drop& d : drops) {
    EXPECT_FALSE(b.push("k", d.atMs));
    EXPECT_EQ(b.takeBell(), d.rings) << d.atMs;
    EXPECT_FALSE(b.takeBell()) << "taken once";
  }
}

}  // namespace
}  // namespace soundmenu
