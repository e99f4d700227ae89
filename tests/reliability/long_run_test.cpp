// Many runs of the play list on the real machine leave nothing behind: the
// program holds as many descriptors after the last run as after the first,
// and no child of its own is left, running or waiting to be collected.
#include <dirent.h>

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

int openDescriptors(pid_t pid) {
  int count = 0;
  if (DIR* fds = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
    while (const dirent* e = readdir(fds))
      if (e->d_name[0] != '.') ++count;
    closedir(fds);
  }
  return count;
}

// Processes whose parent is `pid`.
int childrenOf(pid_t pid) {
  int count = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  while (const dirent* e = readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    // The state, then the parent's id.
    const std::vector<std::string> fields = harness::statFields(std::atoi(e->d_name));
    if (fields.size() > 1 && std::atoi(fields[1].c_str()) == pid) ++count;
  }
  closedir(proc);
  return count;
}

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
  const int descriptors = openDescriptors(program);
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
  EXPECT_EQ(openDescriptors(program), descriptors);
  EXPECT_EQ(childrenOf(program), 0);
  for (const auto& run : recordedRuns(box)) EXPECT_EQ(run, std::vector<std::string>{"gong.wav"});

  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
}

}  // namespace
}  // namespace soundmenu::reliability
