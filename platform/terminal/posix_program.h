// Starting one outside program and waiting for it: the PATH search, the
// child's streams and process group, and the watch over its output, the
// terminal's input and its end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/command_interpreter.h"
#include "platform/terminal/posix_interpreter.h"

namespace soundmenu::posix {

// The absolute path of the program `name`: a name holding "/" is taken as
// a path from `directory`; any other is looked up in PATH (an empty entry
// meaning `directory`), and when not found there, once more lower-cased.
std::optional<std::string> findProgram(std::string_view name,
                                       const std::string& directory);

// How a program that ran failed: its last line on standard error, and how
// it ended.
struct FailedEnd {
  std::string lastError;
  std::string howItEnded;
};

struct ProgramResult {
  SpawnOutcome outcome = SpawnOutcome::Ran;
  bool stopped = false;  // the user asked to stop and the program was ended
  std::optional<FailedEnd> failed;
};

// How the watch saw a program end.
struct ProgramEnd {
  bool stopped = false;              // ended because the user asked
  bool endedForTheTerminal = false;  // ended because it wanted the terminal
  int waitStatus = 0;
  std::string lastError;             // its last line on standard error
};

// A failure to tell the user about, or nullopt for a good end or one the
// user asked for.
std::optional<FailedEnd> failure(const ProgramEnd& end);

// Starts `run` in `directory` and waits until it ends, showing what it
// writes to its standard output (unless redirected) on `screen` and keeping
// the last line of what it writes to its standard error.
// When the watch says the user asked to stop, the program's process group
// is ended: SIGTERM, then SIGKILL a second later. Throws OperationFailed
// only when the machine has no room for another program.
ProgramResult runProgram(const ProgramRun& run, const std::string& directory,
                         Screen& screen, ProcessWatch& watch);

}  // namespace soundmenu::posix
