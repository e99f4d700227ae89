#include "platform/terminal/kept_report.h"

#include <algorithm>
#include <csignal>
#include <unistd.h>

#include "platform/terminal/posix_io.h"
#include "text/control.h"

namespace soundmenu {

namespace {

// A pipe whose reader has gone fails the write instead of ending the
// program before it has given the terminal back.
void writeIgnoringBrokenPipe(int fd, const std::string& bytes) {
  struct sigaction ignore{}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  (void)posix::writeAll(fd, bytes);
  sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace

void KeptReport::noteClears(const Screen& screen) {
  if (screen.clearCount() == clearsSeen_) return;
  clearsSeen_ = screen.clearCount();
  consoleLines_.cleared();
}

void KeptReport::consoleWritten(const Screen& screen, const ConsoleWrite& write) {
  noteClears(screen);
  consoleLines_.written(write.from, write.text, screen.hardwareCursor());
}

void KeptReport::keep(const Screen& screen, std::string_view report) {
  noteClears(screen);
  keptLines_ = consoleLines_.lines();
  report_ = report;
}

std::string KeptReport::shownAgain() const {
  std::string out;
  for (const std::string& line : keptLines_) out += line + "\r\n";
  // A report may name files of the directory: text, never control sequences.
  for (const std::string& line : lines(report_)) out += printableText(line) + "\r\n";
  return out;
}

std::vector<std::string> KeptReport::lines(std::string_view report) {
  std::vector<std::string> lines;
  while (!report.empty()) {
    const std::size_t end = std::min(report.find('\n'), report.size());
    lines.emplace_back(report.substr(0, end));
    report.remove_prefix(std::min(end + 1, report.size()));
  }
  return lines;
}

void KeptReport::copyToPlainOutput(std::string_view report) {
  if (isatty(STDOUT_FILENO)) return;
  std::string out;
  for (const std::string& line : lines(report)) out += printableText(line) + "\n";
  writeIgnoringBrokenPipe(STDOUT_FILENO, out);
}

}  // namespace soundmenu
