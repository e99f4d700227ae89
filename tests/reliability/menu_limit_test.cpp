// A directory with more sound files than the menu takes (4,438): the names
// past the limit are left out, and the bottom row says how many.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::settlesOn;
namespace keys = e2e::keys;

// "n00001.wav" ...: names in the order the file list holds them.
std::string fileList(int names) {
  std::string list = "readme.txt\r\n";  // not a sound file: never counted
  for (int i = 1; i <= names; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "n%05d.wav", i);
    list += std::string(name) + "\r\n";
  }
  return list;
}

struct Limit {
  int names;
  const char* said;  // the bottom row, nullptr: nothing said
  const char* last;  // the entry End reaches
};

TEST(MenuLimit, TheNamesLeftOutAreCountedOnTheBottomRow) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const Limit cases[] = {
      {4438, nullptr, "n04438"},
      {4439, "soundmenu: 1 sound file left out: the menu takes 4,438", "n04438"},
      {5000, "soundmenu: 562 sound files left out: the menu takes 4,438", "n04438"},
  };
  for (const Limit& c : cases) {
    SCOPED_TRACE(c.names);
    Sandbox box;
    box.write("tarnevol.cfg", "play\r\n");
    box.write("all.fls", fileList(c.names));
    PtyTerminal t(box.program());
    ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
    if (c.said != nullptr) {
      EXPECT_TRUE(t.rowText(25).starts_with(c.said)) << t.dump();
    } else {
      EXPECT_EQ(t.rowText(25).find("left out"), std::string::npos) << t.dump();
    }
    t.send(keys::kEnd);
    ASSERT_TRUE(settlesOn(t, c.last)) << t.dump();
    ASSERT_TRUE(e2e::exitsFromTheTop(t));
  }
}

}  // namespace
}  // namespace soundmenu::reliability
