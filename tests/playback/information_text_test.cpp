/*
 * Drives informationText on a virtual platform and checks what it leaves on the screen, in the
 * console output and as the next step. TextRun supplies the text file, arms the recovery point and
 * dirties the screen; its run() types the keys first and then makes the call, because a wait with
 * no key left throws ScriptEnded. A file without data ends in OperationFailed instead, so that
 * test calls informationText itself and hands the failure to routeFailure.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/program.h"
#include "platform/key_codes.h"
#include "platform/virtual/virtual_platform.h"
#include "playback/playback.h"
#include "tests/playback/typed_keys.h"

namespace soundmenu {
namespace {

// dump() joins the rows with line ends and drops trailing blanks, so a cleared screen is kRows - 1
// line ends and nothing else.
const std::string kBlankScreen(kRows - 1, '\n');

struct TextRun {
  VirtualPlatform p;
  Context ctx{p, State{}};
  std::optional<Step> next;  // nullopt: waiting at " Press any key"

  explicit TextRun(std::optional<std::string> file) {
    if (file) p.files[kInformationTextName] = *file;
    ctx.state.armed = RecoveryPoint::InformationText;
    // Old text on row 8 would show up in the dumps below if the screen were not cleared or
    // scrolled.
    p.screen().placeCursor(8, 1);
    p.screen().writeScreen("left from the set-up");
  }
  void run(std::initializer_list<std::string> keys) {
    testing::typeKeys(p, keys);
    try {
      next = informationText(ctx);
    } catch (const ScriptEnded&) {
      next = std::nullopt;
    }
  }
  int timesShown(const std::string& line) const {
    return static_cast<int>(std::count(p.consoleOutput.begin(),
                                       p.consoleOutput.end(), line + "\r\n"));
  }
};

TEST(InformationText, ScrollsTheLinesUpFromTheBottomRowThenAsksForAKey) {
  // DOS line ends, a Linux editor's and a mix show the same lines.
  for (const char* text :
       {"one\r\ntwo\r\nthree\r\n", "one\ntwo\nthree\n", "one\r\ntwo\nthree"}) {
    SCOPED_TRACE(text);
    TextRun r(text);
    r.run({});
    EXPECT_EQ(r.next, std::nullopt);
    // The 21 line ends are the empty rows 1 to 21, so the lines stand on rows 22 to 24 and the
    // prompt on 25.
    EXPECT_EQ(r.p.screen().dump(),
              std::string(21, '\n') + "one\ntwo\nthree\n     Press any key");
    EXPECT_EQ(r.p.consoleOutput,
              (std::vector<std::string>{"one\r\n", "two\r\n", "three\r\n",
                                        " Press any key"}));
  }
}

TEST(InformationText, RepeatKeyShowsItAgainFromTheTop) {
  TextRun r("one\r\ntwo\r\nthree");
  r.run({extendedKey(ScanCode::F2)});
  EXPECT_EQ(r.next, std::nullopt);
  EXPECT_EQ(r.timesShown("one"), 2);
  EXPECT_EQ(r.timesShown("three"), 2);
  // Lines left from the first showing would stand above these three.
  EXPECT_EQ(r.p.screen().dump(),
            std::string(21, '\n') + "one\ntwo\nthree\n     Press any key");
}

TEST(InformationText, OtherKeyClearsAndGoesOnWithTheStartUp) {
  TextRun r("one\r\ntwo\r\nthree\r\n");
  r.run({"x"});
  EXPECT_EQ(r.next, Step::SecondStage);
  EXPECT_EQ(r.p.screen().dump(), kBlankScreen);
  EXPECT_EQ(r.timesShown("one"), 1);
}

TEST(InformationText, MissingOrEmptyFileClearsAndGoesOnWithTheStartUp) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"missing", std::nullopt},
      {"zero length", ""},
      {"only a Ctrl-Z", "\x1A" "one\r\n"},
  };
  for (const auto& [what, file] : cases) {
    TextRun r(file);
    try {
      informationText(r.ctx);
      ADD_FAILURE() << what << ": no failure";
    } catch (const OperationFailed& failure) {
      EXPECT_EQ(routeFailure(r.ctx, failure), Step::SecondStage) << what;
    }
    EXPECT_EQ(r.p.screen().dump(), kBlankScreen) << what;
    EXPECT_EQ(r.ctx.state.armed, RecoveryPoint::InformationText) << what;
    EXPECT_TRUE(r.p.consoleOutput.empty()) << what;
  }
}

}  // namespace
}  // namespace soundmenu
