// Speech of its own, heard through a real speech-dispatcher started by the
// test: what the service is asked to say for each action, in order; names
// that fast moves cut short; no speech at all unless asked for; and a
// program that goes on, and says so once, when the service cannot be
// reached or goes away.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"
#include "tests/harness/speech_service.h"
#include "tests/support/help_screen.h"
#include "tests/support/temp_directory.h"

namespace soundmenu::e2e {
namespace {

using namespace std::chrono_literals;
using harness::SpeechService;
using Lines = std::vector<std::string>;

constexpr const char* kMarker = "the test is over";
constexpr const char* kCannotReach = "soundmenu: speech is off: speech-dispatcher cannot be reached";
constexpr const char* kGoneAway = "soundmenu: speech is off: speech-dispatcher has gone away";
constexpr const char* kNoAnswer = "soundmenu: speech is off: speech-dispatcher does not answer";

Lines joined(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string listed(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += "  \"" + line + "\"\n";
  return out;
}

// Keys typed at once, and what must be said next because of them.
struct Action {
  std::string keys;
  Lines said;
};

struct Scenario {
  const char* name;
  const char* what;
  std::chrono::milliseconds speakingTime;
  bool firstRun;  // no player chosen yet: the set-up comes first
  Lines saidAtStart;
  std::vector<Action> actions;
};

const Scenario kScenarios[] = {
    {"AnnouncedMovesOnly", "the header, then each announced move, but no quiet one", 0ms, false,
     {"File List", "Exit"},
     {{" ", {"Play"}}, {keys::kDown, {}}, {" ", {"abc"}}, {keys::kBackspace, {"Replay"}}}},
    {"FastMoves", "a name cut short by the next one: only the last of fast moves", 4000ms, false,
     {"File List", "Exit"},
     {{"    ", {"abd"}}}},
    {"KeyCutsSpeech", "a key cuts what is still being said", 5000ms, false,
     {},
     {{" ", {"Play"}}}},
    {"HelpScreen", "the help screen line by line, none cut by the next", 50ms, false,
     {"File List", "Exit"},
     {{keys::kF1, testing::spokenHelpLines()}, {"x", {"Exit"}}}},
    {"Search", "the search prompt and the not-found message", 0ms, false,
     {"File List", "Exit"},
     {{keys::kF2, {"Enter the text to search for"}},
      {"zz\r", {"text not found press any key"}},
      {"x", {"Play"}}}},
    {"PlayList", "the play list: the header after it, nothing of what the player says", 0ms, false,
     {"File List", "Exit"},
     {{keys::kTab, {"abc"}}, {keys::kEnter, {"Play"}}, {keys::kEnter, {"File List", "Exit"}}}},
    {"PlayerSetup", "the player set-up", 0ms, true,
     {"Please press the number of the sound player program to try", "1 = play", "2 = plany",
      "3 = nusound"},
     {{"1", {"Press y to use this sound player",
             "or if you didn't hear anything then press n to try a different player"}},
      {"y", {"File List", "Exit"}}}},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.what; }

void prepare(const Sandbox& box, bool firstRun) {
  box.addFiles({"ABC.WAV", "ABD.WAV"});
  box.addPlayer("play");
  if (!firstRun) box.write("tarnevol.cfg", "play\r\n");
}

PtyOptions withSpeech(PtyOptions options, const SpeechService& service, bool on = true) {
  for (auto& variable : service.clientEnvironment()) options.environment.push_back(variable);
  if (on) options.environment.emplace_back("SOUNDMENU_SPEECH", "1");
  return options;
}

// Waits for `expected` to be said after what was said before it.
::testing::AssertionResult saysNext(const SpeechService& service, Lines& expected,
                                    const Lines& next) {
  expected = joined(expected, next);
  if (!service.waitForSaid(expected.size()))
    return ::testing::AssertionFailure() << "wanted:\n" << listed(expected) << "said:\n"
                                         << listed(service.said());
  if (service.said() != expected)
    return ::testing::AssertionFailure() << "wanted:\n" << listed(expected) << "said:\n"
                                         << listed(service.said());
  return ::testing::AssertionSuccess();
}

class SpeechOfAnAction : public ::testing::TestWithParam<Scenario> {};

TEST_P(SpeechOfAnAction, SaysWhatTheConsolePathWrites) {
  {
    const Scenario& s = GetParam();
    SCOPED_TRACE(s.what);
    SpeechService service(s.speakingTime);
    Sandbox box;
    prepare(box, s.firstRun);
    PtyTerminal t(withSpeech(box.program(), service));
    if (s.firstRun) {
      ASSERT_TRUE(t.waitForText(12, " 3 = nusound")) << t.dump();
    } else {
      ASSERT_TRUE(settlesOn(t, kExit));
    }
    Lines expected;
    ASSERT_TRUE(saysNext(service, expected, s.saidAtStart));
    for (const Action& a : s.actions) {
      // Heard is not yet waiting: the set-up's key wait throws away keys
      // that come before it, as it must for keys typed during a test sound.
      ASSERT_TRUE(t.waitUntilIdle()) << t.dump();
      t.send(a.keys);
      ASSERT_TRUE(saysNext(service, expected, a.said));
    }
    // The end: back to Exit, heard, then Enter.
    t.send(keys::kHome);
    ASSERT_TRUE(saysNext(service, expected, {"Exit"}));
    t.send(keys::kEnter);
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 0);
    // Nothing more was said but what a client of the test's own says.
    ASSERT_TRUE(service.sayMarker(kMarker));
    EXPECT_EQ(service.said(), joined(expected, {kMarker})) << listed(service.said());
    if (std::string(s.what).starts_with("the play list")) {
      EXPECT_EQ(t.output().find("stand-in player, playing now"), std::string::npos)
          << "the player's words are kept: neither shown nor spoken";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Speech, SpeechOfAnAction, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Speech, SaysTheFailureReportAndItsKeyPrompt) {
  SpeechService service;
  Sandbox box;
  prepare(box, false);
  std::filesystem::create_directory(box.sounds() / "all.fls");  // cannot be made
  PtyTerminal t(withSpeech(box.program(), service));
  const Lines expected = {"File List", "soundmenu: cannot create all.fls: it is a directory",
                          "Press any key"};
  ASSERT_TRUE(service.waitForSaid(expected.size())) << listed(service.said());
  EXPECT_EQ(service.said(), expected) << listed(service.said());
  t.send("x");
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 255);
}

TEST(Speech, SaysNothingUnlessAskedFor) {
  SpeechService service;
  Sandbox box;
  prepare(box, false);
  PtyTerminal t(withSpeech(box.program(), service, false));
  ASSERT_TRUE(settlesOn(t, kExit));
  t.send(" ");
  ASSERT_TRUE(settlesOn(t, kPlay));
  t.send(keys::kF1);
  ASSERT_TRUE(t.waitForText(25, "Press any key to continue")) << t.dump();
  t.send("x");
  ASSERT_TRUE(exitsFromTheTop(t));
  ASSERT_TRUE(service.sayMarker(kMarker));
  EXPECT_EQ(service.said(), Lines{kMarker});
}

// The menu still answers keys and ends normally.
void stillWorks(PtyTerminal& t) {
  t.send(" ");
  ASSERT_TRUE(settlesOn(t, kPlay));
  ASSERT_TRUE(exitsFromTheTop(t));
}

TEST(Speech, GoesOnWithoutTheServiceAndSaysSoOnce) {
  SpeechService elsewhere;
  Sandbox box;
  prepare(box, false);
  PtyOptions options = withSpeech(box.program(), elsewhere);
  // An address where no service listens; none may be started there.
  options.environment.emplace_back("SPEECHD_ADDRESS",
                                   "unix_socket:" + (box.sounds() / "no-service").string());
  // A failed connection costs the client library the text of its report,
  // which it never frees (made by g_strdup_printf, through frames that
  // cannot always be unwound); a sanitizer build must not count it as ours.
  // The program itself formats nothing that way.
  const testing::TempDirectory suppressions;
  suppressions.write("lsan.supp", "leak:spd_open2\nleak:__vasprintf_internal\n");
  options.environment.emplace_back(
      "LSAN_OPTIONS", "suppressions=" + (suppressions / "lsan.supp"));
  PtyTerminal t(options);
  ASSERT_TRUE(t.waitForText(25, kCannotReach)) << t.dump();
  ASSERT_TRUE(settlesOn(t, kExit));
  // Still there for the user, whenever it came: no clear of the start took it.
  EXPECT_NE(t.rowText(25).find(kCannotReach), std::string::npos) << t.dump();
  stillWorks(t);
  std::size_t count = 0;
  for (std::size_t at = t.output().find(kCannotReach); at != std::string::npos;
       at = t.output().find(kCannotReach, at + 1))
    ++count;
  EXPECT_EQ(count, 1u);
}

TEST(Speech, GoesOnWhenTheServiceGoesAwayAndSaysSoOnce) {
  auto service = std::make_unique<SpeechService>();
  Sandbox box;
  prepare(box, false);
  PtyTerminal t(withSpeech(box.program(), *service));
  ASSERT_TRUE(settlesOn(t, kExit));
  ASSERT_TRUE(service->waitForSaid(2));
  service->stop();
  t.send(" ");
  ASSERT_TRUE(t.waitForText(25, kGoneAway)) << t.dump();
  ASSERT_TRUE(settlesOn(t, kPlay));
  t.send(" ");
  ASSERT_TRUE(settlesOn(t, kReplay));
  ASSERT_TRUE(exitsFromTheTop(t));
  EXPECT_EQ(t.output().find(kGoneAway), t.output().rfind(kGoneAway)) << "said once";
}

TEST(Speech, NeverWaitsForAServiceThatHangsAndSaysSoOnce) {
  SpeechService service;
  Sandbox box;
  prepare(box, false);
  PtyTerminal t(withSpeech(box.program(), service));
  ASSERT_TRUE(settlesOn(t, kExit));
  ASSERT_TRUE(service.waitForSaid(2));
  service.freeze();
  t.send(" ");
  ASSERT_TRUE(settlesOn(t, kPlay)) << "the menu goes on while the speech waits";
  t.send(" ");
  ASSERT_TRUE(settlesOn(t, kReplay));
  ASSERT_TRUE(t.waitForText(25, kNoAnswer)) << t.dump();
  ASSERT_TRUE(exitsFromTheTop(t));
  EXPECT_EQ(t.output().find(kNoAnswer), t.output().rfind(kNoAnswer)) << "said once";
}

}  // namespace
}  // namespace soundmenu::e2e
