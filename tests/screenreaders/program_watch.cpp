#include "tests/screenreaders/program_watch.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace soundmenu::readers {

namespace {

// Longer than the pacing pause, in which the program also sleeps.
constexpr double kProgramQuiet = 0.5;

// Single quotes for sh: the test's paths hold none.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

void writeLauncher(const std::filesystem::path& path, const std::filesystem::path& pidFile,
                   const harness::PtyOptions& program, bool afterEnter) {
  std::string script = "#!/bin/sh\necho $$ > " + quoted(pidFile.string()) + "\n";
  if (afterEnter) script += "read line\n";
  script += "cd " + quoted(program.workingDirectory.string()) + " || exit 127\n";
  for (const auto& [name, value] : program.environment)
    script += "export " + name + "=" + quoted(value) + "\n";
  script += "exec";
  for (const std::string& word : program.argv) script += " " + quoted(word);
  std::ofstream(path) << script << "\n";
  chmod(path.c_str(), 0755);
}

std::string procFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool ProgramWatch::ended() const { return procFile(pid_, "stat").empty(); }

bool ProgramWatch::idle() {
  const std::string stat = procFile(pid_, "stat");
  if (stat.empty()) return true;  // it has ended
  const auto close = stat.rfind(')');
  const bool asleep = close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
  const std::string status = "\n" + procFile(pid_, "status");
  const auto at = status.find("\nvoluntary_ctxt_switches:");
  const long sleeps = at == std::string::npos ? -1 : std::atol(status.c_str() + at + 25);
  const double t = secondsNow();
  if (!asleep || sleeps != lastSleeps_) {
    lastSleeps_ = sleeps;
    sameSince_ = t;
    return false;
  }
  return t - sameSince_ >= kProgramQuiet;
}

}  // namespace soundmenu::readers
