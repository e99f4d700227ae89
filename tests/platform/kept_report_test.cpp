// The report printed again on the normal screen names files as text: their
// control characters, C1 among them, never reach the terminal as such,
// while the console's lines above it keep their tabs.
#include "platform/terminal/kept_report.h"

#include <gtest/gtest.h>

#include <string>

namespace soundmenu {
namespace {

struct Forward : ScreenObserver {
  Screen* screen = nullptr;
  KeptReport* kept = nullptr;
  void consoleWritten(const ConsoleWrite& write) override { kept->consoleWritten(*screen, write); }
};

TEST(KeptReport, ShownAgainAsTextWithTheConsoleLinesAboveIt) {
  Screen screen;
  KeptReport kept;
  Forward forward;
  forward.screen = &screen;
  forward.kept = &kept;
  screen.setObserver(&forward);
  screen.placeCursor(3, 1);
  screen.writeConsole("a\tplayer \x1b[31msays", true);
  kept.keep(screen, "soundmenu: cannot open x\x1b[2J\xc2\x9b" "1m.wav\nbecause: it is gone");
  EXPECT_EQ(kept.shownAgain(),
            "a\tplayer ?[31msays\r\n"
            "soundmenu: cannot open x?[2J?1m.wav\r\n"
            "because: it is gone\r\n");
}

}  // namespace
}  // namespace soundmenu
