/*
 * Checks how choices on the menu build the play list file "kelotemp.bat" and how it is run.
 * selectAction creates the file at the first choice and adds a line for each further one; play and
 * replay lead to playListRun, and the file must be closed by the time the interpreter gets it.
 * SelectRun chains the two calls and routes a failure, while the later tests use StepLoop or call
 * the steps directly. The open batch file carries over from one choice to the next, so the order
 * of choices matters.
 */
#include "playback/play_list.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "platform/virtual/virtual_platform.h"
#include "playback/playback.h"
#include "tests/support/menu_fixture.h"

namespace soundmenu {
namespace {

struct LineCase {
  const char* player;
  const char* entry;
  const char* line;
};

// The player command goes in as it stands, because its blanks part the program from its options:
// "nusound /v:10" stays bare while "my song.wav" gets quotes.
TEST(PlayListLine, QuotesOnlyEntriesThatTheInterpreterWouldSplitOrRedirect) {
  const LineCase cases[] = {
      {"play", "song.wav", "play song.wav > nul"},                   // plain
      {"nusound /v:10", "tune.mid", "nusound /v:10 tune.mid > nul"}, // player options
      {"play", "my song.wav", "play \"my song.wav\" > nul"},         // blank
      {"play", "a>b.wav", "play \"a>b.wav\" > nul"},                 // redirection
      {"play", "a<b.wav", "play \"a<b.wav\" > nul"},                 // input redirection
      {"play", "a|del.wav", "play \"a|del.wav\" > nul"},             // pipe
      {"play", "a&b.wav", "play \"a&b.wav\" > nul"},                 // second command
      {"play", "100%.wav", "play \"100%.wav\" > nul"},               // variable
      {"play", "a^b.wav", "play \"a^b.wav\" > nul"},                 // escape
      {"play", "o'k-1_(2)!.wav", "play o'k-1_(2)!.wav > nul"},       // other punctuation
      {"", "song.wav", " song.wav > nul"},                           // empty player command
  };
  for (const LineCase& c : cases)
    EXPECT_EQ(playListLine(c.player, c.entry), c.line) << c.entry;
}

// Cursor positions: the actions take 1 to 3 and the files follow from 4 in the order of kFiles, so
// kMySong is 4 + 2 = 6.
constexpr int kExit = 1, kPlay = 2, kReplay = 3;
constexpr int kSong = 4, kTune = 5, kMySong = 6;
// SelectRun compares batchBefore with this by pointer, so a sequence without an earlier file must
// use this constant and not a literal with the same text.
const char* const kNone = "(none)";

// One select action (and the play list run it may lead to) and what follows.
struct Choice {
  const char* what;
  int cursor;
  Step next;          // where control goes: Redraw, Exit, or a recovery step
  const char* batch;  // "kelotemp.bat" afterwards, kNone when absent
  // 1 while the file is still open for further choices, 0 once it is closed or was not opened.
  int batchOpen;
  const char* played;  // what the interpreter found in the file, kNone: no run
  int cursorAfter;
  int lastSelected;
};

// The choices run in order on one platform and one state, so what each expects depends on those
// before it.
struct Sequence {
  const char* name;
  std::vector<std::string> files;  // the menu's file entries
  const char* batchBefore;  // left on disk by an earlier run, or kNone
  bool batchFails;          // "kelotemp.bat" cannot be created
  RecoveryPoint armed;
  std::vector<Choice> choices;
};

const char* const kSongOnly = "@echo off\r\nplay song.wav > nul\r\n";
const char* const kSongTune =
    "@echo off\r\nplay song.wav > nul\r\nplay tune.mid > nul\r\n";
const char* const kMySongOnly = "@echo off\r\nplay \"my song.wav\" > nul\r\n";
// Left by an earlier run.
const char* const kOld = "@echo off\r\nplay tune.mid > nul\r\n";

const std::vector<std::string> kFiles = {"song.wav", "tune.mid", "my song.wav"};

// In the first sequence the song and the tune share one file until play closes it; the next choice
// then starts a fresh file with my song alone. A choice moves the cursor to play (2), a run moves
// it to exit (1), and a failed create leaves it where it was. The armed recovery point serves one
// failure: the first try gives Reload, the second Ended.
const Sequence kSequences[] = {
    {"choose, play, choose, replay", kFiles,
     kNone, false, RecoveryPoint::FileList,
     {
         {"first choice", kSong, Step::Redraw, kSongOnly, 1, kNone, kPlay, kSong},
         {"second choice", kTune, Step::Redraw, kSongTune, 1, kNone, kPlay, kTune},
         {"play", kPlay, Step::Redraw, kSongTune, 0, kSongTune, kExit, kPlay},
         {"choice after play", kMySong, Step::Redraw, kMySongOnly, 1, kNone, kPlay, kMySong},
         {"replay, file still open", kReplay, Step::Redraw, kMySongOnly, 0, kMySongOnly, kExit, kReplay},
         {"replay again", kReplay, Step::Redraw, kMySongOnly, 0, kMySongOnly, kExit, kReplay},
         {"choice after replay", kSong, Step::Redraw, kSongOnly, 1, kNone, kPlay, kSong},
         {"exit", kExit, Step::Exit, kSongOnly, 1, kNone, kExit, kExit},
     }},
    {"play and replay before any choice", kFiles,
     kOld, false, RecoveryPoint::FileList,
     {
         {"play", kPlay, Step::Redraw, kOld, 0, kOld, kExit, kPlay},
         {"replay", kReplay, Step::Redraw, kOld, 0, kOld, kExit, kReplay},
     }},
    {"batch file cannot be created, file list recovery point armed", kFiles,
     kOld, true, RecoveryPoint::FileList,
     {
         {"first try", kSong, Step::Reload, kOld, 0, kNone, kSong, kSong},
         {"second try", kTune, Step::Ended, kOld, 0, kNone, kTune, kTune},
     }},
    {"batch file cannot be created, nothing armed", kFiles,
     kNone, true, RecoveryPoint::None,
     {
         {"first try", kSong, Step::Ended, kNone, 0, kNone, kSong, kSong},
     }},
    {"no files: the first blank entry names nothing to play",
     {}, kNone, false, RecoveryPoint::FileList,
     {
         {"blank entry", 4, Step::Redraw, kNone, 0, kNone, 4, 4},
     }},
};

// The command callback captures this object, so a SelectRun must stay where it was built.
class SelectRun {
 public:
  explicit SelectRun(const Sequence& seq) {
    testing::setMenu(ctx.state, seq.files);
    ctx.state.playerCommand = "play";
    ctx.state.armed = seq.armed;
    if (seq.batchBefore != kNone) p.files["kelotemp.bat"] = seq.batchBefore;
    if (seq.batchFails) p.failCreate.insert("kelotemp.bat");
    p.onCommand = [this](std::string_view line) {
      EXPECT_EQ(line, "kelotemp.bat");
      EXPECT_EQ(ctx.state.batch, nullptr) << "the batch file runs while open";
      // Copied during the command, so it shows what the interpreter would read and not what a
      // later choice writes.
      played = batchFile();
    };
  }

