/*
 * Console writes are recorded as they happen, and keep() freezes a copy of the recorded lines
 * beside the report, from which shownAgain() builds the text for the normal screen. Both noting
 * paths compare the screen's clear count with the last one seen before they use the recorded
 * lines, so text from before a clear drops out.
 */
#include "platform/terminal/kept_report.h"

#include <csignal>
#include <unistd.h>

#include "platform/failure_report.h"
#include "platform/terminal/posix_io.h"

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
  // The signal's action belongs to the whole process, so the earlier one is put back.
  sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace

void KeptReport::noteClears(const Screen& screen) {
  if (screen.clearCount() == clearsSeen_) return;
  clearsSeen_ = screen.clearCount();
  consoleLines_.cleared();
}

void KeptReport::consoleWritten(const Screen& screen, const ConsoleWrite& write) {
  // Clears are noted first, or the text just written would be wiped with the old lines.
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
  return out + printedReport(report_, "\r\n");
}

void KeptReport::copyToPlainOutput(std::string_view report) {
  if (isatty(STDOUT_FILENO)) return;
  writeIgnoringBrokenPipe(STDOUT_FILENO, printedReport(report, "\n"));
}

}  // namespace soundmenu
