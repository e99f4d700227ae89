/*
 * Plays key scripts through playerSetup and checks the rows, the commands run and the file stored.
 * A script moves between two waits: the choice of a number, prompted on row 8, and, after two test
 * sounds, the question on rows 15 and 16. There y stores the player, a repeat key plays again and
 * another key returns to the choice. SetupRun types the keys before the call, and an empty next
 * means the script ran out at a wait. Later tests read the stored file back with readPlayerChoice
 * and run the start-up through StepLoop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/key_codes.h"
#include "platform/virtual/virtual_platform.h"
#include "playback/playback.h"
#include "tests/playback/typed_keys.h"
#include "tests/support/run_until_idle.h"

namespace soundmenu {
namespace {

const std::string kPrompt =
    " Please press the number of the sound player program to try";
const std::string kAccept = " Press y to use this sound player";
const std::string kTryAnother =
    " or if you didn't hear anything then press n to try a different player";

// rowText() gives the row at full width. The text must fit in kColumns, since the subtraction is
// unsigned and would wrap.
std::string padded(const std::string& text) {
  return text + std::string(kColumns - text.size(), ' ');
}
const std::string kBlankRow(kColumns, ' ');

// The exact list the platform records: two commands a round, so two rounds give aha, dorvix, aha,
// dorvix.
std::vector<std::string> testSounds(const std::string& player, int times) {
  std::vector<std::string> lines;
  for (int i = 0; i < times; ++i) {
    lines.push_back(player + " aha.wav > nul");
    lines.push_back(player + " dorvix.wav > nul");
  }
  return lines;
}

// Matches whole console entries that end their line; text written without a line end, as on the
// bottom row, is not counted.
int timesWritten(const VirtualPlatform& p, const std::string& text) {
  return static_cast<int>(std::count(p.consoleOutput.begin(),
                                     p.consoleOutput.end(), text + "\r\n"));
}

struct SetupRun {
  VirtualPlatform p;
  Context ctx{p, State{}};
  std::optional<Step> next;  // nullopt: still waiting when the keys ran out

  void run(std::initializer_list<std::string> keys) {
    testing::typeKeys(p, keys);
    try {
      next = playerSetup(ctx);
    } catch (const ScriptEnded&) {
      next = std::nullopt;
    }
  }
};

// The list shows bare names: key 3 runs "nusound /v:10" but its row reads " 3 = nusound".
TEST(PlayerSetup, ShowsTheChoiceAndWaitsForAKey) {
  SetupRun r;
  r.run({});
  EXPECT_EQ(r.next, std::nullopt);
  EXPECT_EQ(r.p.screen().rowText(8), padded(kPrompt));
  EXPECT_EQ(r.p.screen().rowText(10), padded(" 1 = play"));
  EXPECT_EQ(r.p.screen().rowText(11), padded(" 2 = plany"));
  EXPECT_EQ(r.p.screen().rowText(12), padded(" 3 = nusound"));
  EXPECT_EQ(r.p.consoleOutput,
            (std::vector<std::string>{kPrompt + "\r\n", " 1 = play\r\n",
                                      " 2 = plany\r\n", " 3 = nusound\r\n"}));
  EXPECT_TRUE(r.p.commandLines.empty());
}

// Whatever stood on the screen before (a player's words, an earlier text),
// each line of the set-up clears the rest of its row.
TEST(PlayerSetup, EachLineStandsAloneOnItsRow) {
  SetupRun r;
  for (int row = 1; row <= kRows; ++row) {
    r.p.screen().placeCursor(row, 1);
    // With the whole row filled first, a line that did not clear to the row's end would leave #
    // behind its text.
    r.p.screen().writeScreen(std::string(kColumns, '#'));
  }
  r.run({"1"});
  for (const auto& [row, text] : {std::pair{8, kPrompt}, std::pair{10, std::string(" 1 = play")},
                                  std::pair{12, std::string(" 3 = nusound")},
                                  std::pair{15, kAccept}, std::pair{16, kTryAnother}})
    EXPECT_EQ(r.p.screen().rowText(row), padded(text)) << "row " << row;
}

TEST(PlayerSetup, APlayerThatIsNotInstalledIsSaidSoAndTheChoiceOfferedAgain) {
  SetupRun r;
  r.p.missingPrograms = {"plany", "nusound"};
  r.run({"2"});
  EXPECT_EQ(r.next, std::nullopt);
  EXPECT_TRUE(r.p.commandLines.empty()) << "no test sound is tried";
  EXPECT_EQ(r.p.screen().rowText(14), padded(" plany is not installed"));
  EXPECT_EQ(timesWritten(r.p, "plany is not installed"), 1);
  EXPECT_EQ(timesWritten(r.p, kPrompt), 2) << "the choice again, after the word";
  EXPECT_EQ(r.p.screen().rowText(15), kBlankRow) << "no question";

  SetupRun again;
  again.p.missingPrograms = {"plany", "nusound"};
  // Two missing players in a row, then one that is there: only "play" leaves commands behind, and
  // its try wipes the notice on row 14.
  again.run({"2", "3", "1"});
  EXPECT_EQ(timesWritten(again.p, "nusound is not installed"), 1);
  EXPECT_EQ(again.p.screen().rowText(14), kBlankRow) << "gone once a player is tried";
  EXPECT_EQ(again.p.commandLines, testSounds("play", 1));
  EXPECT_EQ(again.p.screen().rowText(15), padded(kAccept));
}

// On a machine without sound: the player floods its standard error and
// fails on both test sounds. The set-up shows its own lines only, and the
// player's last word once on the bottom row.
TEST(PlayerSetup, AFailingPlayersLastLineIsOnTheBottomRowOnce) {
  SetupRun r;
  std::string flood;
  // 40 lines are more than the screen has rows, so a flood that reached the screen would scroll
  // the set-up's lines away.
  for (int i = 1; i <= 40; ++i) flood += "ALSA lib pcm.c: complaint " + std::to_string(i) + "\n";
  r.p.programErrors["play"] = flood + "no default audio device configured\n";
  r.p.programStatus["play"] = 1;
  r.run({"1"});
  EXPECT_EQ(r.p.commandLines, testSounds("play", 1));
  const std::string said = "play: no default audio device configured";
  EXPECT_EQ(r.p.screen().rowText(kRows), padded(said));
  // The word has no line end, as one on the bottom row would scroll the screen, and it appears
  // once although both sounds fail.
  EXPECT_EQ(std::count(r.p.consoleOutput.begin(), r.p.consoleOutput.end(), said), 1);
  for (int row = 1; row < kRows; ++row) {
    const bool own = row == 8 || (row >= 10 && row <= 12) || row == 15 || row == 16;
    if (!own) {
      EXPECT_EQ(r.p.screen().rowText(row), kBlankRow) << "row " << row;
    }
  }
  EXPECT_EQ(r.p.screen().rowText(15), padded(kAccept));
}

// 4 and 0 border the valid numbers. F1 would repeat at the question, but at the choice nothing has
// been played, so it only draws the prompt a second time.
TEST(PlayerSetup, KeysOtherThan1To3DrawTheChoiceAgainAndPlayNothing) {
  for (const std::string& key :
       {std::string("4"), std::string("0"), std::string("p"), std::string("\r"),
        extendedKey(ScanCode::F1), extendedKey(ScanCode::Up)}) {
    SetupRun r;
    r.run({key});
    EXPECT_EQ(r.next, std::nullopt);
    EXPECT_EQ(timesWritten(r.p, kPrompt), 2) << keyCode(key);
    EXPECT_TRUE(r.p.commandLines.empty()) << keyCode(key);
  }
}

TEST(PlayerSetup, EachNumberPlaysBothTestSoundsWithItsPlayerThenAsks) {
  const std::pair<std::string, std::string> cases[] = {
      {"1", "play"}, {"2", "plany"}, {"3", "nusound /v:10"}};
  for (const auto& [key, player] : cases) {
    SetupRun r;
    r.run({key});
    EXPECT_EQ(r.p.commandLines, testSounds(player, 1)) << key;
    EXPECT_EQ(r.p.screen().rowText(15), padded(kAccept));
    EXPECT_EQ(r.p.screen().rowText(16), padded(kTryAnother));
    EXPECT_EQ(r.ctx.state.playerCommand, player);
  }
}

// ";" has the same code 59 as F1, so both repeat. Two questions against one prompt show that the
// repeat does not pass through the choice.
TEST(PlayerSetup, RepeatKeyPlaysAgainWithTheSamePlayerAndAsksAgain) {
  for (const std::string& key : {extendedKey(ScanCode::F1), std::string(";")}) {
    SetupRun r;
    r.run({"3", key});
    EXPECT_EQ(r.p.commandLines, testSounds("nusound /v:10", 2));
    EXPECT_EQ(timesWritten(r.p, kAccept), 2);
    EXPECT_EQ(timesWritten(r.p, kPrompt), 1);
  }
}

// A capital Y counts as a no. The blank rows 15 and 16 matter because the choice is drawn higher
// up and would not overwrite them.
TEST(PlayerSetup, AnyAnswerButSmallYGoesBackToTheChoiceAndWipesTheQuestion) {
  for (const std::string& key : {std::string("n"), std::string("Y"), std::string("\r")}) {
    SetupRun r;
    r.run({"3", key});
    EXPECT_EQ(r.next, std::nullopt);
    EXPECT_EQ(timesWritten(r.p, kPrompt), 2) << key;
    EXPECT_EQ(r.p.screen().rowText(15), kBlankRow) << key;
    EXPECT_EQ(r.p.screen().rowText(16), kBlankRow) << key;
    EXPECT_EQ(r.p.commandLines, testSounds("nusound /v:10", 1)) << key;
    EXPECT_FALSE(r.p.hasFile(kPlayerChoiceName)) << key;
  }
}

// The refused player 1 leaves no trace: just the accepted command is stored, options included,
// with a line end.
TEST(PlayerSetup, YStoresThePlayerAsOneLineAndArmsTheInformationText) {
  SetupRun r;
  r.run({"1", "n", "3", "y"});
  EXPECT_EQ(r.next, Step::InformationText);
  ASSERT_TRUE(r.p.hasFile(kPlayerChoiceName));
  EXPECT_EQ(*r.p.findFile(kPlayerChoiceName), "nusound /v:10\r\n");
  EXPECT_EQ(r.ctx.state.playerCommand, "nusound /v:10");
  EXPECT_EQ(r.ctx.state.armed, RecoveryPoint::InformationText);
}

TEST(PlayerSetup, KeysTypedDuringATestSoundDoNotAnswer) {
  SetupRun r;
  // Each of the two commands leaves a y in the keyboard buffer; the question must discard both, so
  // the run ends waiting.
  r.p.onCommand = [&](std::string_view) { r.p.pushKey("y"); };
  r.run({"3"});
  EXPECT_EQ(r.next, std::nullopt);
  EXPECT_EQ(r.p.commandLines.size(), 2u);
  EXPECT_FALSE(r.p.hasFile(kPlayerChoiceName));
}

// The blank in "nusound /v:10" does not end the item, so the command needs no quotes in the file.
TEST(PlayerSetup, StoredChoiceReadsBackUnchanged) {
  for (const char* key : {"1", "2", "3"}) {
    SetupRun r;
    r.run({key, "y"});
    const std::string chosen = r.ctx.state.playerCommand;
    // Emptied so that the comparison proves the command came from the file.
    r.ctx.state.playerCommand.clear();
    readPlayerChoice(r.ctx);
    EXPECT_EQ(r.ctx.state.playerCommand, chosen);
  }
}

TEST(PlayerSetup, FailuresWithNoRecoveryPointEndTheProgram) {
  struct Case {
    const char* what;
    void (*prepare)(VirtualPlatform&);
  };
  const Case cases[] = {
      {"choice file cannot be written",
       [](VirtualPlatform& p) { p.failCreate.insert(kPlayerChoiceName); }},
      {"interpreter cannot run", [](VirtualPlatform& p) { p.interpreterFails = true; }},
  };
  for (const Case& c : cases) {
    VirtualPlatform p;
    Context ctx{p, State{}};
    c.prepare(p);
    // The write of the choice file is reached only after y; the interpreter already fails at the
    // first test sound, before y is read.
    testing::typeKeys(p, {"2", "y"});
    StepLoop loop{ctx};
    EXPECT_TRUE(testing::runUntilIdle(loop, Step::PlayerSetup)) << c.what;
    EXPECT_EQ(ctx.state.exitStatus, 255) << c.what;
    EXPECT_EQ(p.reports.size(), 1u) << c.what;
  }
}

// nullopt as the command means readPlayerChoice throws. An empty first line is different: it gives
// an empty command and no failure.
TEST(PlayerChoice, TakesTheFirstItemOrFails) {
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"   play   \r\n", "play"},            // blanks around
      {"play,x\r\n", "play"},                // a second item is ignored
      {"\"nusound /v:10\"\r\n", "nusound /v:10"},  // quoted
      {"\r\nplay\r\n", ""},                  // empty first line: no set-up
      {"", std::nullopt},                    // zero length
      {"   ", std::nullopt},                 // only blanks, no line end
      {std::nullopt, std::nullopt},          // missing
  };
  for (const auto& [file, command] : cases) {
    VirtualPlatform p;
    Context ctx{p, State{}};
    if (file) p.files[kPlayerChoiceName] = *file;
    if (command) {
      readPlayerChoice(ctx);
      EXPECT_EQ(ctx.state.playerCommand, *command);
    } else {
      EXPECT_THROW(readPlayerChoice(ctx), OperationFailed) << file.value_or("(missing)");
    }
  }
}

TEST(PlayerSetup, FirstRunWithoutAChoiceFileSetsUpThenShowsTheText) {
  VirtualPlatform p;
  Context ctx{p, State{}};
  p.files[kInformationTextName] = "Welcome\r\n";
  // 1 picks the player, y accepts it, and x is no repeat key, so the text is shown once.
  testing::typeKeys(p, {"1", "y", "x"});
  StepLoop loop{ctx};
  testing::runUntilIdle(loop, Step::StartUp);
  // Guards begin() + 3 below; commands after the test sounds are not compared.
  ASSERT_GE(p.commandLines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(p.commandLines.begin(), p.commandLines.begin() + 3),
            (std::vector<std::string>{"cls", "play aha.wav > nul", "play dorvix.wav > nul"}));
  EXPECT_EQ(*p.findFile(kPlayerChoiceName), "play\r\n");
  EXPECT_EQ(ctx.state.playerCommand, "play");
  EXPECT_EQ(timesWritten(p, "Welcome"), 1);
}

}  // namespace
}  // namespace soundmenu
