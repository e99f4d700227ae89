// Starting one outside program with CreateProcessW and waiting for it,
// never through cmd.exe: the program is found by our own search, its
// arguments are quoted so that the C runtime's parser gives them back
// exactly, its standard output comes back through a pipe and is written
// through the console path, and its standard input is the NUL
// device or the < file. What it writes to its standard error is kept, not
// shown: the last line, told when it fails. It runs in a job object of its own, so that
// stopping it, or the end of this program, ends whatever it started too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/windows/windows_files.h"
#include "screen/screen.h"

namespace soundmenu {

// What the Windows backend does for a program while it runs.
class ProgramWatch {
 public:
  virtual ~ProgramWatch() = default;
  // The console's input handle to wait on meanwhile; null for none.
  virtual void* inputHandle() = 0;
  // inputHandle() is signalled: read what waits there. Returns true when
  // the user asked to stop the playback.
  virtual bool inputReady() = 0;
  // Output was written through the console path: show it now.
  virtual void outputShown() = 0;
  // An event set when the program must be stopped (Ctrl-Break); null for none.
  virtual void* stopEvent() = 0;
  // Milliseconds until tick() is due while the program runs; -1 for never.
  virtual long msUntilTick() { return -1; }
  // Looks at what has no handle to wait on (the joystick, the program's
  // silence); true when the user asked to stop the playback.
  virtual bool tick() { return false; }
  // The program has ended, and its output is shown.
  virtual void programEnded() {}
};

namespace windows {

// One argument as the C runtime's command line parser takes it back:
// as it stands when it holds no blank, tab or quote and is not empty; else
// in quotes, with the backslashes before a quote or the closing quote
// doubled and each quote escaped.
std::wstring quoteArgument(std::wstring_view argument);
// The arguments quoted and joined by blanks.
std::wstring commandLine(const std::vector<std::string>& argv);

// The full path of the program `name`. A name with \, / or a drive is a
// path from `directory`; a bare word is looked for in each entry of PATH
// (split on ';', an empty entry meaning `directory`). Only a .exe or a
// .com file is ever taken: a word without an extension is tried with .exe
// and then .com, never as a batch file.
std::optional<std::wstring> findProgram(std::string_view name, const std::string& directory,
                                        std::wstring_view path);

// findProgram over the PATH of the environment.
bool programInstalled(std::string_view name, const std::string& directory);

struct ProgramResult {
  SpawnOutcome outcome = SpawnOutcome::Ran;
  bool stopped = false;  // the user asked to stop and the program was ended
  bool failed = false;   // it ran and ended with a status other than 0
  std::string lastError;   // its last line on standard error
  std::string howItEnded;  // "exit status 2"
};

// Starts `run` in `files`' directory and waits until it ends, showing what
// it writes to its standard output on `screen`. Throws OperationFailed only when the machine has
// no room for another program.
ProgramResult runProgram(const ProgramRun& run, const WindowsFiles& files, Screen& screen,
                         ProgramWatch& watch);

}  // namespace windows
}  // namespace soundmenu
