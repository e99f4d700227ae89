// A program running on a pseudo-terminal, seen through a terminal emulator.
//
// Everything the program writes is kept as it came (output()) and fed into
// the emulator, whose picture this class shows (see TerminalScreen). The
// process is watched too: its id, whether it runs or sleeps, how much it
// has read, its exit status. Output is only read while a wait pumps it, so
// the picture is the one the last wait left.
//
//   PtyOptions options;
//   options.argv = {programPath()};
//   PtyTerminal t(options);
//   ASSERT_TRUE(t.waitForText(1, "File List")) << t.dump();
//   t.pressKey(VTERM_KEY_DOWN);
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/harness/waits.h"

#include "tests/harness/terminal_screen.h"

namespace soundmenu::harness {

using Clock = std::chrono::steady_clock;

// Long enough for a sanitizer build on a busy two-core machine.
inline constexpr std::chrono::milliseconds kDefaultDeadline{20000};

struct PtyOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  // Run in the child instead of argv, which ends with status 0 when it
  // returns: for tests of code of this process on a real terminal.
  std::function<void()> run;
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  std::filesystem::path workingDirectory;  // empty: the caller's
  // Added to the caller's environment, replacing a variable of the same name.
  std::vector<std::pair<std::string, std::string>> environment;
};

class PtyTerminal : public TerminalScreen {
 public:
  using Predicate = std::function<bool(const PtyTerminal&)>;

  // Starts the program; throws std::runtime_error when the pseudo-terminal
  // cannot be made. A program that cannot be started exits with status 127.
  explicit PtyTerminal(const PtyOptions& options);
  // Kills the program's process group if it is still running.
  ~PtyTerminal();

  // Writes bytes as typed keys; pressKey sends a key the terminal's way.
  void send(std::string_view bytes);

  // Pumps output until `done` holds; false when the deadline passes first.
  // `done` is checked against each new picture, also after the program ended.
  bool waitFor(const Predicate& done, Clock::duration deadline = kDefaultDeadline);
  // Row `row` contains `text`.
  bool waitForText(int row, std::string_view text, Clock::duration deadline = kDefaultDeadline);
  // Pumps output until the program has ended and its output is all read.
  bool waitForExit(Clock::duration deadline = kDefaultDeadline);
  // Pumps output until the bytes after the first `from` of output() hold
  // `text`: for writes that leave the picture as it was.
  bool waitForOutput(std::string_view text, std::size_t from,
                     Clock::duration deadline = kDefaultDeadline);
  // Pumps whatever comes for `span`: for figures taken over a stretch of time.
  void pumpFor(Clock::duration span);

  // Every byte the program has written so far, as it came.
  const std::string& output() const { return output_; }
  // When the last bytes of output() arrived; when the program was started
  // (just before the fork); when the last bytes were sent to it.
  Clock::time_point lastReceived() const { return lastReceived_; }
  Clock::time_point started() const { return started_; }
  Clock::time_point lastSent() const { return lastSent_; }

  // Sets the terminal's size (the program gets SIGWINCH) and the emulator's.
  void resize(int rows, int columns);
  // The terminal's settings as the program sees them, and setting them as
  // a shell would while the program is stopped.
  termios settings() const;
  void setSettings(const termios& settings);

  // --- the process ----------------------------------------------------------
  pid_t pid() const { return pid_; }
  bool running() const { return !status_.has_value(); }
  // The program is asleep in the kernel, as while it waits for input (or
  // for a program it started); false once it has ended.
  bool asleep() const;
  // Pumps output until the program is asleep.
  bool waitUntilAsleep(Clock::duration deadline = kDefaultDeadline);
  // Pumps output until the program has slept without waking for `quiet`:
  // then it waits for input with no time-out, as the menu's input loop
  // does, and not in a pacing pause, which sleeps through it in one go:
  // the default quiet is well beyond that.
  bool waitUntilIdle(Clock::duration quiet = kIdleQuiet,
                     Clock::duration deadline = kDefaultDeadline);
  // How many bytes the program has read so far, from any file (its keys
  // among them); -1 when that cannot be told.
  long bytesRead() const;
  // The exit status, 128 + the signal for a program killed by one; nothing
  // while it runs.
  std::optional<int> exitStatus() const { return status_; }

 private:
  // Reads what is waiting, waiting at most `timeout`; false at the end of output.
  bool pump(Clock::duration timeout);
  // Reads everything already waiting, without waiting for more.
  void drain();
  void reap(bool block);

  pid_t pid_ = -1;
  int master_ = -1;
  bool outputEnded_ = false;
  std::string output_;
  std::optional<int> status_;
  Clock::time_point started_;
  Clock::time_point lastSent_;
  Clock::time_point lastReceived_;
};

}  // namespace soundmenu::harness
