// The information text: every line of "tarnevol.txt" written on the bottom
// row through the console path, so that the text scrolls up from there and
// a screen reader hears each line; a repeat key shows it again from the top.
#include "filelist/line_reader.h"
#include "playback/key_wait.h"
#include "playback/playback.h"

namespace soundmenu {

namespace {

// A file without data fails at its first read, like a missing one.
void showText(Context& ctx) {
  const std::unique_ptr<ReadStream> file = ctx.platform.openRead(kInformationTextName);
  // A text saved by a Linux editor ends its lines with LF alone.
  TextLineReader reader(*file, kInformationTextName,
                        LineEnds::CarriageReturnOrLineFeed);
  Screen& screen = ctx.screen();
  screen.clear();
  do {
    const std::string line = reader.readLine();
    screen.placeCursor(kRows, 1);
    screen.writeConsole(line, true);
  } while (!reader.atEnd());
}

}  // namespace

Step informationText(Context& ctx) {
  Screen& screen = ctx.screen();
  do {
    showText(ctx);
    screen.placeCursor(kRows, 5);
    screen.clearRestOfRow();
    screen.writeConsole(" Press any key");
  } while (isRepeatKey(keyWait(ctx).code));
  screen.clear();
  return Step::SecondStage;
}

}  // namespace soundmenu
