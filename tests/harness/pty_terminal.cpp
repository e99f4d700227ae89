#include "tests/harness/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

#include "tests/harness/proc_files.h"

extern char** environ;

namespace soundmenu::harness {

namespace {

using std::chrono::milliseconds;

// How long one read waits at most, so that an ended program is noticed.
constexpr milliseconds kPumpSlice{50};

// The options' variables, TERM first among them.
std::vector<std::pair<std::string, std::string>> variablesOf(const PtyOptions& options) {
  std::vector<std::pair<std::string, std::string>> result{{"TERM", options.term}};
  result.insert(result.end(), options.environment.begin(), options.environment.end());
  return result;
}

// The caller's environment with the options' variables put over it.
std::vector<std::string> childEnvironment(const PtyOptions& options) {
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const auto equals = entry.find('=');
    if (equals != std::string::npos)
      variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  for (const auto& [name, value] : variablesOf(options)) variables[name] = value;
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& t : texts) result.push_back(t.data());
  result.push_back(nullptr);
  return result;
}

// Runs in the child: only async-signal-safe calls from here on.
[[noreturn]] void startChild(const char* directory, char** argv, char** envp) {
  if (directory != nullptr && chdir(directory) != 0) _exit(127);
  execve(argv[0], argv, envp);
  static const char message[] = "pty_terminal: cannot start the program\r\n";
  (void)!write(STDERR_FILENO, message, sizeof message - 1);
  _exit(127);
}

// Runs this process's own code in the child, as it would run on its own.
[[noreturn]] void runInChild(const PtyOptions& options) {
  const std::string directory = options.workingDirectory.string();
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
  for (const auto& [name, value] : variablesOf(options)) setenv(name.c_str(), value.c_str(), 1);
  options.run();
  _exit(0);
}

int pollMs(Clock::duration timeout) {
  const auto ms = std::chrono::ceil<milliseconds>(timeout).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, kPumpSlice.count()));
}

}  // namespace

PtyTerminal::PtyTerminal(const PtyOptions& options)
    : TerminalScreen(options.rows, options.columns) {
  if (options.argv.empty() && !options.run) throw std::invalid_argument("pty_terminal: no program");
  std::vector<std::string> argv = options.argv;
  std::vector<std::string> envp = childEnvironment(options);
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> envpPointers = pointers(envp);
  const std::string directory = options.workingDirectory.string();
  setSink([this](std::string_view bytes) {
    if (!outputEnded_) send(bytes);
  });

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0)
    throw std::runtime_error(std::string("pty_terminal: forkpty: ") + std::strerror(errno));
  if (pid_ != 0) return;
  if (options.run) runInChild(options);
  startChild(directory.empty() ? nullptr : directory.c_str(), argvPointers.data(),
             envpPointers.data());
}

PtyTerminal::~PtyTerminal() {
  if (running()) {
    kill(-pid_, SIGKILL);  // the program and whatever it started
    kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) close(master_);
}

void PtyTerminal::send(std::string_view bytes) {
  lastSent_ = Clock::now();
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program has gone; what it did not read is lost
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool PtyTerminal::pump(Clock::duration timeout) {
  if (outputEnded_) return false;
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, pollMs(timeout));
  if (ready <= 0) return true;
  char buffer[16384];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    lastReceived_ = Clock::now();
    output_.append(buffer, static_cast<size_t>(n));
    feed(std::string_view(buffer, static_cast<size_t>(n)));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  // EIO: every holder of the terminal's other side has closed it.
  outputEnded_ = true;
  return false;
}

void PtyTerminal::reap(bool block) {
  if (!running()) return;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r != pid_) return;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool PtyTerminal::waitFor(const Predicate& done, Clock::duration deadline) {
  const auto end = Clock::now() + deadline;
  while (!done(*this)) {
    const auto now = Clock::now();
    if (now >= end) return false;
    const bool more = pump(std::min<Clock::duration>(kPumpSlice, end - now));
    reap(false);
    if (!running()) drain();
    if (!more) {
      // Nothing more will come once the program has ended.
      if (!running()) return done(*this);
      poll(nullptr, 0, pollMs(end - Clock::now()));
    }
  }
  return true;
}

void PtyTerminal::pumpFor(Clock::duration span) {
  waitFor([](const PtyTerminal&) { return false; }, span);
}

void PtyTerminal::drain() {
  while (!outputEnded_) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    if (!pump(Clock::duration::zero())) return;
  }
}

bool PtyTerminal::waitForText(int row, std::string_view text, Clock::duration deadline) {
  return waitFor(
      [row, text](const PtyTerminal& t) {
        return t.rowText(row).find(text) != std::string::npos;
      },
      deadline);
}

bool PtyTerminal::waitForOutput(std::string_view text, std::size_t from,
                                Clock::duration deadline) {
  return waitFor(
      [text, from](const PtyTerminal& t) {
        return t.output().size() > from && t.output().find(text, from) != std::string::npos;
      },
      deadline);
}

bool PtyTerminal::waitForExit(Clock::duration deadline) {
  // Its last output is in the terminal before it ends; waitFor reads it all.
  return waitFor([](const PtyTerminal& t) { return !t.running(); }, deadline);
}

void PtyTerminal::resize(int rows, int columns) {
  TerminalScreen::resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

// On Linux the settings of a pseudo-terminal's main side are those of the
// side the program holds, also after it has gone.
termios PtyTerminal::settings() const {
  termios t{};
  tcgetattr(master_, &t);
  return t;
}

void PtyTerminal::setSettings(const termios& settings) { tcsetattr(master_, TCSANOW, &settings); }

namespace {

// How often the program has gone to sleep; -1 when it cannot be read.
long sleepsSoFar(pid_t pid) { return procField(pid, "status", "voluntary_ctxt_switches"); }

}  // namespace

bool PtyTerminal::asleep() const {
  return running() && processState(pid_) == 'S';
}

long PtyTerminal::bytesRead() const {
  return running() ? procField(pid_, "io", "rchar") : -1;
}

bool PtyTerminal::waitUntilAsleep(Clock::duration deadline) {
  return waitFor([](const PtyTerminal& t) { return t.asleep(); }, deadline);
}

bool PtyTerminal::waitUntilIdle(Clock::duration quiet, Clock::duration deadline) {
  const auto end = Clock::now() + deadline;
  while (Clock::now() < end) {
    if (!waitUntilAsleep(end - Clock::now())) return false;
    const long before = sleepsSoFar(pid_);
    pumpFor(quiet);
    // Asleep at both ends and never gone to sleep again: it never woke.
    if (before >= 0 && asleep() && sleepsSoFar(pid_) == before) return true;
  }
  return false;
}

}  // namespace soundmenu::harness
