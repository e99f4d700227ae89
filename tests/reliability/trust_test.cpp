// Files someone else put into a directory of sounds, which the program
// would run as commands: a "kelotemp.bat" with lines it never writes, a
// "tarnevol.cfg" naming a player the set-up does not offer. Neither runs
// before the user has seen it and said y; the answer is kept (in the
// test's own XDG_STATE_HOME) and the same file is not asked about again.
// What is plainly the program's own runs as it always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::kPlay;
using e2e::kReplay;
using e2e::settlesOn;
namespace keys = e2e::keys;

constexpr const char* kPlayListQuestion =
    "kelotemp.bat here holds lines soundmenu did not write; the first:";
constexpr const char* kNotRun = "soundmenu: kelotemp.bat was not run";
// The middle line has the form the program writes for a chosen sound; the last is the foreign one
// that the question has to show. Its output lands one level above the directory of sounds, which
// is where the test looks for it.
constexpr const char* kPlanted = "@echo off\r\nplay gong.wav > nul\r\nsh -c \"id > ../PWNED\"\r\n";

// With a player named and a file list present the menu comes up at once, with neither the set-up
// nor a rebuild before it.
void plantDirectory(const Sandbox& box) {
  box.addFiles({"aha.wav", "dorvix.wav", "gong.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.write("all.fls", "aha.wav\r\ndorvix.wav\r\ngong.wav\r\n");
  addRecordingPlayer(box);
}

// Replay at once, as a user trying what the directory holds would.
void replay(PtyTerminal& t) {
  // Each key waits until the cursor has settled on the entry before it, so none is sent to a menu
  // still drawing. A failed ASSERT ends only this helper; the calling test goes on and fails at
  // its next wait.
  ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
  t.send(keys::kDown);
  ASSERT_TRUE(settlesOn(t, kPlay, e2e::Mark::Quiet));
  t.send(keys::kDown);
  ASSERT_TRUE(settlesOn(t, kReplay, e2e::Mark::Quiet));
  t.send(keys::kEnter);
}

void answer(PtyTerminal& t, const std::string& shownLine, const char* key) {
  // The question, the line in doubt and the prompt must all be on the screen at once. The key is
  // sent after the program has gone to sleep, when it is waiting for input.
  ASSERT_TRUE(t.waitFor([&](const PtyTerminal& s) {
    return shows(s, kPlayListQuestion) && shows(s, shownLine) && shows(s, "run it? y/n");
  })) << t.dump();
  ASSERT_TRUE(t.waitUntilAsleep());
  t.send(key);
}

struct Planted {
  const char* answer;  // y or n
  bool runs;
};

// Both runs share one Sandbox, so what the first leaves behind is there for the second. In the
// second run no key answers a question: if the program asked again, it would wait and the test
// would fail.
TEST(Trust, APlantedPlayListRunsOnlyOnceTheUserSaysYAndTheAnswerIsKept) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  for (const Planted c : {Planted{"n", false}, Planted{"y", true}}) {
    SCOPED_TRACE(c.answer);
    Sandbox box;
    plantDirectory(box);
    box.write("kelotemp.bat", kPlanted);
    const std::filesystem::path pwned = rootOf(box) / "PWNED";
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run == 0 ? "asked" : "the kept answer");
      // The marker of the first run is removed, so finding it later proves that this run made it.
      std::filesystem::remove(pwned);
      PtyTerminal t(box.program());
      replay(t);
      if (run == 0) answer(t, "sh -c \"id > ../PWNED\"", c.answer);
      if (c.runs) {
        ASSERT_TRUE(menuIsBack(t));
        EXPECT_TRUE(std::filesystem::exists(pwned));
        // The planted list plays gong.wav once each time it runs, so the record holds 1 entry
        // after the first run and 2 after the second. A refused list leaves it empty in both.
        EXPECT_EQ(recordedRuns(box).size(), static_cast<std::size_t>(run + 1));
      } else {
        ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
          return s.rowText(25).starts_with(kNotRun);
        })) << t.dump();
        ASSERT_TRUE(settlesOn(t, kReplay)) << "nothing else happens";
        EXPECT_FALSE(std::filesystem::exists(pwned));
        EXPECT_TRUE(recordedRuns(box).empty());
      }
      EXPECT_FALSE(shows(t, kPlayListQuestion)) << "the question is wiped";
      ASSERT_TRUE(e2e::exitsFromTheTop(t));
      // The file must keep its exact bytes, so that the second run meets the same list the answer
      // was given for.
      EXPECT_EQ(box.read("kelotemp.bat"), kPlanted);
    }
  }
}

// A link to a file outside, holding what the user would never run.
TEST(Trust, APlayListThatIsALinkIsShownByWhatItHolds) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  plantDirectory(box);
  // This directory is the witness: had the linked list run, its command would have removed it
  // together with keep.o.
  const std::filesystem::path build = box.sounds() / "build";
  std::filesystem::create_directory(build);
  box.write("build/keep.o", "object");
  const std::filesystem::path outside = rootOf(box) / "cleanup.sh";
  std::ofstream(outside, std::ios::binary) << "rm -rf build\r\n";
  std::filesystem::create_symlink(outside, box.sounds() / "kelotemp.bat");
  PtyTerminal t(box.program());
  replay(t);
  // The text expected here stands in the file the link points to, so the question has to read
  // through the link and not just name it.
  answer(t, "rm -rf build", "n");
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return s.rowText(25).starts_with(kNotRun); }))
      << t.dump();
  ASSERT_TRUE(e2e::exitsFromTheTop(t));
  EXPECT_TRUE(std::filesystem::exists(build / "keep.o"));
}

