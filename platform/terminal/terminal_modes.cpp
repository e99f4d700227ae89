#include "platform/terminal/terminal_modes.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace soundmenu {

namespace {

// What restoreFromSignal() sends: the undo bytes already in reverse order,
// then the saved settings. Written only with every signal blocked.
struct SignalUndo {
  int fd = -1;
  char bytes[4096];
  std::size_t length = 0;
  termios saved{};
  bool hasSaved = false;
};
SignalUndo signalUndo;
bool instanceExists = false;

void writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a terminal that is gone takes nothing more
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

// Output goes out as sent: no line feed becomes CR LF, no tab becomes
// blanks, no carriage return changes, whatever the terminal had. A line
// feed then moves down only and a tab passes over cells, as the drawing
// expects, and it prices each byte it sends at what leaves. (Players write to pipes, never to the terminal.)
termios rawFrom(termios t) {
  t.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  t.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  t.c_oflag &= ~(ONLCR | OCRNL | ONLRET | ONOCR | TABDLY);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace

TerminalModes::TerminalModes(int fd) : fd_(fd) {
  assert(!instanceExists && "only one TerminalModes may own the terminal");
  instanceExists = true;
  publish();
}

TerminalModes::~TerminalModes() {
  restore();
  SignalsBlocked blocked;
  signalUndo.fd = -1;
  instanceExists = false;
}

void TerminalModes::send(const std::string& bytes) const {
  writeAll(fd_, bytes.data(), bytes.size());
}

void TerminalModes::enterRawInput() {
  termios saved{};
  if (tcgetattr(fd_, &saved) != 0) return;  // not a terminal: nothing to undo
  const termios raw = rawFrom(saved);
  tcsetattr(fd_, TCSANOW, &raw);
  stack_.push_back(Mode{"", "", raw, saved});
  publish();
}

std::size_t TerminalModes::apply(std::string set, std::string undo) {
  send(set);
  stack_.push_back(Mode{std::move(set), std::move(undo), {}, {}});
  publish();
  return stack_.size() - 1;
}

void TerminalModes::setUndo(std::size_t place, std::string undo) {
  if (place >= stack_.size()) return;
  stack_[place].undo = std::move(undo);
  publish();
}

void TerminalModes::reapply() {
  for (const Mode& m : stack_) {
    if (m.raw) tcsetattr(fd_, TCSANOW, &*m.raw);
    send(m.set);
  }
}

void TerminalModes::restore() {
  while (!stack_.empty()) {
    const Mode m = std::move(stack_.back());
    stack_.pop_back();
    // The signal copy shrinks first, so that no undo can run twice.
    publish();
    send(m.undo);
    if (m.saved) tcsetattr(fd_, TCSANOW, &*m.saved);
  }
}

void TerminalModes::publish() const {
  SignalsBlocked blocked;
  signalUndo.fd = fd_;
  signalUndo.length = 0;
  signalUndo.hasSaved = false;
  for (auto m = stack_.rbegin(); m != stack_.rend(); ++m) {
    const std::size_t room = sizeof signalUndo.bytes - signalUndo.length;
    const std::size_t n = std::min(room, m->undo.size());
    std::memcpy(signalUndo.bytes + signalUndo.length, m->undo.data(), n);
    signalUndo.length += n;
    if (m->saved) {
      signalUndo.saved = *m->saved;
      signalUndo.hasSaved = true;
    }
  }
}

void TerminalModes::restoreFromSignal() {
  const int savedErrno = errno;
  if (signalUndo.fd >= 0) {
    writeAll(signalUndo.fd, signalUndo.bytes, signalUndo.length);
    if (signalUndo.hasSaved)
      tcsetattr(signalUndo.fd, TCSANOW, &signalUndo.saved);
  }
  errno = savedErrno;
}

}  // namespace soundmenu
