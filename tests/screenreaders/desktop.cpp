/*
 * Runs the desktop script as the leader of its own session, polls for the `ready` file in which
 * the script names its display, and sends keys and text to that display through xdotool. The
 * constructor either leaves `script_` and `display_` set for the later calls or ends what it
 * started and throws. Ending goes by process group first, then by the children found under this
 * process, which must therefore become a subreaper before the script is forked.
 */
#include "tests/screenreaders/desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/harness/proc_files.h"

extern char** environ;

namespace soundmenu::readers {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Xvfb, the bus, Orca and GNOME Terminal on a busy two-core machine that
// runs every test at once (desktop.sh gives each of them two minutes).
constexpr auto kStartDeadline = 150s;
constexpr auto kEndGrace = 3s;

// desktop.sh, beside this file in the source tree.
std::filesystem::path script() { return SOUNDMENU_DESKTOP_SCRIPT; }

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the bus starts (GNOME Terminal's server) and what leaves its parent
// would otherwise outlive the test: they come to this process instead.
void adoptOrphans() {
  // The attribute belongs to the whole process and stays on, so one call serves every later
  // desktop.
  static const bool once = [] {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    return true;
  }();
  (void)once;
}

// Collects the child if it has ended, without blocking. ECHILD counts as done too, since a pid
// that is no longer a child would otherwise be waited for in vain.
bool reaped(pid_t pid) {
  int status = 0;
  const pid_t r = waitpid(pid, &status, WNOHANG);
  return r == pid || (r < 0 && errno == ECHILD);
}

// Ends the script's process group, then every process that came to this
// one, until none is left.
void endAll(pid_t script, const std::vector<pid_t>& before) {
  // The constructor passes -1 once it has collected the script itself; negated, that would aim the
  // signals at process 1.
  if (script > 0) {
    kill(-script, SIGTERM);
    const auto until = Clock::now() + kEndGrace;
    while (!reaped(script) && Clock::now() < until) std::this_thread::sleep_for(20ms);
    // Sent even when the script ended in time, because other members of its group may still run.
    kill(-script, SIGKILL);
    reaped(script);
  }
  // Ending a process can hand its own children to this one, so the list is taken afresh each
  // round. Rounds 0 to 4 send SIGTERM, later ones SIGKILL, and after 50 rounds, some five seconds,
  // it gives up. Pids in `before` are spared; the destructor passes none.
  for (int round = 0; round < 50; ++round) {
    std::vector<pid_t> left;
    for (pid_t pid : harness::childrenOf(getpid()))
      if (std::find(before.begin(), before.end(), pid) == before.end() && !reaped(pid))
        left.push_back(pid);
    if (left.empty()) return;
    for (pid_t pid : left) kill(pid, round < 5 ? SIGTERM : SIGKILL);
    std::this_thread::sleep_for(100ms);
  }
}

}  // namespace

Desktop::Desktop(const std::filesystem::path& dir, const std::filesystem::path& launcher,
                 const std::vector<std::string>& arguments)
    : dir_(dir), logs_(dir / "log") {
  adoptOrphans();
  // Taken before the fork, so that a failed start ends the script's processes but not the children
  // that were here already.
  const std::vector<pid_t> before = harness::childrenOf(getpid());
  std::filesystem::create_directories(dir_);
  const auto out = dir_.parent_path() / (dir_.filename().string() + ".out");
  std::vector<std::string> words = {"/bin/bash", script().string(), dir_.string(),
                                    launcher.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  script_ = fork();
  if (script_ < 0) throw std::runtime_error("fork failed");
  if (script_ == 0) {
    // Makes the child's pid its process group id as well, which `endAll` relies on when it signals
    // `-script`.
    setsid();
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv fails; `_exit` skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  const auto until = Clock::now() + kStartDeadline;
  std::string ready;
  while (ready.empty()) {
    ready = readAll(dir_ / "ready");
    int status = 0;
    // A script that has ended is a failure even if `ready` holds text: it has to keep running
    // while the desktop is in use.
    const bool ended = waitpid(script_, &status, WNOHANG) == script_;
    if (ended || (ready.empty() && Clock::now() > until)) {
      if (ended) script_ = -1;
      endAll(script_, before);
      script_ = -1;
      throw std::runtime_error("the desktop for the reader did not come up" +
                               std::string(ended ? "" : " in time") + ":\n" + readAll(out) +
                               "(logs in " + logs_.string() + ")");
    }
    if (ready.empty()) std::this_thread::sleep_for(50ms);
  }
  // `DISPLAY=:99` gives `:99`. Without a `=`, npos + 1 wraps to 0 and the whole text is taken.
  display_ = ready.substr(ready.find('=') + 1);
  while (!display_.empty() && std::isspace(static_cast<unsigned char>(display_.back())))
    display_.pop_back();
}

Desktop::~Desktop() { endAll(script_, {}); }

void Desktop::key(const std::string& names) { xdotool({"key", "--delay", "100", names}); }

void Desktop::type(const std::string& text) { xdotool({"type", "--delay", "150", text}); }

void Desktop::xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"/usr/bin/xdotool"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  // The inherited DISPLAY is dropped from the copy, so the child sees only the private one and
  // this process's environment stays unchanged.
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) variables.emplace_back(*e);
  variables.push_back("DISPLAY=" + display_);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
    throw std::runtime_error("xdotool is missing; tools/install-deps.sh installs it");
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("xdotool " + arguments.front() + " failed");
}

}  // namespace soundmenu::readers
