/*
 * Writes the shell script that starts the program, and judges from the process's state and its
 * count of voluntary context switches whether it waits for input. The script ends in `exec`, so
 * the process id it recorded at its start remains that of the program.
 */
#include "tests/screenreaders/program_watch.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "tests/harness/waits.h"

namespace soundmenu::readers {

namespace {

// Longer than the pacing pause, in which the program also sleeps.
constexpr double kProgramQuiet = std::chrono::duration<double>(harness::kIdleQuiet).count();

// Single quotes for sh: the test's paths hold none.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

void writeLauncher(const std::filesystem::path& path, const std::filesystem::path& pidFile,
                   const harness::PtyOptions& program, bool afterEnter) {
  std::string script = "#!/bin/sh\necho $$ > " + quoted(pidFile.string()) + "\n";
  // The id is written before this wait, so a test can find the process before it presses Enter.
  if (afterEnter) script += "read line\n";
  script += "cd " + quoted(program.workingDirectory.string()) + " || exit 127\n";
  for (const auto& [name, value] : program.environment)
    script += "export " + name + "=" + quoted(value) + "\n";
  script += "exec";
  for (const std::string& word : program.argv) script += " " + quoted(word);
  std::ofstream(path) << script << "\n";
  chmod(path.c_str(), 0755);
}

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool ProgramWatch::ended() const { return harness::processState(pid_) == '\0'; }

bool ProgramWatch::idle() {
  const char state = harness::processState(pid_);
  if (state == '\0') return true;  // it has ended
  const bool asleep = state == 'S';
  const long sleeps = harness::procField(pid_, "status", "voluntary_ctxt_switches");
  const double t = secondsNow();
  // A program that woke and slept again between two calls still shows S, but its count has grown,
  // so the quiet time starts anew.
  if (!asleep || sleeps != lastSleeps_) {
    lastSleeps_ = sleeps;
    sameSince_ = t;
    return false;
  }
  return t - sameSince_ >= kProgramQuiet;
}

}  // namespace soundmenu::readers
