// The terminal goes away while SIGHUP is ignored (as under nohup): nothing
// can be typed or shown any more, so the program must end instead of
// waiting for a key for ever. The harness keeps its terminal open to the
// end, so this test makes and closes a pseudo-terminal of its own.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "tests/reliability/pty_world.h"

extern char** environ;

namespace soundmenu::reliability {
namespace {

// The program started through sh with SIGHUP ignored, on a new terminal.
struct HungUpProgram {
  pid_t pid = -1;
  int master = -1;
};

HungUpProgram startIgnoringHangUp(const Sandbox& box) {
  const PtyOptions options = box.program();
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const auto& [name, value] : options.environment) env.push_back(name + "=" + value);
  env.push_back("TERM=xterm");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string shell = "/bin/sh", flag = "-c", script = "trap '' HUP; exec \"$0\"",
              program = options.argv[0];
  char* argv[] = {shell.data(), flag.data(), script.data(), program.data(), nullptr};
  const std::string directory = options.workingDirectory.string();

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  HungUpProgram started;
  started.pid = forkpty(&started.master, nullptr, nullptr, &size);
  if (started.pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  return started;
}

// Reads the terminal until `text` has come or `limit` has passed.
bool outputHolds(int master, const std::string& text, std::chrono::seconds limit) {
  std::string seen;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (seen.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// The exit status, or nothing when it has not ended within `limit`.
std::optional<int> endsWithin(pid_t pid, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(HangUp, WithSighupIgnoredTheProgramEndsOnceTheTerminalIsGone) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"bell.wav", "gong.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  HungUpProgram p = startIgnoringHangUp(box);
  ASSERT_GT(p.pid, 0);
  ASSERT_TRUE(outputHolds(p.master, "gong", std::chrono::seconds(20)));
  ASSERT_EQ(write(p.master, "g\r", 2), 2);  // gong onto the play list
  ASSERT_TRUE(outputHolds(p.master, "Play", std::chrono::seconds(20)));
  close(p.master);

  const std::optional<int> status = endsWithin(p.pid, std::chrono::seconds(20));
  if (!status) {
    kill(p.pid, SIGKILL);
    waitpid(p.pid, nullptr, 0);
  }
  ASSERT_TRUE(status.has_value()) << "still waiting for keys from a terminal that is gone";
  EXPECT_EQ(*status, 255);
  EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay gong.wav > nul\r\n");
}

}  // namespace
}  // namespace soundmenu::reliability
