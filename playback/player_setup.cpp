// The player choice file and the player set-up. The set-up loops between
// the choice (a key 1 to 3 picks a row of the player table) and the question
// after both test sounds (y accepts, a repeat key plays them again, any
// other key goes back to the choice); nothing reaches the disk before y.
#include <span>
#include <string>

#include "playback/item_reader.h"
#include "playback/key_wait.h"
#include "playback/playback.h"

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

void writeConsoleLines(Screen& screen, std::span<const PlacedLine> lines) {
  for (const PlacedLine& line : lines) {
    screen.placeCursor(line.row, 1);
    screen.writeConsole(line.text, true);
  }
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

bool acceptsAfterTestSounds(Context& ctx) {
  State& s = ctx.state;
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
