// One copy per directory: the lock on the directory itself, who holds it
// as /proc/locks tells, and a lock that goes with the descriptor.
#include "platform/terminal/posix_directory_lock.h"

#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_directory.h"

namespace soundmenu {
namespace {

using testing::TempDirectory;

TEST(HeldFlocks, AreReadFromProcLocksWaitersAndOtherLocksLeftOut) {
  const std::string text =
      "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10954050 0 EOF\n"
      "1: -> FLOCK  ADVISORY  WRITE 5151 fe:00:10954050 0 EOF\n"
      "2: POSIX  ADVISORY  WRITE 777 08:01:99 0 EOF\n"
      "3: OFDLCK ADVISORY  READ -1 00:2b:5 0 EOF\n"
      "4: FLOCK  ADVISORY  WRITE 0 00:2b:6 0 EOF\n"
      "5: FLOCK  ADVISORY  READ  31337 00:2b:6 0 EOF\n"
      "garbage\n"
      "6: FLOCK  ADVISORY  WRITE 12 zz:2b:6 0 EOF";
  const std::vector<HeldFlock> expected = {{4242, 0xfe, 0x00, 10954050}, {31337, 0x00, 0x2b, 6}};
  EXPECT_EQ(heldFlocks(text), expected);
  EXPECT_TRUE(heldFlocks("").empty());
}

TEST(DirectoryLock, ASecondLockIsRefusedAndNamesTheHolder) {
  TempDirectory dir;
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const PosixDirectoryLock lock(dir.path());
    char byte = lock.held() ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(release[0], &byte, 1);
    std::_Exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  {
    const PosixDirectoryLock second(dir.path());
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.holder(), holder);
    EXPECT_EQ(second.refusal(),
              "another soundmenu is using this directory (process " + std::to_string(holder) + ")");
  }
  (void)!::write(release[1], "x", 1);
  int status = 0;
  ::waitpid(holder, &status, 0);
  // Gone with the process that held it: never stale.
  const PosixDirectoryLock after(dir.path());
  EXPECT_TRUE(after.held());
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST(DirectoryLock, AHolderThatCannotBeFoundIsLeftUnnamed) {
  TempDirectory dir;
  const PosixDirectoryLock mine(dir.path());
  ASSERT_TRUE(mine.held());
  // A lock of this process on another descriptor: the holder is this
  // process itself, which is never named as "another".
  const PosixDirectoryLock second(dir.path());
  EXPECT_FALSE(second.held());
  EXPECT_EQ(second.holder(), std::nullopt);
  EXPECT_EQ(second.refusal(), "another soundmenu is using this directory");
}

TEST(DirectoryLock, ADirectoryThatCannotBeOpenedStopsNothing) {
  const PosixDirectoryLock lock("/nonexistent/soundmenu-test");
  EXPECT_TRUE(lock.held());
}

}  // namespace
}  // namespace soundmenu
