// A program in a pseudo-terminal, with every byte it writes timed.
//
// Output is kept as a log of chunks, each with the moment read() returned
// it, so that a benchmark can tell how many bytes a key cost and when the
// last of them arrived. The same bytes go through libvterm, which keeps the
// picture (cells, cursor and its visibility) that the chunks left; rows and
// columns count from 1. Output is read only while a read call pumps it.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace soundmenu::bench {

using Clock = std::chrono::steady_clock;

struct OutputChunk {
  Clock::time_point at;
  std::size_t bytes;
};

class ProcessPty {
 public:
  using Predicate = std::function<bool(const ProcessPty&)>;

  // Starts `argv` in `directory` on an 80x25 terminal with `environment`
  // put over the caller's; `started()` is the moment just before the fork.
  ProcessPty(const std::vector<std::string>& argv, const std::filesystem::path& directory,
             const std::vector<std::pair<std::string, std::string>>& environment);
  ~ProcessPty();  // kills the program if it still runs
  ProcessPty(const ProcessPty&) = delete;
  ProcessPty& operator=(const ProcessPty&) = delete;

  pid_t pid() const { return pid_; }
  Clock::time_point started() const { return started_; }

  // Sends what a terminal sends for `key` in the modes the program has set.
  void pressKey(VTermKey key);
  // Sends what a terminal sends for typing `ch`.
  void typeCharacter(char32_t ch);
  // Time of the last write to the program (pressKey, or an answer to it).
  Clock::time_point lastSent() const { return lastSent_; }

  // Reads until `done` holds after a chunk; false at `deadline` or at the
  // end of the output.
  bool readUntil(const Predicate& done, Clock::time_point deadline);
  // Reads whatever arrives until `until`.
  void readFor(Clock::time_point until);
  // Waits for the program to end and returns its exit status (128 + signal).
  int waitForExit(Clock::time_point deadline);

  // Every chunk read so far, oldest first.
  const std::vector<OutputChunk>& chunks() const { return chunks_; }

  std::string rowText(int row) const;  // as ASCII, '?' for anything else
  std::pair<int, int> cursor() const;  // (row, column)
  bool cursorVisible() const { return cursorVisible_; }

 private:
  static int onTermProp(VTermProp prop, VTermValue* value, void* self);
  static void onOutput(const char* bytes, size_t length, void* self);
  void send(const char* bytes, size_t length);
  // One read, waiting until `deadline` at most; false at the end of output.
  bool pumpOnce(Clock::time_point deadline);

  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  bool reaped_ = false;
  Clock::time_point started_;
  Clock::time_point lastSent_;
  std::vector<OutputChunk> chunks_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
};

}  // namespace soundmenu::bench
