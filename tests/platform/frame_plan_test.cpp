// The frame plan: what leaves in which order and with which gaps, by the
// planner alone and over whole runs of the program on the virtual platform,
// which paces the plans on its virtual clock.
#include "platform/frame_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/frame_times.h"
#include "platform/key_codes.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/support/run_until_idle.h"

namespace soundmenu {

void PrintTo(const PlannedPart& p, std::ostream* os) {
  static const char* kinds[] = {"ClearField", "Entry", "Lines", "List", "Rest"};
  *os << kinds[static_cast<int>(p.kind)] << " +" << p.gapMs << "ms row " << p.row << " "
      << p.from << ".." << p.to << " shift " << p.shift << " cursor " << p.cursor.row << ","
      << p.cursor.column << (p.movesCaretOffset ? " moves the caret's offset" : "");
}

namespace {

using Kind = PlannedPart::Kind;

Frame menuFrame(int place, std::string text, bool announced) {
  return Frame{2, 24, place, FrameEntry{2, 8, 10, std::move(text), announced}};
}

PlannedPart part(Kind kind, int gap, int row = 0, int from = 0, int to = 0, int shift = 0) {
  PlannedPart p{kind, gap, row, from, to, shift};
  if (kind == Kind::Entry) p.cursor = Position{row, 10};
  return p;
}

void writeLine(Screen& screen, int row, std::string_view text) {
  screen.placeCursor(row, 1);
  screen.writeConsole(text, true);
}

TEST(FramePlanner, OrdersEachFrameEntryFirstWithGapsInsideThePause) {
  Screen screen;
  FramePlanner planner;
  const auto planOf = [&](const Frame& frame) {
    planner.frameBegins(frame);
    return planner.plan(screen);
  };
  // The first frame after a clear: all of it is new, and leaves at once.
  screen.clear();
  EXPECT_EQ(planOf(menuFrame(1, "Exit    ", true)), (FramePlan{part(Kind::Rest, 0)}));
  const struct {
    const char* what;
    Frame frame;
    int shift;
  } moves[] = {
      {"one line down, quiet", menuFrame(2, "Play    ", false), 1},
      {"one line up, announced", menuFrame(1, "Exit    ", true), -1},
      {"the same entry again", menuFrame(1, "Exit    ", true), 0},
      {"21 lines: one row of the list stays", menuFrame(22, "tuba", true), 21},
      {"a page: nothing of the list stays", menuFrame(44, "cello", true), 0},
  };
  int place = 1;
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    const int last = 9 + static_cast<int>(m.frame.entry.text.size());
    const int first = m.frame.entry.announced ? 8 : 10;
    // While the list moves, the cursor waits after the entry.
    PlannedPart entry = part(Kind::Entry, kClearedFieldGapMs, 2, first, last);
    if (m.frame.listPlace != place) entry.cursor.column = last + 1;
    place = m.frame.listPlace;
    EXPECT_EQ(planOf(m.frame),
              (FramePlan{part(Kind::ClearField, 0, 2, 8, last), entry,
                         part(Kind::List, kEntryGapMs, 0, 3, 24, m.shift), part(Kind::Rest, 0)}));
  }
}

// Readers judge a frame by the key that led to it. After Up or Down (a line
// key) the entry leaves first, whole over the one before, nothing emptied;
// after those and PgUp or PgDn the cursor comes back to the name in the
// entry's own write, which moves the caret's offset; after any other key
// the cursor waits after the entry while the list moves.
TEST(FramePlanner, TheKeyReadLastDecidesHowTheEntryLeaves) {
  const Frame before = menuFrame(1, "Replay  ", true);
  const Frame quiet = menuFrame(2, "oboe", false);
  const Frame announced = menuFrame(2, "oboe", true);
  PlannedPart lineEntry = part(Kind::Entry, 0, 2, 10, 17);  // over Replay's cells
  lineEntry.movesCaretOffset = true;
  PlannedPart pageEntry = part(Kind::Entry, kClearedFieldGapMs, 2, 8, 13);
  pageEntry.movesCaretOffset = true;
  PlannedPart otherEntry = part(Kind::Entry, kClearedFieldGapMs, 2, 8, 13);
  otherEntry.cursor.column = 14;
  PlannedPart quietOtherEntry = part(Kind::Entry, kClearedFieldGapMs, 2, 10, 13);
  quietOtherEntry.cursor.column = 14;
  const PlannedPart clear = part(Kind::ClearField, 0, 2, 8, 13);
  const PlannedPart list = part(Kind::List, kEntryGapMs, 0, 3, 24, 1);
  const PlannedPart rest = part(Kind::Rest, 0);
  const struct {
    const char* what;
    std::string key;
    Frame frame;
    FramePlan plan;
  } cases[] = {
      {"Down", extendedKey(ScanCode::Down), quiet, {lineEntry, list, rest}},
      {"Up", extendedKey(ScanCode::Up), quiet, {lineEntry, list, rest}},
      {"PgDn", extendedKey(ScanCode::PageDown), announced, {clear, pageEntry, list, rest}},
      {"PgUp", extendedKey(ScanCode::PageUp), announced, {clear, pageEntry, list, rest}},
      {"End", extendedKey(ScanCode::End), announced, {clear, otherEntry, list, rest}},
      {"Right, quiet", extendedKey(ScanCode::Right), quiet, {clear, quietOtherEntry, list, rest}},
      {"P, a letter that moves as Down", "P", quiet, {clear, quietOtherEntry, list, rest}},
      {"Ctrl+Down, a key of its own", extendedKey(ScanCode::CtrlDown), announced,
       {clear, otherEntry, list, rest}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    FramePlanner planner;
    planner.frameBegins(before);
    planner.plan(screen);
    planner.keyRead(c.key);
    planner.frameBegins(c.frame);
    EXPECT_EQ(planner.plan(screen), c.plan);
  }
}

// Lines on a cleared screen (the help, the set-up) leave a gap after the
// clear; lines offered again over themselves have their fields emptied
// first.
TEST(FramePlanner, ConsoleLinesLeaveAfterAGapFromWhatTheyReplace) {
  Screen screen;
  FramePlanner planner;
  screen.setObserver(nullptr);
  struct Forward : ScreenObserver {
    FramePlanner* planner;
    void consoleWritten(const ConsoleWrite& w) override { planner->consoleWritten(w); }
  } forward;
  forward.planner = &planner;
  screen.setObserver(&forward);
  screen.clear();
  writeLine(screen, 8, " Please press");
  EXPECT_EQ(planner.plan(screen), (FramePlan{part(Kind::Rest, 0)}))
      << "the first screen, before any key: at once";
  planner.keyRead("n");
  screen.clear();
  writeLine(screen, 8, " Please press");
  writeLine(screen, 10, " 1 = play");
  EXPECT_EQ(planner.plan(screen),
            (FramePlan{part(Kind::Lines, kClearedFieldGapMs), part(Kind::Rest, kEntryGapMs)}))
      << "after a clear a key led to: a gap after it";
  writeLine(screen, 8, " Please press");
  writeLine(screen, 10, " 1 = play");
  EXPECT_EQ(planner.plan(screen),
            (FramePlan{part(Kind::ClearField, 0, 8, 1, 13), part(Kind::ClearField, 0, 10, 1, 9),
                       part(Kind::Lines, kClearedFieldGapMs), part(Kind::Rest, kEntryGapMs)}));
  EXPECT_FALSE(planner.hasWork());
  EXPECT_EQ(planner.plan(screen), (FramePlan{part(Kind::Rest, 0)})) << "nothing new";
  screen.setObserver(nullptr);
}

// --- whole runs on the virtual platform ----------------------------------------

std::string key(ScanCode code) { return extendedKey(code); }

// Names that share their beginnings, as an album's tracks do.
constexpr const char* kAlbum =
    "PALE LANTERN - NIGHT ROAD - 01 INTRO.WAV\r\n"
    "PALE LANTERN - NIGHT ROAD - 02 BLUE SKY.WAV\r\n"
    "PALE LANTERN - NIGHT ROAD - 03 BLUE SKY REPRISE.WAV\r\n";

// The parts that left for each frame after the first, a key a second apart.
std::vector<std::vector<VirtualPlatform::SentPart>> partsPerKey(
    VirtualPlatform& p, const std::vector<std::string>& keys) {
  p.files["tarnevol.cfg"] = "play\r\n";
  p.files["all.fls"] = kAlbum;
  double at = p.now;
  for (const std::string& k : keys) p.pushKey(k, at += 1);
  Context ctx{p, State{}};
  StepLoop loop{ctx};
  testing::runUntilIdle(loop, Step::StartUp);
  std::vector<std::vector<VirtualPlatform::SentPart>> perKey(keys.size());
  for (const VirtualPlatform::SentPart& s : p.sentParts)
    if (s.frame >= 2 && s.frame - 2 < keys.size()) perKey[s.frame - 2].push_back(s);
  return perKey;
}

// Every move, quiet or announced, and one that keeps the entry: the entry
// whole (what the neighbour shares included; an announced one from its
// field's first cell), after its emptied field unless Up or Down led there,
// then the list with its shift, the gaps kept and all inside the pacing
// pause.
TEST(FramePlanOfARun, EveryMoveLeavesTheEntryWholeFirst) {
  VirtualPlatform p;
  const struct {
    std::string key;
    const char* entry;
    bool announced;
    int shift;
  } steps[] = {
      {key(ScanCode::Down), "Play    ", false, 1},
      {key(ScanCode::Down), "Replay  ", false, 1},
      {key(ScanCode::Down), "pale lantern - night road - 01 intro", false, 1},
      {key(ScanCode::Down), "pale lantern - night road - 02 blue sky", false, 1},
      {" ", "pale lantern - night road - 03 blue sky reprise", true, 1},
      {key(ScanCode::Up), "pale lantern - night road - 02 blue sky", false, -1},
      {key(ScanCode::Centre), "pale lantern - night road - 02 blue sky", true, 0},
      {"\b", "pale lantern - night road - 01 intro", true, -1},
  };
  std::vector<std::string> keys;
  for (const auto& s : steps) keys.push_back(s.key);
  const auto perKey = partsPerKey(p, keys);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].entry);
    // After Up and Down nothing is emptied first.
    const bool lineKey = steps[i].key == key(ScanCode::Down) || steps[i].key == key(ScanCode::Up);
    auto parts = perKey[i];
    if (!lineKey) {
      ASSERT_EQ(parts.size(), 4u);
      EXPECT_EQ(parts[0].part.kind, Kind::ClearField);
      EXPECT_GE(parts[1].at - parts[0].at, kClearedFieldGapMs / 1000.0 - 1e-9);
      parts.erase(parts.begin());
    }
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].part.kind, Kind::Entry);
    // Whole, and over a longer name before it, the blanks after it.
    std::string text = parts[0].text;
    while (!text.empty() && text.back() == ' ' && text.size() > std::string_view(steps[i].entry).size())
      text.pop_back();
    EXPECT_EQ(text, std::string(steps[i].announced ? "  " : "") + steps[i].entry);
    EXPECT_EQ(p.frames[i + 1].entry.text, steps[i].entry) << "the frame names the entry";
    // The cursor waits after the entry while the list moves, unless a line
    // key led here, then comes back to the name.
    const int after = 10 + static_cast<int>(std::string_view(steps[i].entry).size());
    const bool waits = !lineKey && steps[i].shift != 0;
    EXPECT_EQ(parts[0].part.cursor, (Position{2, waits ? after : 10}));
    EXPECT_EQ(parts[0].part.movesCaretOffset, lineKey);
    EXPECT_EQ(p.screen().hardwareCursor(), (Position{2, 10}));
    EXPECT_EQ(parts[1].part.kind, Kind::List);
    EXPECT_EQ(parts[1].part.shift, steps[i].shift);
    EXPECT_EQ(parts[2].part.kind, Kind::Rest);
    EXPECT_GE(parts[1].at - parts[0].at, kEntryGapMs / 1000.0 - 1e-9);
    EXPECT_LT(parts[2].at - perKey[i].front().at, kPacingPauseMs / 1000.0);
  }
}

}  // namespace
}  // namespace soundmenu
