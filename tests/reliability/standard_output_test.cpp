// Standard output that is no terminal: a full disk for --help and
// --version, which must not pass for success.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

// The status of -1 stays when no pipe could be made, and it matches neither the 0 nor the 255 the
// test expects.
struct Ended {
  int status = -1;
  std::string errors;  // standard error
};

// Runs the program with `argument`, its standard output on `output`.
Ended runWithOutput(const std::string& argument, const char* output) {
  int errors[2];
  if (::pipe(errors) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(output, O_WRONLY);
    // Leaving with 126 here and with 127 after a failed exec keeps a broken set-up apart from the
    // 255 and the 0 that the test looks for.
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(errors[1], STDERR_FILENO) < 0)
      ::_exit(126);
    const std::string program = e2e::programPath();
    ::execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(errors[1]);
  Ended ended;
  char buffer[512];
  // Reading ends when no write end of the pipe is open, which is why the parent closed its own
  // first. It comes before waitpid, since a child that filled the pipe would block and not end.
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;)
    ended.errors.append(buffer, static_cast<std::size_t>(n));
  ::close(errors[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus its number, so signal 11 reads as 139.
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ended;
}

TEST(FullStandardOutput, HelpAndVersionThatCannotBeWrittenEndWith255AndSaySo) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const struct {
    const char* argument;
    const char* message;
  } cases[] = {
      {"--help", "soundmenu: cannot write the help text: No space left on device\n"},
      {"--version", "soundmenu: cannot write the version: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const Ended full = runWithOutput(c.argument, "/dev/full");
    EXPECT_EQ(full.status, 255);
    EXPECT_EQ(full.errors, c.message);
    // The same output to a device that takes it must succeed in silence, so the 255 above comes
    // from the failed write.
    const Ended null = runWithOutput(c.argument, "/dev/null");
    EXPECT_EQ(null.status, 0);
    EXPECT_EQ(null.errors, "");
  }
}

}  // namespace
}  // namespace soundmenu::reliability
