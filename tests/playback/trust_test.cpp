// Which play lists run without a question: the check reads the file as
// the interpreter does, and only lines the select action writes pass.
#include "playback/trust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual/virtual_platform.h"
#include "tests/support/menu_fixture.h"

namespace soundmenu {
namespace {

// The question and the outcome are expected apart, since a list that is asked about may still run,
// as the one with a blank line does after y.
struct Case {
  const char* what;
  std::string list;
  // Left empty where no question is expected; each key given must be used up by the check.
  std::vector<std::string> keys;  // answers typed
  bool asked;
  bool runs;
};

TEST(PlayListTrust, OnlyTheProgramsOwnLinesPassUnasked) {
  const Case cases[] = {
      {"own lines, a quoted name and a case twin",
       "@echo off\r\nplay song.wav > nul\r\nplay \"my song.wav\" > nul\r\nplay Tune.mid > nul\r\n",
       {}, false, true},
      {"LF alone, no last line end", "@echo off\nplay song.wav > nul", {}, false, true},
      {"anything after a Ctrl-Z is never run", "play song.wav > nul\r\n\x1ash -c evil\r\n", {}, false, true},
      {"another player", "plany song.wav > nul\r\n", {"n"}, true, false},
      {"a name not in the menu", "play other.wav > nul\r\n", {"n"}, true, false},
      {"the twin's name in lower case", "play tune.mid > nul\r\n", {"n"}, true, false},
      {"a CR inside a line", "play song.wav > nul\rsh -c evil\r\n", {"n"}, true, false},
      {"a blank line", "@echo off\r\n\r\nplay song.wav > nul\r\n", {"y"}, true, true},
      {"other keys ask again, Esc is a no", "rm -rf build\r\n", {"x", "\x1b"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualPlatform p;
    Context ctx{p, State{}};
    testing::setMenu(ctx.state, {"my song.wav", "song.wav", "tune.mid", "tune.mid"});
    // Both menu entries read tune.mid, so the exact names come from here: a line with Tune.mid
    // passes, while one with tune.mid is asked about.
    ctx.state.caseTwinNames = {{6, "Tune.mid"}, {7, "TUNE.MID"}};
    ctx.state.playerCommand = "play";
    p.files["kelotemp.bat"] = c.list;
    double at = p.now;
    // Keys already waiting would be thrown away, so x and then Esc arrive at now + 1 and now + 2.
    for (const std::string& key : c.keys) p.pushKey(key, at += 1);
    EXPECT_EQ(playListMayRun(ctx), c.runs);
    // A no is recorded as well as a yes, and a key that answers nothing, such as x, adds no record
    // of its own.
    EXPECT_EQ(p.trusted.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(p.waitingKeys(), 0u) << "every answer was taken";
  }
}

TEST(PlayListTrust, AKeptAnswerIsGivenWithoutAQuestion) {
  for (const bool kept : {true, false}) {
    VirtualPlatform p;
    Context ctx{p, State{}};
    testing::setMenu(ctx.state, {"song.wav"});
    ctx.state.playerCommand = "play";
    p.files["kelotemp.bat"] = "sh -c evil\r\n";
    p.pushKey(kept ? "y" : "n", p.now + 1);
    EXPECT_EQ(playListMayRun(ctx), kept);
    // The same bytes again: no key is waited for (none is left to read).
    EXPECT_EQ(playListMayRun(ctx), kept);
    // Changed by one byte: asked again.
    p.files["kelotemp.bat"] = "sh -c evil!\r\n";
    // Counted from the clock as it stands here, since the earlier wait may have moved it on.
    p.pushKey("y", p.now + 1);
    EXPECT_TRUE(playListMayRun(ctx));
    // One record for each content asked about; the repeated call in between added none.
    EXPECT_EQ(p.trusted.size(), 2u);
  }
}

}  // namespace
}  // namespace soundmenu