  // Runs the select action and the play list run it leads to; a failure
  // goes where the program would route it.
  Step choose(int cursor) {
    ctx.state.cursor = cursor;
    played = kNone;
    // Tells routeFailure which step threw; it changes only once selectAction has returned.
    Step failed = Step::Select;
    try {
      const Step next = selectAction(ctx);
      if (next != Step::PlayListRun) return next;
      failed = Step::PlayListRun;
      return playListRun(ctx);
    } catch (const OperationFailed& failure) {
      return routeFailure(ctx, failure, failed);
    }
  }

  std::string batchFile() const {
    const std::string* file = p.findFile("kelotemp.bat");
    return file ? *file : kNone;
  }

  VirtualPlatform p;
  Context ctx{p, State{}};
  std::string played;
};

TEST(SelectAction, SequencesOfChoicesPlaysAndReplays) {
  for (const Sequence& seq : kSequences) {
    SelectRun run(seq);
    for (const Choice& c : seq.choices) {
      SCOPED_TRACE(std::string(seq.name) + ": " + c.what);
      // Set to a nonzero count before each choice, so the 0 expected below shows that the choice
      // itself reset it, failed ones included.
      run.ctx.state.typeAheadCount = 2;
      EXPECT_EQ(run.choose(c.cursor), c.next);
      const State& s = run.ctx.state;
      EXPECT_EQ(run.batchFile(), c.batch);
      EXPECT_EQ(s.batch != nullptr, c.batchOpen == 1);
      EXPECT_EQ(run.played, c.played);
      EXPECT_EQ(s.cursor, c.cursorAfter);
      EXPECT_EQ(s.lastSelected, c.lastSelected);
      EXPECT_EQ(s.typeAheadCount, 0);
    }
  }
}

TEST(SelectAction, ExitWithAnOpenBatchFileKeepsItsLinesAndRunsNothing) {
  VirtualPlatform p;
  Context ctx{p, State{}};
  testing::setMenu(ctx.state, {"song.wav", "tune.mid"});
  ctx.state.playerCommand = "nusound /v:10";
  StepLoop loop{ctx};
  for (int cursor : {kSong, kTune, kExit}) {
    ctx.state.cursor = cursor;
    // In the sequences above the file is still open after exit because choose() does not run this
    // step; here it is run and the file ends up closed.
    if (loop.runStep(Step::Select) == Step::Exit) loop.runStep(Step::Exit);
  }
  EXPECT_EQ(*p.findFile("kelotemp.bat"),
            "@echo off\r\nnusound /v:10 song.wav > nul\r\nnusound /v:10 tune.mid > nul\r\n");
  EXPECT_EQ(ctx.state.batch, nullptr);
  EXPECT_TRUE(p.commandLines.empty());
  EXPECT_EQ(ctx.state.exitStatus, 0);
}

TEST(PlayListRun, ClearsOnlyBeforeTheRunThenDrawsTheHeaderAndArmsTheButtons) {
  VirtualPlatform p;
  Context ctx{p, State{}};
  testing::setMenu(ctx.state, {"song.wav"});
  p.screen().placeCursor(12, 1);
  p.screen().writeScreen("menu text");
  p.onCommand = [&](std::string_view) {
    // Blank at the moment the command runs: "menu text" from row 12 is gone before the player can
    // write.
    EXPECT_EQ(p.screen().dump(), std::string(kRows - 1, '\n'));
    p.screen().placeCursor(20, 1);
    // The interpreter's words on row 20 must outlast the run, which a clear afterwards would wipe.
    p.screen().writeConsole("Bad command or file name", true);
  };
  ctx.state.cursor = kPlay;
  StepLoop loop{ctx};
  ASSERT_EQ(loop.runStep(Step::Select), Step::PlayListRun);
  EXPECT_EQ(loop.runStep(Step::PlayListRun), Step::Redraw);
  EXPECT_EQ(p.screen().rowText(1).substr(0, 20), "         File List  ");
  EXPECT_EQ(p.screen().rowText(20).substr(0, 24), "Bad command or file name");
  EXPECT_TRUE(ctx.state.armTrapsAtHandOver);
  EXPECT_EQ(p.commandLines, std::vector<std::string>{"kelotemp.bat"});
}

TEST(PlayListRun, InterpreterThatCannotRunLeavesTheBatchFileClosedAndComplete) {
  VirtualPlatform p;
  Context ctx{p, State{}};
  testing::setMenu(ctx.state, {"song.wav"});
  ctx.state.playerCommand = "play";
  ctx.state.armed = RecoveryPoint::FileList;
  p.interpreterFails = true;
  // The choice only writes its line and returns Redraw; replay is what reaches the interpreter and
  // fails.
  for (int cursor : {kSong, kReplay}) {
    ctx.state.cursor = cursor;
    try {
      const Step next = selectAction(ctx);
      if (next == Step::PlayListRun) playListRun(ctx);
    } catch (const OperationFailed& failure) {
      EXPECT_EQ(routeFailure(ctx, failure), Step::Rebuild);
    }
  }
  EXPECT_EQ(*p.findFile("kelotemp.bat"), kSongOnly);
  EXPECT_EQ(ctx.state.batch, nullptr);
  // The next choice starts a new play list instead of writing to a closed file.
  ctx.state.cursor = kSong;
  EXPECT_EQ(selectAction(ctx), Step::Redraw);
  // One song line and not two: the file was created anew rather than extended.
  EXPECT_EQ(*p.findFile("kelotemp.bat"), kSongOnly);
}

}  // namespace
}  // namespace soundmenu
