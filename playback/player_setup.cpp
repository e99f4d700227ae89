// The player choice file and the player set-up. The set-up loops between
// the choice (a key 1 to 3 picks a row of the player table) and the question
// after both test sounds (y accepts, a repeat key plays them again, any
// other key goes back to the choice); nothing reaches the disk before y.
// A player that is not installed is said to be so, and the choice offered
// again, instead of trying the test sounds with it.
#include <span>
#include <string>

#include "platform/command_interpreter.h"
#include "platform/command_parser.h"
#include "platform/platform.h"
#include "playback/item_reader.h"
#include "playback/key_wait.h"
#include "playback/playback.h"
#include "screen/notice.h"

namespace soundmenu {

namespace {

struct PlacedLine {
  int row;
  const char* text;
};

constexpr PlacedLine kChoiceLines[] = {
    {8, " Please press the number of the sound player program to try"},  // prompt
    {10, " 1 = play"},     // player table row 1
    {11, " 2 = plany"},    // player table row 2
    {12, " 3 = nusound"},  // player table row 3
};

constexpr PlacedLine kQuestionLines[] = {
    {15, " Press y to use this sound player"},  // accept
    {16, " or if you didn't hear anything then press n to try a different player"},  // try another
};

constexpr const char* kTestSounds[] = {" aha.wav > nul", " dorvix.wav > nul"};
constexpr int kWipeWidth = 78;
// Between the player table and the question, in line with the table's text.
constexpr int kNotInstalledRow = 14;
constexpr int kNotInstalledColumn = 2;

// Each line clears the rest of its row: nothing an earlier line or a
// player left there stands beside it.
void writeConsoleLines(Screen& screen, std::span<const PlacedLine> lines) {
  for (const PlacedLine& line : lines) {
    screen.placeCursor(line.row, 1);
    screen.clearRestOfRow();
    screen.writeConsole(line.text, true);
  }
}

void writeNotInstalled(Screen& screen, std::string_view program) {
  screen.placeCursor(kNotInstalledRow, kNotInstalledColumn);
  screen.clearRestOfRow();
  screen.writeConsole(std::string(program) + " is not installed", true);
}

void wipeNotInstalled(Screen& screen) {
  screen.placeCursor(kNotInstalledRow, 1);
  screen.writeScreen(std::string(kWipeWidth, ' '));
}

// The program a player command starts: its first word.
std::string programOf(std::string_view command) {
  const ParsedCommand parsed = parseCommand(command);
  return parsed.words.empty() ? std::string() : parsed.words.front();
}

// The question rows are wiped first, for when the set-up starts over.
void showChoice(Screen& screen) {
  const std::string blanks(kWipeWidth, ' ');
  for (const PlacedLine& line : kQuestionLines) {
    screen.placeCursor(line.row, 1);
    screen.writeScreen(blanks);
  }
  writeConsoleLines(screen, kChoiceLines);
}

// The player table number of the first key 1 to 3.
int choosePlayer(Context& ctx) {
  for (;;) {
    showChoice(ctx.screen());
    const int number = keyWait(ctx).value;
    if (number >= 1 && number <= 3) return number;
  }
}

// False, without a sound, for a player that is not installed.
bool acceptsAfterTestSounds(Context& ctx) {
  State& s = ctx.state;
  const std::string program = programOf(s.playerCommand);
  if (!ctx.platform.programInstalled(program)) {
    writeNotInstalled(ctx.screen(), program);
    return false;
  }
  wipeNotInstalled(ctx.screen());
  for (;;) {
    for (const char* sound : kTestSounds)
      ctx.platform.runCommandLine(s.playerCommand + sound);
    writeConsoleLines(ctx.screen(), kQuestionLines);
    const WaitedKey answer = keyWait(ctx);
    if (!isRepeatKey(answer.code)) return answer.key == "y";
  }
}

}  // namespace

void readPlayerChoice(Context& ctx) {
  const std::unique_ptr<ReadStream> file = ctx.platform.openRead(kPlayerChoiceName);
  ctx.state.playerCommand = readFirstItem(*file);
  // A player command longer than a command line could never run: the
  // set-up runs instead, with a line on the bottom row that says why.
  if (ctx.state.playerCommand.size() > kMaxCommandLine) {
    const std::string limit = std::to_string(kMaxCommandLine);
    showOnBottomRow(ctx.platform.screen(),
                    "soundmenu: tarnevol.cfg line 1: longer than " + limit + " characters, not used");
    throw OperationFailed("tarnevol.cfg line 1 is longer than " + limit + " characters");
  }
}

Step playerSetup(Context& ctx) {
  State& s = ctx.state;
  do {
    s.playerCommand = kPlayerTable[choosePlayer(ctx) - 1];
  } while (!acceptsAfterTestSounds(ctx));
  {
    const std::unique_ptr<WriteStream> file = ctx.platform.openWrite(kPlayerChoiceName);
    file->writeLine(s.playerCommand);
  }
  s.armed = RecoveryPoint::InformationText;
  return Step::InformationText;
}

}  // namespace soundmenu
