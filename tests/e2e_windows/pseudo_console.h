// A console program started in a pseudo console of its own, driven as a
// user at a Windows console would: key records go into its input buffer,
// and the cells, attributes and cursor of its active screen buffer come
// back as a picture.
//
// The program is started through a stand-in command prompt, as a user
// starts it. The harness attaches to the pseudo console for its whole life
// (a process has one console at most, so one ConsoleProgram at a time), reads
// the pseudo console's output pipe only to keep it from filling, and
// judges by the screen buffer alone.
//
//   ConsoleOptions options;
//   options.program = L"soundmenu.exe";
//   ConsoleProgram p(options);
//   ASSERT_TRUE(p.waitFor([](const Picture& s) { return s.text(1, 10, 9) == "File List"; }));
//   p.press(keys::kDown);
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/windows/windows_text.h"
#include "tests/e2e_windows/console_keys.h"
#include "tests/harness/waits.h"

namespace soundmenu::e2e_windows {

using Clock = std::chrono::steady_clock;

// Long enough for wine on a busy two-core machine.
inline constexpr std::chrono::milliseconds kDefaultDeadline{30000};
// A picture still for this long, with the program reading, is settled: a
// key still waiting in the program would have been acted on and shown.
inline constexpr std::chrono::milliseconds kSettledQuiet = harness::kKeyActedOn;

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  wchar_t character = L' ';
  WORD attribute = 0;
  bool operator==(const Cell&) const = default;
};

// One reading of the active screen buffer; rows and columns from 1.
class Picture {
 public:
  Picture() = default;
  Picture(std::vector<Cell> cells, int cursorRow, int cursorColumn, bool cursorVisible);

  // `length` cells from `column` of `row` as UTF-8 (cut at the row's end).
  std::string text(int row, int column, int length) const;
  std::string rowText(int row) const { return text(row, 1, kColumns); }
  WORD attribute(int row, int column) const;
  std::pair<int, int> cursor() const { return {cursorRow_, cursorColumn_}; }
  bool cursorVisible() const { return cursorVisible_; }
  bool contains(std::string_view text) const;
  // Every row, the cursor and the attributes of row 1 and 2, for failures.
  std::string dump() const;

  bool operator==(const Picture&) const = default;

 private:
  const Cell& at(int row, int column) const;

  std::vector<Cell> cells_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool cursorVisible_ = false;
};

struct ConsoleOptions {
  // The stand-in command prompt (prompt.cpp) that starts the program with
  // the console as its standard handles, after giving the screen
  // `attribute`.
  std::filesystem::path prompt;
  WORD attribute = 0x07;
  std::filesystem::path program;
  std::vector<std::wstring> arguments;
  std::filesystem::path workingDirectory;  // empty: the harness's own
  // Added to the harness's environment, replacing a variable of that name.
  std::vector<std::pair<std::wstring, std::wstring>> environment;
};

class ConsoleProgram {
 public:
  using Predicate = std::function<bool(const Picture&)>;

  // Starts the program and attaches to its console; throws
  // std::runtime_error when either fails.
  explicit ConsoleProgram(const ConsoleOptions& options);
  // Ends the program if it still runs, detaches, closes the console.
  ~ConsoleProgram();
  ConsoleProgram(const ConsoleProgram&) = delete;
  ConsoleProgram& operator=(const ConsoleProgram&) = delete;

  // A key pressed and released, as two key records.
  void press(const Key& key);
  // Ctrl-Break for the program (not the prompt), delivered as the console
  // delivers it: the system's own control routine run on a new thread of
  // the program's. (Wine's GenerateConsoleCtrlEvent fails from a process
  // attached to a pseudo console.) Throws std::runtime_error when the
  // program is not found or the thread cannot be started.
  void pressCtrlBreak();
  // Each character as a key of its own.
  void type(std::string_view text);

  // The active screen buffer now; the last one read once the program ended.
  Picture picture();
  // Reads the picture until `done` holds; false when the deadline passes.
  bool waitFor(const Predicate& done, Clock::duration deadline = kDefaultDeadline);
  // The program reads its input: a focus record (which programs read and
  // ignore) sent now is gone. A key wait that empties the input buffer
  // first takes it too, so keys sent afterwards reach the wait.
  bool waitUntilReading(Clock::duration deadline = kDefaultDeadline);
  // Every record sent so far is taken, then the program reads its input
  // again (which it does only with its frame all out), and the picture
  // stays the same through `quiet` and one more read: the keys sent are
  // acted on and their frames drawn.
  bool waitUntilSettled(Clock::duration quiet = kSettledQuiet,
                        Clock::duration deadline = kDefaultDeadline);
  // Waits for the program (and the prompt, which ends with its code) to end.
  bool waitForExit(Clock::duration deadline = kDefaultDeadline);
  bool running();
  std::optional<DWORD> exitCode();

  // The console's input mode now (GetConsoleMode on CONIN$).
  DWORD inputMode();

  // What the pseudo console sent to its output pipe so far (VT text).
  std::string output() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The quoted command line of `program` and `arguments`, as the C runtime
// of the program started parses it back.
std::wstring commandLine(const std::filesystem::path& program,
                         const std::vector<std::wstring>& arguments);

// UTF-8 to the API's UTF-16 and back, as the program converts them.
using windows::narrow;
using windows::widen;

}  // namespace soundmenu::e2e_windows
