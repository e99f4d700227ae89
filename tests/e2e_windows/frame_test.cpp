// How a move reaches the console's screen buffer, watched as it happens:
// the entry's field emptied, then the entry, and only then the list below
// it, so that a reader that follows the buffer finds the entry first. The
// buffer is read as fast as the harness can while each frame leaves; a
// state missed between two readings is no fault, one out of order is.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e_windows/menu_picture.h"
#include "tests/e2e_windows/pseudo_console.h"
#include "tests/e2e_windows/sandbox.h"
#include "tests/support/browse_cases.h"
#include "tests/support/help_screen.h"

namespace soundmenu::e2e_windows {
namespace {

constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 24;

// How far a reading has got from the picture before the key to the one after.
enum class Stage { Before, FieldEmptied, EntryShown, ListMoving, After, OutOfOrder };

const char* name(Stage s) {
  switch (s) {
    case Stage::Before: return "before";
    case Stage::FieldEmptied: return "field emptied";
    case Stage::EntryShown: return "entry shown";
    case Stage::ListMoving: return "list moving";
    case Stage::After: return "after";
    case Stage::OutOfOrder: return "out of order";
  }
  return "?";
}

// A row of the list may be read half written (its cells leave in runs):
// each of its cells is then as before or as after.
bool cellsBetween(const Picture& s, int row, const Picture& before, const Picture& after) {
  for (int column = 1; column <= kColumns; ++column) {
    const std::string cell = s.text(row, column, 1);
    if (cell != before.text(row, column, 1) && cell != after.text(row, column, 1)) return false;
  }
  return true;
}

Stage stageOf(const Picture& s, const Picture& before, const Picture& after) {
  bool listOld = true, listNew = true;
  for (int row = kFirstListRow; row <= kLastListRow; ++row) {
    const std::string text = s.rowText(row);
    const bool old = text == before.rowText(row), now = text == after.rowText(row);
    if (!old && !now && !cellsBetween(s, row, before, after)) return Stage::OutOfOrder;
    listOld = listOld && old;
    listNew = listNew && now;
  }
  const std::string row2 = s.rowText(2);
  const bool entryShown = row2 == after.rowText(2);
  if (listOld && row2 == before.rowText(2)) return Stage::Before;
  if (listOld && s.text(2, 8, 30) == std::string(30, ' ')) return Stage::FieldEmptied;
  if (!entryShown) return Stage::OutOfOrder;
  if (listOld) return Stage::EntryShown;
  return listNew ? Stage::After : Stage::ListMoving;
}

struct Move {
  const char* what;
  Key key;
  std::string_view entry;
  Mark mark;
};

TEST(Frames, TheEntryLeavesBeforeTheListMoves) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"alpha.wav", "amber.wav", "apple.wav", "banjo.wav", "bell.wav", "cello.wav",
                "drum.wav", "echo.wav", "fife.wav", "flute.wav", "gong.wav", "harp.wav",
                "horn.wav", "kazoo.wav", "lute.wav", "lyre.wav", "mbira.wav", "oboe.wav",
                "organ.wav", "piano.wav", "rebec.wav", "sitar.wav", "tabla.wav", "tuba.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));

  const Move moves[] = {
      {"PgDn", keys::kPageDown, "piano", Mark::Announced},
      {"Down", keys::kDown, "rebec", Mark::Quiet},
      {"Home", keys::kHome, kExit, Mark::Announced},
      {"h", keyFor('h'), "harp", Mark::Announced},
      {"Up", keys::kUp, "gong", Mark::Quiet},
      {"End", keys::kEnd, "tuba", Mark::Announced},
  };
  bool entrySeenAlone = false;
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    const Picture before = p.picture();
    p.press(m.key);
    std::vector<Picture> seen{before};
    const auto shown = [&m](const Picture& s) { return showsEntry(s, m.entry, m.mark); };
    const auto end = Clock::now() + kDefaultDeadline;
    while (!shown(seen.back()) && Clock::now() < end) {
      if (Picture now = p.picture(); now != seen.back()) seen.push_back(std::move(now));
    }
    ASSERT_TRUE(settlesOn(p, m.entry, m.mark));
    const Picture after = p.picture();
    Stage last = Stage::Before;
    for (const Picture& s : seen) {
      const Stage stage = stageOf(s, before, after);
      ASSERT_NE(stage, Stage::OutOfOrder) << s.dump() << "before:\n" << before.dump();
      ASSERT_GE(stage, last) << name(stage) << " after " << name(last) << "\n" << s.dump();
      last = stage;
      entrySeenAlone = entrySeenAlone || stage == Stage::EntryShown;
    }
  }
  // Each frame holds the entry alone for a gap; over six of them at least
  // one reading falls into one, unless the frame leaves whole.
  EXPECT_TRUE(entrySeenAlone) << "no reading showed the entry before the list";
  ASSERT_TRUE(exitsFromTheTop(p));
}

// The help screen is console text on a cleared screen: the clear leaves
// first, alone, so that no reading shows a help line over the menu.
TEST(Frames, TheHelpScreenFollowsItsClear) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  for (const std::string_view name : cases::kInstruments) box.addFiles({name});
  box.write("tarnevol.cfg", "play\r\n");
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));
  const Picture menu = p.picture();
  const std::vector<std::string> rows = testing::helpRows();
  const auto helpRow = [&rows](int row) { return fullRow(rows[static_cast<std::size_t>(row - 1)]); };
  const auto isHelp = [&](const Picture& s) {
    for (int row = 1; row <= kRows; ++row)
      if (s.rowText(row) != helpRow(row)) return false;
    return true;
  };
  p.press(keys::kF1);
  std::vector<Picture> seen{menu};
  const auto end = Clock::now() + kDefaultDeadline;
  while (!isHelp(seen.back()) && Clock::now() < end)
    if (Picture now = p.picture(); now != seen.back()) seen.push_back(std::move(now));
  ASSERT_TRUE(isHelp(seen.back())) << seen.back().dump();
  for (const Picture& s : seen) {
    bool helpShown = false, menuShown = false;
    for (int row = 1; row <= kRows; ++row) {
      const std::string text = s.rowText(row);
      const bool blank = text == fullRow("");
      if (!blank && text == helpRow(row) && text != menu.rowText(row)) helpShown = true;
      if (!blank && text == menu.rowText(row) && text != helpRow(row)) menuShown = true;
    }
    ASSERT_FALSE(helpShown && menuShown) << "a help line over the menu\n" << s.dump();
  }
  p.type("z");
  ASSERT_TRUE(settlesOn(p, kExit));
  ASSERT_TRUE(exitsFromTheTop(p));
}

}  // namespace
}  // namespace soundmenu::e2e_windows
