// The harness's readings of /proc: a field at the start of a line only, the
// stat fields counted past a command name that holds blanks and brackets.
#include "tests/harness/proc_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace soundmenu::harness {
namespace {

TEST(ProcFiles, AFieldIsTheNumberAfterItsNameAtTheStartOfALine) {
  struct Case {
    const char* what;
    const char* text;
    long value;
  };
  const Case cases[] = {
      {"the first line", "VmRSS:\t  2680 kB\nVmHWM:\t2700 kB\n", 2680},
      {"a later line", "Name:\tsoundmenu\nVmRSS:  12 kB", 12},
      {"a name that only ends like it", "XVmRSS: 5 kB\n", -1},
      {"a name that only begins like it", "VmRSSx: 5 kB\n", -1},
      {"no such line", "Name:\tsoundmenu\n", -1},
      {"nothing read", "", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(fieldOf(c.text, "VmRSS"), c.value) << c.what;
}

TEST(ProcFiles, StateAndParentOfAProcessAndNothingOfOneGone) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // Not collected yet: a zombie, whose parent is this process.
  while (processState(child) != 'Z') usleep(1000);
  const std::vector<std::string> fields = statFields(child);
  ASSERT_GE(fields.size(), 2u);
  EXPECT_EQ(fields[1], std::to_string(getpid()));
  EXPECT_GT(procField(getpid(), "status", "VmRSS"), 0);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(processState(child), '\0');
  EXPECT_TRUE(statFields(child).empty());
  EXPECT_EQ(procField(child, "status", "VmRSS"), -1);
}

}  // namespace
}  // namespace soundmenu::harness
