// Many runs of the play list on the real machine leave nothing behind: the
// program holds as many descriptors after the last run as after the first,
// and no child of its own is left, running or waiting to be collected.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/proc_files.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::kPlay;
using e2e::settlesOn;
namespace keys = e2e::keys;

TEST(LongRun, ReplayAfterReplayLeavesNoDescriptorOrChildBehind) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  constexpr int kReplays = 12;
  Sandbox box;
  box.addFiles({"bell.wav", "gong.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  addRecordingPlayer(box);
  PtyTerminal t(withPidFile(box, box.program()));
  ASSERT_TRUE(settlesOn(t, kExit));
  const pid_t program = programPid(box);
  t.send("g");
  ASSERT_TRUE(settlesOn(t, "gong"));
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay));
  t.send(keys::kEnter);
  ASSERT_TRUE(menuIsBack(t));
  ASSERT_TRUE(t.waitUntilAsleep());
  const int descriptors = harness::openDescriptors(program);
  ASSERT_GT(descriptors, 0);

  // One at a time: keys typed while the play list runs are thrown away.
  for (int done = 0; done < kReplays; ++done) {
    t.send("  \r");  // down to Replay, Enter
    ASSERT_TRUE(t.waitFor([&](const PtyTerminal&) {
      return recordedRuns(box).size() == static_cast<std::size_t>(2 + done);
    }, std::chrono::seconds(60))) << recordedRuns(box).size() << " runs\n" << t.dump();
    ASSERT_TRUE(menuIsBack(t));
  }
  ASSERT_TRUE(menuIsBack(t));
  ASSERT_TRUE(t.waitUntilAsleep());
  EXPECT_EQ(harness::openDescriptors(program), descriptors);
  EXPECT_TRUE(harness::childrenOf(program).empty());
  for (const auto& run : recordedRuns(box)) EXPECT_EQ(run, std::vector<std::string>{"gong.wav"});

  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
}

}  // namespace
}  // namespace soundmenu::reliability
