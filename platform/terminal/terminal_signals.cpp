#include "platform/terminal/terminal_signals.h"

#include <cassert>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/terminal/running_group.h"
#include "platform/terminal/terminal_modes.h"

namespace soundmenu {

namespace {

// Signal -> what it means for us.
enum class Answer { Die, Stop, Continue, Resize };
struct Handled {
  int signal;
  Answer answer;
};
constexpr Handled kHandled[] = {
    {SIGTERM, Answer::Die},        // kill, shutdown
    {SIGHUP, Answer::Die},         // the terminal went away
    {SIGINT, Answer::Die},         // sent from outside: Ctrl-C is a key here
    {SIGQUIT, Answer::Die},        // likewise
    {SIGABRT, Answer::Die},        // a failed assertion
    {SIGTSTP, Answer::Stop},       // sent from outside: Ctrl-Z is a key here
    {SIGCONT, Answer::Continue},   // back from a stop
    {SIGWINCH, Answer::Resize},    // the window changed size
};
constexpr int kHandledCount = sizeof kHandled / sizeof kHandled[0];

int wakePipe[2] = {-1, -1};
volatile sig_atomic_t resizedFlag = 0;
volatile sig_atomic_t continuedFlag = 0;
struct sigaction previous[kHandledCount];
bool installed[kHandledCount] = {};
bool instanceExists = false;

void wake() {
  const int savedErrno = errno;
  const char byte = 'w';
  [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

void setDefault(int sig) {
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
}

void onDie(int sig) {
  const pid_t group = posix::runningGroup();
  // The program is going, so its player goes too, at once: one that
  // ignored SIGTERM would be left behind without its parent.
  if (group > 0) kill(-group, SIGKILL);
  TerminalModes::restoreFromSignal();
  setDefault(sig);
  // Blocked while this handler runs: it strikes with its default action as
  // soon as the handler returns.
  raise(sig);
}

void onStop(int sig);

void installStop() {
  struct sigaction ours{};
  ours.sa_handler = onStop;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &ours, nullptr);
}

void onStop(int sig) {
  TerminalModes::restoreFromSignal();
  setDefault(sig);
  raise(sig);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until SIGCONT
  installStop();
  // An orphaned process group does not stop at all: set the modes again
  // in either case.
  continuedFlag = 1;
  resizedFlag = 1;
  wake();
}

void onContinue(int) {
  continuedFlag = 1;
  resizedFlag = 1;
  wake();
}

void onResize(int) {
  resizedFlag = 1;
  wake();
}

void install(int index) {
  const Handled& h = kHandled[index];
  sigaction(h.signal, nullptr, &previous[index]);
  if (previous[index].sa_handler == SIG_IGN) return;
  struct sigaction ours{};
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  switch (h.answer) {
    case Answer::Die:
      ours.sa_handler = onDie;
      sigfillset(&ours.sa_mask);  // nothing interrupts the restore
      break;
    case Answer::Stop: ours.sa_handler = onStop; break;
    case Answer::Continue: ours.sa_handler = onContinue; break;
    case Answer::Resize: ours.sa_handler = onResize; break;
  }
  sigaction(h.signal, &ours, nullptr);
  installed[index] = true;
}

bool take(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

TerminalSignals::TerminalSignals() {
  assert(!instanceExists && "only one TerminalSignals may be installed");
  instanceExists = true;
  if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  resizedFlag = 0;
  continuedFlag = 0;
  for (int i = 0; i < kHandledCount; ++i) install(i);
}

TerminalSignals::~TerminalSignals() {
  for (int i = 0; i < kHandledCount; ++i) {
    if (installed[i]) sigaction(kHandled[i].signal, &previous[i], nullptr);
    installed[i] = false;
  }
  for (int& fd : wakePipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  instanceExists = false;
}

int TerminalSignals::wakeFd() const { return wakePipe[0]; }

void TerminalSignals::drain() {
  char buffer[64];
  while (::read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool TerminalSignals::takeResized() { return take(resizedFlag); }

bool TerminalSignals::takeContinued() { return take(continuedFlag); }

}  // namespace soundmenu
