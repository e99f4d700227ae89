#include "core/menu_list.h"

#include <gtest/gtest.h>

#include <string>

namespace soundmenu {
namespace {

// The texts live in blocks that must never move: a text longer than a
// block, and enough texts to fill several, all come back whole and in order.
TEST(MenuList, KeepsEveryTextWholeHoweverLongAndHoweverMany) {
  const std::string longText(100000, 'a');
  MenuList list{"Exit    .zok"};
  list.add(longText);
  for (int n = 0; n < 5000; ++n) list.add("name " + std::to_string(n) + ".wav");
  list.add("        ", 23);

  ASSERT_EQ(list.size(), 1 + 1 + 5000 + 23);
  EXPECT_EQ(list[1], "Exit    .zok");
  EXPECT_EQ(list[2], longText);
  for (int n = 0; n < 5000; ++n) ASSERT_EQ(list[3 + n], "name " + std::to_string(n) + ".wav");
  for (int i = 5003; i <= list.size(); ++i) EXPECT_EQ(list[i], "        ") << i;
}

TEST(MenuList, ClearingStartsAfresh) {
  MenuList list{"old.wav", "older.wav"};
  list.clear();
  list.add("");
  list.add("new.wav");
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[1], "");
  EXPECT_EQ(list[2], "new.wav");
}

}  // namespace
}  // namespace soundmenu
