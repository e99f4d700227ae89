// The failure report as every backend shows it: on the screen below what a
// program said last, and printed after the program as text, never as
// control sequences, line by line.
#include "platform/failure_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soundmenu {
namespace {

TEST(FailureReport, PrintedLineByLineAsText) {
  const struct {
    const char* what;
    const char* report;
    std::vector<std::string> lines;
    const char* printed;
  } cases[] = {
      {"nothing to report", "", {}, ""},
      {"one line", "soundmenu: cannot create all.fls", {"soundmenu: cannot create all.fls"},
       "soundmenu: cannot create all.fls\n"},
      {"an empty line between two stays",
       "a\n\nb",
       {"a", "", "b"},
       "a\n\nb\n"},
      {"a file's name with escape, C1 CSI and a tab",
       "cannot open x\x1b[2J\xc2\x9b" "1m\t.wav\nbecause: gone",
       {"cannot open x\x1b[2J\xc2\x9b" "1m\t.wav", "because: gone"},
       "cannot open x?[2J?1m?.wav\nbecause: gone\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reportLines(c.report), c.lines);
    EXPECT_EQ(printedReport(c.report, "\n"), c.printed);
  }
  EXPECT_EQ(printedReport("a\nb", "\r\n"), "a\r\nb\r\n") << "the line end asked for";
}

TEST(FailureReport, WrittenOnTheRowsBelowWhatAProgramSaidLast) {
  Screen screen;
  screen.placeCursor(3, 1);
  screen.writeConsole("play: no audio device");
  writeReport(screen, "soundmenu: cannot create all.fls\nbecause: the disk is full");
  EXPECT_EQ(screen.rowText(3).substr(0, 21), "play: no audio device");
  EXPECT_EQ(screen.rowText(4).substr(0, 32), "soundmenu: cannot create all.fls");
  EXPECT_EQ(screen.rowText(5).substr(0, 25), "because: the disk is full");
  EXPECT_EQ(screen.hardwareCursor().row, 6) << "the report's last line ended";
}

}  // namespace
}  // namespace soundmenu
