#include "platform/terminal/posix_program_watch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/terminal/posix_program.h"
#include "platform/program_output.h"
#include "platform/terminal/running_group.h"
#include "platform/times.h"

namespace soundmenu::posix {

namespace {

using Clock = std::chrono::steady_clock;

// The times as the clock takes them.
constexpr std::chrono::milliseconds kGraceTime{kProgramGraceMs};
constexpr std::chrono::milliseconds kQuietTime{kPlayingQuietMs};

// Readable once the process has ended; invalid on kernels without it.
Fd openEndDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return Fd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
#else
  (void)pid;
  return Fd();
#endif
}

// Looks without reaping, so the process id stays ours until the running
// group's mark has been cleared.
bool hasEnded(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return errno != EINTR;  // ECHILD: reaped elsewhere already
  return info.si_pid != 0;
}

// True when the program has stopped because it tried to read the terminal
// or change its settings: it runs outside the terminal's foreground, so it
// would wait there for ever.
bool stoppedForTheTerminal(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, pid, &info, WSTOPPED | WNOHANG | WNOWAIT) != 0) return false;
  return info.si_pid != 0 && info.si_code == CLD_STOPPED &&
         (info.si_status == SIGTTIN || info.si_status == SIGTTOU);
}

int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

class ProgramWatcher {
 public:
  ProgramWatcher(pid_t pid, Fd& output, Fd& errors, Screen& screen, ProcessWatch& watch)
      : pid_(pid), running_(pid), output_(output), errors_(errors), screen_(screen),
        watch_(watch), end_(openEndDescriptor(pid)) {}
  // Left early (the screen could not be shown): the program goes too,
  // so that no child is left running or unreaped.
  ~ProgramWatcher() {
    if (reaped_) return;
    running_.clear();
    ::kill(-pid_, SIGKILL);
    reap(pid_);
  }
  ProgramWatcher(const ProgramWatcher&) = delete;
  ProgramWatcher& operator=(const ProgramWatcher&) = delete;

  ProgramEnd run() {
    while (!hasEnded(pid_)) pollOnce();
    // What it wrote before its end is shown or kept; a process it left
    // behind that still holds a pipe is not waited for.
    while (output_.valid() && showOutput()) {
    }
    while (errors_.valid() && keepErrors()) {
    }
    show(text_.rest());
    running_.clear();
    const int status = reap(pid_);
    reaped_ = true;
    watch_.programEnded();
    return {stopped_, stoppedForTerminal_, status, errorText_.lastLine()};
  }

 private:
  void pollOnce() {
    pollfd fds[6];
    nfds_t count = 0;
    const auto add = [&](int fd) {
      if (fd < 0) return -1;
      fds[count] = {fd, POLLIN, 0};
      return static_cast<int>(count++);
    };
    const int output = add(output_.get());
    const int errors = add(errors_.get());
    const int input = add(stopped_ || inputGone_ ? -1 : watch_.inputFd());
    const int joystick = add(stopped_ ? -1 : watch_.joystickFd());
    add(end_.get());
    const int wake = add(watch_.wakeFd());
    const bool inputDue = !stopped_ && watch_.msUntilInputDue() >= 0;
    if (::poll(fds, count, timeoutMs()) > 0) {
      if (wake >= 0 && fds[wake].revents != 0) watch_.wakeReady();
      if (output >= 0 && fds[output].revents != 0) showOutput();
      if (errors >= 0 && fds[errors].revents != 0) keepErrors();
      if (input >= 0 && fds[input].revents != 0) inputArrived(fds[input].revents);
      if (joystick >= 0 && fds[joystick].revents != 0) checkStop();
    }
    if (inputDue && watch_.msUntilInputDue() == 0) checkStop();
    if (!quietSaid_ && Clock::now() - lastShown_ >= kQuietTime) {
      quietSaid_ = true;
      watch_.programQuiet();
    }
    if (!stopped_ && stoppedForTheTerminal(pid_)) endStoppedProgram();
    if (killAt_ && Clock::now() >= *killAt_) {
      ::kill(-pid_, SIGKILL);
      killAt_.reset();
    }
  }

  // The keyboard stays the menu's while a player runs, so a player that
  // wants the terminal is ended (the interpreter says so).
  void endStoppedProgram() {
    ::kill(-pid_, SIGTERM);
    ::kill(-pid_, SIGCONT);
    killAt_ = Clock::now() + kGraceTime;
    stoppedForTerminal_ = true;
  }

  static int msUntil(Clock::time_point when) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
  }

  int timeoutMs() const {
    // A stop gives no event on any descriptor, so it is looked for now and
    // then while the program runs.
    int ms = end_.valid() ? -1 : kProgramEndCheckMs;
    if (!stoppedForTerminal_) ms = ms < 0 ? kProgramStopCheckMs : std::min(ms, kProgramStopCheckMs);
    const auto upTo = [&ms](int limitMs) { ms = ms < 0 ? limitMs : std::min(ms, limitMs); };
    if (killAt_) upTo(msUntil(*killAt_));
    if (!quietSaid_) upTo(msUntil(lastShown_ + kQuietTime));
    if (!stopped_) {
      const long dueMs = watch_.msUntilInputDue();
      if (dueMs >= 0) upTo(static_cast<int>(std::min(dueMs, 1000l)));
    }
    return ms;
  }

  // False when nothing was waiting or the pipe has ended.
  bool showOutput() {
    char buffer[4096];
    const long n = readSome(output_.get(), buffer, sizeof buffer);
    if (n == -EAGAIN) return false;
    if (n <= 0) {
      output_.reset();
      return false;
    }
    show(text_.take({buffer, static_cast<std::size_t>(n)}));
    return true;
  }

  // False when nothing was waiting or the pipe has ended.
  bool keepErrors() {
    char buffer[4096];
    const long n = readSome(errors_.get(), buffer, sizeof buffer);
    if (n == -EAGAIN) return false;
    if (n <= 0) {
      errors_.reset();
      return false;
    }
    errorText_.take({buffer, static_cast<std::size_t>(n)});
    return true;
  }

  void show(const std::string& text) {
    if (text.empty()) return;
    lastShown_ = Clock::now();
    screen_.writeConsole(text);
    watch_.outputShown();
  }

  void inputArrived(short revents) {
    if (checkStop()) return;
    // A terminal that has gone stays readable: watching it would spin.
    if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) inputGone_ = true;
  }

  // True when the user has asked to stop, which ends the program.
  bool checkStop() {
    if (stopped_ || !watch_.inputReady()) return false;
    stopped_ = true;
    ::kill(-pid_, SIGTERM);
    killAt_ = Clock::now() + kGraceTime;
    return true;
  }

  pid_t pid_;
  RunningGroupMark running_;
  Fd& output_;
  Fd& errors_;
  Screen& screen_;
  ProcessWatch& watch_;
  Fd end_;
  ProgramOutput text_;
  ProgramErrors errorText_;
  bool stopped_ = false;
  bool inputGone_ = false;
  bool stoppedForTerminal_ = false;
  bool reaped_ = false;
  std::optional<Clock::time_point> killAt_;
  Clock::time_point lastShown_ = Clock::now();  // or its start
  bool quietSaid_ = false;
};

}  // namespace

ProgramEnd watchProgram(pid_t pid, Fd& output, Fd& errors, Screen& screen,
                        ProcessWatch& watch) {
  return ProgramWatcher(pid, output, errors, screen, watch).run();
}

}  // namespace soundmenu::posix
