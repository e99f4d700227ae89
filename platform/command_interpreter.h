// The command interpreter: our own small stand-in for the DOS one, started
// for each command line and ended when it returns. It knows the built-ins
// CLS, DIR, ECHO, REM and SORT, runs batch files line by line, handles the
// redirections < > >> and the NUL device, and starts every other command as
// an outside program, directly with its words as arguments and never
// through a shell. A batch file runs only when the command names it with
// its extension: a bare word is always a program found on PATH, so that a
// "play.bat" in a directory of sounds never stands in for the player.
// Everything it touches goes through an InterpreterHost, so the same
// interpreter runs over real files and processes or over the virtual
// platform's memory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace soundmenu {

/// Where an outside program's standard input comes from or its standard
/// output goes.
struct ProgramStream {
  enum class Kind {
    Console,  ///< input: none (the null device); output: the console path
    Null,     ///< the NUL device
    File,     ///< `name`, as it stands on disk
  };
  Kind kind = Kind::Console;
  std::string name;
  bool operator==(const ProgramStream&) const = default;
};

/// One outside program to start and wait for.
struct ProgramRun {
  std::vector<std::string> argv;  ///< argv[0] is the command as written
  ProgramStream input;
  ProgramStream output;  ///< a File has been created already: append to it
};

enum class SpawnOutcome {
  Ran,              ///< started and ended
  NotFound,         ///< no such program
  CannotStart,      ///< found but it could not be started
  CannotOpenInput,  ///< the input file could not be opened
};

/// How a program's run went. A program that ran and failed is no failure
/// of ours, but the user is told why, since its own words are not shown.
struct SpawnResult {
  SpawnOutcome outcome = SpawnOutcome::Ran;
  /// It ran and ended with a status other than 0, or was ended by a signal
  /// it was not sent on the user's behalf.
  bool failed = false;
  /// The last line it wrote to its standard error (kept, never shown while
  /// it ran); "" when there was none.
  std::string lastError;
  /// Its exit status, or the signal that ended it, for a failure that left
  /// no line.
  std::string howItEnded;
};

/// The result of a program that did not fail.
inline SpawnResult spawnResult(SpawnOutcome outcome) {
  SpawnResult result;
  result.outcome = outcome;
  return result;
}

/// What the interpreter needs from the machine. Names are names in the
/// current directory; a name that would leave it is treated as missing.
class InterpreterHost {
 public:
  virtual ~InterpreterHost() = default;
  /// Names of the current directory's entries, in any order.
  virtual std::vector<std::string> listDirectory() = 0;
  /// The name on disk of an existing entry that is `name` when the case of
  /// A to Z is ignored (an exact match first); nullopt when there is none.
  virtual std::optional<std::string> resolve(std::string_view name) = 0;
  /// The whole content of a file; nullopt when it cannot be read.
  virtual std::optional<std::string> readFile(std::string_view name) = 0;
  /// The file open to be read piece by piece (a read that fails ends it);
  /// nullptr when it cannot be opened. By default it is read whole with
  /// readFile; a host over real files reads it as it goes, so that a huge
  /// batch file costs no more memory than one of its lines.
  virtual std::unique_ptr<ReadStream> openFile(std::string_view name);
  /// Creates the file `name` as it stands on disk (resolved already, or a
  /// new name) afresh, never truncating one in place, or appends to it,
  /// creating it when missing, and writes `bytes`; false when that cannot
  /// be done. Throws
  /// OperationFailed when something other than a regular file (a symbolic
  /// link, a named pipe, a device, a directory) stands at the name: what
  /// someone put there is never written through, and the command line
  /// fails as a whole, naming the file and what it is.
  virtual bool writeFile(std::string_view name, std::string_view bytes,
                         bool append) = 0;
  /// Starts the program and waits until it ends. While it runs, a stop
  /// asked for by the user ends it and makes stopRequested() true. What it
  /// writes to its standard output shows (unless redirected); what it
  /// writes to its standard error is kept, not shown.
  virtual SpawnResult spawn(const ProgramRun& run) = 0;
  /// Text through the console path, line ends included.
  virtual void writeConsole(std::string_view text) = 0;
  /// Why a program failed or could not start, one line for the bottom row,
  /// through the console path; not written again while it stands there.
  virtual void showFailure(std::string_view line) = 0;
  /// Clears the screen in the colour in force.
  virtual void clearScreen() = 0;
  /// True once the user has asked to stop (Ctrl-C) during this run.
  virtual bool stopRequested() = 0;
};

/// The longest line of a batch file that runs. Longer than a command line,
/// since a play list line names a file, and a name may take 255 bytes: this
/// holds a player command of a command line's length and such a name. A
/// longer line is not run, and a message names the file and the line.
inline constexpr std::size_t kMaxBatchLine = 512;

/// Runs `line` as one interpreter run and returns when it has ended.
/// Throws OperationFailed when the line is longer than kMaxCommandLine, or
/// when a redirection would write to something other than a regular file.
/// Nothing a command does inside (a missing program or file, a failing
/// program) is a failure: it leaves a message on the console instead, on
/// the bottom row for a program that failed or could not start.
void interpretCommandLine(InterpreterHost& host, std::string_view line);

}  // namespace soundmenu
