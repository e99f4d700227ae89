// The report of a failure that ends the program: it names the file and
// the cause of the first failure, reaches standard output when that is a
// file, and stays to be read with what the screen showed above it, on a
// terminal with a second screen and on one without.
//
// Directories stand where the program's files should be: that makes the
// failures real even when the tests run as root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::settlesOn;
namespace keys = e2e::keys;

// The play list cannot be made, which the file list recovery point takes;
// "all.fls" has gone meanwhile, so it is rebuilt, which cannot make
// "a.fls", and nothing is left to take that.
const std::string kTwoFailures =
    "soundmenu: cannot create kelotemp.bat: it is a directory\n"
    "soundmenu: then: cannot create a.fls: it is a directory";

void plantTwoFailures(const Sandbox& box) {
  box.addFiles({"bell.wav", "gong.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.write("all.fls", "bell.wav\r\ngong.wav\r\n");
  std::filesystem::create_directory(box.sounds() / "kelotemp.bat");
  std::filesystem::create_directory(box.sounds() / "a.fls");
}

TEST(FailureReport, ReachesStandardOutputThatIsAFile) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  plantTwoFailures(box);
  const std::filesystem::path report = rootOf(box) / "report.txt";
  // The terminal stays the program's through /dev/tty.
  PtyOptions options = box.program();
  options.argv.insert(options.argv.begin(),
                      {"/bin/sh", "-c", "exec \"$0\" \"$@\" > '" + report.string() + "'"});
  PtyTerminal t(options);
  ASSERT_TRUE(settlesOn(t, kExit));
  t.send("g");
  ASSERT_TRUE(settlesOn(t, "gong"));
  std::filesystem::remove(box.sounds() / "all.fls");
  t.send(keys::kEnter);
  // Standard output is no terminal: no key is asked for.
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 255);
  EXPECT_EQ(e2e::readFile(report), kTwoFailures + "\n");
  EXPECT_TRUE(shows(t, kTwoFailures)) << "and on the terminal:\n" << t.dump();
}

// The player set-up's lines were written through the console path; the
// report follows them, and after the key they are all still to be read.
TEST(FailureReport, StaysWithTheLinesAboveItOnEveryKindOfTerminal) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const std::string report = "soundmenu: cannot create tarnevol.cfg: it is a directory";
  for (const char* term : {"xterm-256color", "linux", "vt100"}) {
    SCOPED_TRACE(term);
    Sandbox box;
    box.addFiles({"aha.wav", "dorvix.wav", "gong.wav"});
    box.addPlayer("play");
    std::filesystem::create_directory(box.sounds() / "tarnevol.cfg");
    PtyTerminal t(box.program({}, term));
    ASSERT_TRUE(chooseThePlayerPlay(t));
    ASSERT_TRUE(t.waitFor([&](const PtyTerminal& s) { return shows(s, report); })) << t.dump();
    ASSERT_TRUE(t.waitUntilAsleep());
    t.send("x");
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 255);
    EXPECT_FALSE(t.alternateScreenActive());
    const std::string seen = t.dump();
    const std::size_t prompt = seen.find(" Please press the number of the sound player program to try");
    const std::size_t choice = seen.find(" 3 = nusound");
    const std::size_t question = seen.find(" Press y to use this sound player");
    const std::size_t end = seen.find(report);
    EXPECT_NE(end, std::string::npos) << seen;
    EXPECT_LT(prompt, choice) << seen;
    EXPECT_LT(choice, question) << seen;
    EXPECT_LT(question, end) << seen;
    // The shell's prompt comes below the report, not over it.
    const int reportRow = static_cast<int>(std::count(seen.begin(), seen.begin() + end, '\n')) + 1;
    EXPECT_GT(t.cursor().first, reportRow) << seen;
  }
}

}  // namespace
}  // namespace soundmenu::reliability
