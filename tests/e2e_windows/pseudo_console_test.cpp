// The harness itself, on a small program of its own (key_echo): keys reach
// the program as the records sent, after it has emptied its input buffer;
// the picture is its active screen buffer, and the first one again once it
// has switched back and ended.
#include "tests/e2e_windows/pseudo_console.h"
#include "tests/e2e_windows/sandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace soundmenu::e2e_windows {
namespace {

ConsoleOptions echoOptions() {
  ConsoleOptions options;
  options.prompt = standIn("e2e_windows_prompt");
  options.program = standIn("e2e_windows_key_echo");
  return options;
}

// The cursor must stand on the word's first cell too: a picture with the text drawn but the cursor
// elsewhere is not ready yet.
bool ready(const Picture& p) {
  return p.text(2, 10, 5) == "ready" && p.cursor() == std::make_pair(2, 10);
}

// On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is "".
std::string row(const Picture& p, int r) {
  std::string text = p.rowText(r);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(PseudoConsole, KeysArriveAsSentOnceTheProgramReads) {
  ConsoleProgram p(echoOptions());
  ASSERT_TRUE(p.waitFor(ready)) << p.picture().dump();
  ASSERT_TRUE(p.waitUntilReading());

  const struct {
    Key key;
    const char* shown;
  } cases[] = {
      {keys::kDown, "vk 28 scan 50 char 0000 state 0100"},
      {keyFor('a'), "vk 41 scan 1e char 0061 state 0000"},
      {keyFor('H'), "vk 48 scan 23 char 0048 state 0010"},
      {keyFor('\\'), "vk dc scan 2b char 005c state 0000"},
      {withCtrl(keys::kHome), "vk 24 scan 47 char 0000 state 0108"},
      {keys::kF1, "vk 70 scan 3b char 0000 state 0000"},
  };
  int count = 0;
  for (const auto& c : cases) {
    p.press(c.key);
    // The count differs for each key, so the wait cannot be met by the picture left from the key
    // before; row 3 is compared only after it.
    const std::string keysShown = "keys " + std::to_string(++count);
    ASSERT_TRUE(p.waitFor([&](const Picture& s) { return row(s, 4) == keysShown; }))
        << c.shown << "\n" << p.picture().dump();
    EXPECT_EQ(row(p.picture(), 3), c.shown);
  }
  p.type("q");
  ASSERT_TRUE(p.waitForExit());
  EXPECT_EQ(p.exitCode(), 0u);
  EXPECT_FALSE(p.picture().contains("ready")) << "the first buffer is shown again";
}

TEST(PseudoConsole, TheExitCodeAndTheLastPictureStay) {
  ConsoleProgram p(echoOptions());
  ASSERT_TRUE(p.waitFor(ready)) << p.picture().dump();
  ASSERT_TRUE(p.waitUntilSettled());
  p.type("x");
  ASSERT_TRUE(p.waitForExit());
  EXPECT_EQ(p.exitCode(), 7u);
  EXPECT_FALSE(p.running());
}

TEST(PseudoConsole, QuotesArgumentsAsTheCRuntimeReadsThem) {
  // Backslashes are doubled only before a quote: the one ending "C:\dir with blank\" would
  // otherwise escape the closing quote, while the two inside a\\b c stay two. An empty argument
  // needs its quotes, or it would vanish from the line.
  const struct {
    std::wstring argument;
    std::wstring quoted;
  } cases[] = {
      {L"plain", L"plain"},
      {L"", L"\"\""},
      {L"my song.wav", L"\"my song.wav\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"C:\\dir with blank\\", L"\"C:\\dir with blank\\\\\""},
      {L"a\\\\b c", L"\"a\\\\b c\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(commandLine(L"p.exe", {c.argument}), L"p.exe " + c.quoted) << narrow(c.argument);
}

}  // namespace
}  // namespace soundmenu::e2e_windows
