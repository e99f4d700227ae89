// The console's whole lines since the last clear, as they are printed
// again above a failure report.
#include "platform/terminal/console_lines.h"

#include <gtest/gtest.h>

namespace soundmenu {
namespace {

using Lines = std::vector<std::string>;

TEST(ConsoleLines, KeepsWholeLinesAndLeavesEntriesAnnouncedInPlace) {
  ConsoleLines lines;
  lines.written({8, 1}, " Please press a key\r\n", {9, 1});
  lines.written({2, 10}, "gong", {2, 14});  // an announced entry, no line end
  lines.written({2, 10}, "bell", {2, 14});  // placed again: the first is gone
  lines.written({5, 1}, "player: 10%\r", {5, 1});
  lines.written({5, 1}, "player: done\r\n", {6, 1});
  lines.written({6, 1}, "esc \x1b[2J and\ttab\r\n", {7, 1});
  lines.written({7, 1}, "cut ", {7, 5});
  lines.written({7, 5}, "in two\r\n", {8, 1});
  EXPECT_EQ(lines.lines(),
            (Lines{" Please press a key", "player: done", "esc ?[2J and\ttab", "cut in two"}));
  lines.cleared();
  EXPECT_TRUE(lines.lines().empty());
}

TEST(ConsoleLines, KeepsOnlyTheLastScreenful) {
  ConsoleLines lines;
  for (int i = 1; i <= 60; ++i)
    lines.written({25, 1}, "line " + std::to_string(i) + "\r\n", {25, 1});
  const Lines kept = lines.lines();
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(kept.front(), "line 36");
  EXPECT_EQ(kept.back(), "line 60");
}

}  // namespace
}  // namespace soundmenu
