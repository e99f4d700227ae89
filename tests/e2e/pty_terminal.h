// A program running in a pseudo-terminal, seen through a terminal emulator.
//
// Everything the program writes is fed into libvterm, which keeps the
// picture a user would see: a grid of cells (text, colours, attributes), the
// cursor with its visibility, and whether the alternate screen is in use.
// Rows and columns are counted from 1, as the program's own screen model
// counts them. Output is only read while a wait pumps it, so the picture
// is the one the last wait left.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace soundmenu::e2e {

// Long enough for a sanitizer build on a busy two-core machine.
inline constexpr std::chrono::milliseconds kDefaultDeadline{20000};

struct PtyOptions {
  std::vector<std::string> argv;  // argv[0] is the program's path
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  std::filesystem::path workingDirectory;  // empty: the caller's
  // Added to the caller's environment, replacing a variable of the same name.
  std::vector<std::pair<std::string, std::string>> environment;
};

struct CellAttributes {
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

class PtyTerminal {
 public:
  using Predicate = std::function<bool(const PtyTerminal&)>;

  // Starts the program; throws std::runtime_error when the pseudo-terminal
  // cannot be made. A program that cannot be started exits with status 127.
  explicit PtyTerminal(const PtyOptions& options);
  // Kills the program's process group if it is still running.
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Writes bytes as typed keys (characters, or the sequences of keys.h).
  void send(std::string_view bytes);
  // Sends what the terminal sends for `key` in the modes the program has set
  // (application cursor keys among them).
  void pressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);

  // Pumps output until `done` holds; false when the deadline passes first.
  // `done` is checked against each new picture, also after the program ended.
  bool waitFor(const Predicate& done,
               std::chrono::milliseconds deadline = kDefaultDeadline);
  // Row `row` contains `text`.
  bool waitForText(int row, std::string_view text,
                   std::chrono::milliseconds deadline = kDefaultDeadline);
  // Pumps output until the program has ended and its output is all read.
  bool waitForExit(std::chrono::milliseconds deadline = kDefaultDeadline);
  // Pumps output until the bytes after the first `from` of output() hold
  // `text`: for writes that leave the picture as it was.
  bool waitForOutput(std::string_view text, std::size_t from,
                     std::chrono::milliseconds deadline = kDefaultDeadline);

  // --- the picture ----------------------------------------------------------
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // The row as UTF-8, every cell (trailing blanks kept).
  std::string rowText(int row) const;
  // `length` cells from (row, column) as UTF-8.
  std::string textAt(int row, int column, int length) const;
  // Every row, trailing blanks removed, joined by '\n': for failure messages.
  std::string dump() const;
  // The cell's character; '?' for one outside ASCII, ' ' for an empty cell.
  char cell(int row, int column) const;
  VTermColor foreground(int row, int column) const;
  VTermColor background(int row, int column) const;
  CellAttributes attributes(int row, int column) const;
  // The cursor as (row, column).
  std::pair<int, int> cursor() const;
  bool cursorVisible() const { return cursorVisible_; }
  bool alternateScreenActive() const { return altScreen_; }
  bool alternateScreenWasUsed() const { return altScreenUsed_; }
  // Every byte the program has written so far, as it came.
  const std::string& output() const { return output_; }

  // Sets the terminal's size (the program gets SIGWINCH) and the emulator's.
  void resize(int rows, int columns);

  // --- the process ----------------------------------------------------------
  bool running() const { return !status_.has_value(); }
  // The program is asleep in the kernel, as while it waits for input (or
  // for a program it started); false once it has ended.
  bool asleep() const;
  // Pumps output until the program is asleep.
  bool waitUntilAsleep(std::chrono::milliseconds deadline = kDefaultDeadline);
  // Pumps output until the program has slept without waking for `quiet`:
  // then it waits for input with no time-out, as the menu's input loop
  // does, and not in a pause, which wakes every hundredth of a second.
  bool waitUntilIdle(std::chrono::milliseconds quiet = std::chrono::milliseconds(100),
                     std::chrono::milliseconds deadline = kDefaultDeadline);
  // How many bytes the program has read so far, from any file (its keys
  // among them); -1 when that cannot be told.
  long bytesRead() const;
  // The exit status, 128 + the signal for a program killed by one; nothing
  // while it runs.
  std::optional<int> exitStatus() const { return status_; }

 private:
  static int onTermProp(VTermProp prop, VTermValue* value, void* self);
  static void onOutput(const char* bytes, size_t length, void* self);
  VTermScreenCell screenCell(int row, int column) const;
  // Reads what is waiting, waiting at most `timeout`; false at the end of output.
  bool pump(std::chrono::milliseconds timeout);
  // Reads everything already waiting, without waiting for more.
  void drain();
  void reap(bool block);

  pid_t pid_ = -1;
  int master_ = -1;
  bool outputEnded_ = false;
  std::string output_;
  std::optional<int> status_;
  int rows_;
  int columns_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  bool altScreenUsed_ = false;
};

// Indexed colour number 0..255, or -1 for a default or RGB colour.
int colourIndex(const VTermColor& colour);

}  // namespace soundmenu::e2e
