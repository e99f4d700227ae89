/*
 * Runs the program in a terminal on a test desktop and plays the braille display at the far end of
 * a Unix socket. The constructor writes a launcher, starts the desktop, connects, sends the number
 * of cells and waits for the program's pid and its first text. From then on a key goes to the
 * desktop, and settle() polls pump() until the program is idle and the reports have stopped.
 * pump() is what updates the line and the time of its last change, so nothing new is seen unless
 * it runs.
 */
#include "tests/screenreaders/braille.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace soundmenu::readers {

namespace {

using namespace std::chrono_literals;

constexpr double kLineQuiet = 0.5;
constexpr double kLineSettled = 5;
// For a busy two-core machine that runs every test at once.
constexpr double kDeadline = 120;

// The quoted text of a driver line such as: Visual "   Exit   ".
std::string quotedPart(const std::string& line) {
  // The last quote on the line closes the text, so quotes inside it are kept. With one quote, open
  // and close are the same place and the result is empty.
  const auto open = line.find('"');
  const auto close = line.rfind('"');
  if (open == std::string::npos || close <= open) return "";
  return line.substr(open + 1, close - open - 1);
}

// Counts the cells between bars from 0 and stops at the first with dot 8: "15|1346|78" gives 2,
// and dots without an 8 give -1.
int cursorCell(const std::string& dots) {
  int cell = 0;
  std::istringstream cells(dots);
  for (std::string one; std::getline(cells, one, '|'); ++cell)
    if (one.find('8') != std::string::npos) return cell;
  return -1;
}

int connectTo(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as the array is refused too, because strcpy also needs room for the closing
  // null.
  if (path.string().size() >= sizeof address.sun_path)
    throw std::runtime_error("braille socket path too long: " + path.string());
  std::strcpy(address.sun_path, path.c_str());
  for (const double until = secondsNow() + kDeadline; secondsNow() < until;) {
    // Each try takes a new socket, since POSIX leaves the state of one whose connect failed
    // unspecified.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    std::this_thread::sleep_for(100ms);
  }
  throw std::runtime_error("BRLTTY's virtual braille display did not come up at " + path.string());
}

}  // namespace

// The three characters before the marks match the indent and bracket above, which puts the caret
// right under its cell. The printed number counts from 1, so a hidden cursor reads as cell 0.
std::string BrailleLine::describe() const {
  std::string marks(text.size(), ' ');
  if (cursor >= 0 && cursor < static_cast<int>(marks.size())) marks[cursor] = '^';
  return "  [" + text + "]\n   " + marks + " (cursor at cell " + std::to_string(cursor + 1) + ")\n";
}

BrailleSession::BrailleSession(const e2e::Sandbox& box, int cells) {
  const auto dir = box.sounds().parent_path() / "reader";
  std::filesystem::create_directory(dir);
  const auto pidFile = dir / "program.pid";
  const auto socketPath = dir / "braille.sock";
  const auto launcher = dir / "launch";
  // The launcher must exist before the desktop, which is given its path.
  writeLauncher(launcher, pidFile, box.program());
  desktop_ = std::make_unique<Desktop>(dir / "desktop", launcher,
                                       std::vector<std::string>{"brltty", socketPath.string()});
  socket_ = connectTo(socketPath);
  const std::string hello = "cells " + std::to_string(cells) + "\n";
  if (write(socket_, hello.data(), hello.size()) != static_cast<ssize_t>(hello.size()))
    throw std::runtime_error("cannot talk to BRLTTY's virtual braille display");
  // Only now non-blocking: pump() reads until nothing is left, and would otherwise hang on a
  // silent display.
  fcntl(socket_, F_SETFL, O_NONBLOCK);
  // One deadline covers both waits below, for the pid and for the first text.
  const double until = secondsNow() + kDeadline;
  pid_t pid = -1;
  while (!(std::ifstream(pidFile) >> pid)) {
    if (secondsNow() > until)
      throw std::runtime_error("GNOME Terminal did not start the program; see " +
                               desktop_->logs().string());
    std::this_thread::sleep_for(50ms);
  }
  // Has to come before settle(), which asks program_ whether it is idle.
  program_.watch(pid);
  // On a busy machine BRLTTY may find the terminal's text long after the
  // program has drawn it: until then the line stays empty.
  while (line_.text.find_first_not_of(' ') == std::string::npos) {
    if (secondsNow() > until)
      throw std::runtime_error("BRLTTY showed nothing of the terminal; see " +
                               desktop_->logs().string());
    pump();
    std::this_thread::sleep_for(20ms);
  }
  settle();
}

BrailleSession::~BrailleSession() {
  if (socket_ >= 0) close(socket_);
  // The name is checked because the system may have given the pid of an ended program to another
  // process.
  if (program_.pid() > 0 && harness::procFile(program_.pid(), "comm").rfind("soundmenu", 0) == 0)
    kill(program_.pid(), SIGKILL);
  desktop_.reset();
}

void BrailleSession::pump() {
  char buffer[4096];
  for (ssize_t n; (n = read(socket_, buffer, sizeof buffer)) > 0;) unread_.append(buffer, n);
  // Takes whole lines only. A line cut between two reads stays in unread_ until its end arrives,
  // and lines of other kinds are dropped.
  for (std::size_t end; (end = unread_.find('\n')) != std::string::npos;) {
    const std::string line = unread_.substr(0, end);
    unread_.erase(0, end + 1);
    if (line.rfind("Visual ", 0) == 0) {
      line_.text = quotedPart(line);
      changed_ = secondsNow();
    } else if (line.rfind("Braille ", 0) == 0) {
      line_.cursor = cursorCell(quotedPart(line));
      changed_ = secondsNow();
    }
  }
}

// After the longer quiet time the line is returned even if `done` does not hold, so callers must
// still compare it. With 0.6 seconds of quiet, a line that satisfies `done` is returned and
// another is waited on. Throws at the deadline.
BrailleLine BrailleSession::settle(const std::function<bool(const BrailleLine&)>& done) {
  const double until = secondsNow() + kDeadline;
  for (;;) {
    pump();
    const bool idle = program_.idle();
    const double quiet = secondsNow() - changed_;
    if (idle && quiet >= (!done || done(line_) ? kLineQuiet : kLineSettled)) return line_;
    if (secondsNow() > until)
      throw std::runtime_error("the program or the braille line did not settle:\n" +
                               line_.describe());
    std::this_thread::sleep_for(20ms);
  }
}

BrailleLine BrailleSession::press(const std::string& keys,
                                  const std::function<bool(const BrailleLine&)>& done) {
  desktop_->key(keys);
  return settle(done);
}

bool BrailleSession::quits() {
  press("Home");
  // Sent straight to the desktop: press() would go on to wait for the line of a program that is
  // ending.
  desktop_->key("Return");
  const double until = secondsNow() + kDeadline;
  while (!program_.ended())
    if (secondsNow() > until) return false;
    else std::this_thread::sleep_for(50ms);
  return true;
}

}  // namespace soundmenu::readers
