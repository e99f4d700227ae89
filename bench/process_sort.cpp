/*
 * Times the two rebuild command lines over one directory, each from just before its run to its
 * return. Both share one interpreter and one set of files, and the second reads the a.fls that the
 * first writes, so their order is fixed.
 */
#include "bench/process_sort.h"

#include <chrono>

#include "platform/terminal/posix_files.h"
#include "platform/terminal/posix_interpreter.h"
#include "screen/screen.h"

namespace soundmenu::bench {

namespace {

// Built-ins only: no program is started, so no terminal is watched.
class NoTerminal : public ProcessWatch {
 public:
  int inputFd() override { return -1; }
  bool inputReady() override { return false; }
  void outputShown() override {}
};

// Keeps fractions of a millisecond: a run of 250 microseconds gives 0.25, not 0.
template <typename Run>
double msOf(Run run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

RebuildCommandTimes timeRebuildCommands(const std::filesystem::path& directory) {
  Screen screen;
  PosixFiles files(directory.string());
  NoTerminal watch;
  PosixInterpreter interpreter(screen, files, watch);
  RebuildCommandTimes times;
  times.dirMs = msOf([&] { interpreter.run("dir /b > a.fls"); });
  times.sortMs = msOf([&] { interpreter.run("sort <a.fls>all.fls"); });
  files.remove("a.fls");
  return times;
}

}  // namespace soundmenu::bench
