// The command interpreter on Windows: our own small interpreter (built-ins,
// batch files, redirection) over the files of the directory, whose outside
// programs are started with CreateProcessW, never through cmd.exe.
#pragma once

#include <string_view>

#include "platform/windows/windows_files.h"
#include "platform/windows/windows_program.h"
#include "screen/screen.h"

namespace soundmenu {

class WindowsInterpreter {
 public:
  WindowsInterpreter(Screen& screen, WindowsFiles& files, ProgramWatch& watch);
  ~WindowsInterpreter();
  WindowsInterpreter(const WindowsInterpreter&) = delete;
  WindowsInterpreter& operator=(const WindowsInterpreter&) = delete;

  // Runs one command line and waits until it ends; throws OperationFailed
  // when it cannot run or is longer than kMaxCommandLine.
  void run(std::string_view line);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace soundmenu