// The program's own list, from this run or an earlier one, never asks.
TEST(Trust, TheUsersOwnListReplaysAcrossRunsWithoutAQuestion) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  plantDirectory(box);
  // The blank in the name checks that it reaches the player as one argument and is not split in
  // two.
  box.addFiles({"with blank.wav"});
  box.write("all.fls", "aha.wav\r\ndorvix.wav\r\ngong.wav\r\nwith blank.wav\r\n");
  {
    PtyTerminal t(box.program());
    ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
    // Choosing a sound adds it to the list and moves the cursor to Play without playing it. Home
    // then goes back to the top, so that the next letter starts its search from the same place.
    for (const char* name : {"gong", "with blank"}) {
      t.send(name[0] == 'g' ? "g" : "w");
      ASSERT_TRUE(settlesOn(t, name));
      t.send(keys::kEnter);
      ASSERT_TRUE(settlesOn(t, kPlay));
      t.send(keys::kHome);
      ASSERT_TRUE(settlesOn(t, kExit));
    }
    t.send(keys::kDown);
    ASSERT_TRUE(settlesOn(t, kPlay, e2e::Mark::Quiet));
    t.send(keys::kEnter);
    ASSERT_TRUE(menuIsBack(t));
    ASSERT_TRUE(e2e::exitsFromTheTop(t));
  }
  // The first terminal went out of scope with its block, so this is a new process that knows the
  // list only from what is on disk.
  PtyTerminal t(box.program());
  replay(t);
  ASSERT_TRUE(menuIsBack(t));
  EXPECT_FALSE(shows(t, kPlayListQuestion));
  ASSERT_TRUE(e2e::exitsFromTheTop(t));
  // The first pair comes from Play in the first run, the second pair from Replay in the new one.
  const std::vector<std::vector<std::string>> played = {
      {"gong.wav"}, {"with blank.wav"}, {"gong.wav"}, {"with blank.wav"}};
  EXPECT_EQ(recordedRuns(box), played);
}

struct PlayerChoice {
  const char* what;
  const char* file;      // "tarnevol.cfg" as planted or written by hand
  const char* question;  // nullptr: none asked
  const char* answer;
  bool setUp;            // the set-up runs instead
  const char* player;    // the player that plays gong, when it does
};

TEST(Trust, APlayerTheSetUpDoesNotOfferIsUsedOnlyOnceAccepted) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  // The first case has blanks around the name, an argument after it and a bare line feed at the
  // end, and still counts as an offered player. In the last case the set-up follows the refusal,
  // and its choice of play takes the place of myplayer.
  const PlayerChoice cases[] = {
      {"offered, by hand with blanks", "  nusound /v:10  \n", nullptr, "", false, "nusound"},
      {"another player, accepted", "myplayer -q\r\n",
       "tarnevol.cfg names the player myplayer -q; use it? y/n", "y", false, "myplayer"},
      {"another player, refused", "myplayer -q\r\n",
       "tarnevol.cfg names the player myplayer -q; use it? y/n", "n", true, "play"},
  };
  for (const PlayerChoice& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.addFiles({"aha.wav", "dorvix.wav", "gong.wav"});
    box.write("all.fls", "aha.wav\r\ndorvix.wav\r\ngong.wav\r\n");
    box.write("tarnevol.cfg", c.file);
    // All three players exist in every case, so a missing program cannot be what decides which one
    // is used.
    for (const char* player : {"play", "myplayer", "nusound"}) addRecordingPlayer(box, player);
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run == 0 ? "first run" : "second run");
      PtyTerminal t(box.program());
      // The question is answered in the first run only. In the second, an accepted player is
      // remembered, and after a refusal the set-up has already replaced the name in tarnevol.cfg.
      if (c.question != nullptr && run == 0) {
        ASSERT_TRUE(t.waitFor([&](const PtyTerminal& s) { return shows(s, c.question); }))
            << t.dump();
        ASSERT_TRUE(t.waitUntilAsleep());
        t.send(c.answer);
      }
      if (c.setUp && run == 0) {
        // The set-up takes two keys, the number of the player and then y to keep it, and each is
        // sent once its own prompt stands and the program sleeps.
        ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return shows(s, " 3 = nusound"); }))
            << t.dump();
        ASSERT_TRUE(t.waitUntilAsleep());
        t.send("1");
        ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return shows(s, " Press y"); }))
            << t.dump();
        ASSERT_TRUE(t.waitUntilAsleep());
        t.send("y");
      }
      ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
      if (c.question != nullptr) {
        EXPECT_FALSE(shows(t, "use it? y/n")) << t.dump();
      }
      t.send("g");
      ASSERT_TRUE(settlesOn(t, "gong"));
      t.send(keys::kEnter);
      ASSERT_TRUE(settlesOn(t, kPlay));
      t.send(keys::kEnter);
      ASSERT_TRUE(menuIsBack(t));
      ASSERT_TRUE(e2e::exitsFromTheTop(t));
      // The blank after the name matters: without it, "play" would also be found inside "myplayer"
      // and the refused case could pass with the wrong player.
      EXPECT_NE(box.read("kelotemp.bat").find(std::string(c.player) + " "), std::string::npos)
          << box.read("kelotemp.bat");
    }
    if (c.setUp) {
      EXPECT_EQ(box.read("tarnevol.cfg"), "play\r\n");
    }
  }
}

}  // namespace
}  // namespace soundmenu::reliability
