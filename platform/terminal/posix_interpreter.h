// The command interpreter on the real machine: our own small interpreter
// (built-ins, batch files, redirection) whose outside programs are started
// directly with posix_spawn, never through a shell. Their standard output
// comes back through a pipe and is written through the console path; their
// standard error through one of its own, kept and not shown, so that a
// player's chatter never covers the menu; when a program fails, its last
// line there is shown on the bottom row. Their standard input is the null
// device.
#pragma once

#include <string_view>
#include <sys/types.h>

#include "platform/terminal/posix_files.h"
#include "screen/screen.h"

namespace soundmenu {

// What the terminal backend does for the interpreter while a program runs.
class ProcessWatch {
 public:
  virtual ~ProcessWatch() = default;
  // The terminal's input descriptor to watch meanwhile, -1 for none.
  virtual int inputFd() = 0;
  // The joystick's descriptor to watch meanwhile, -1 for none.
  virtual int joystickFd() { return -1; }
  // Milliseconds until inputReady() is due even without input (a lone Esc
  // is told from the start of a longer key by time); -1 when none is.
  virtual long msUntilInputDue() { return -1; }
  // inputFd() or joystickFd() is readable, or msUntilInputDue() has passed:
  // read them. Returns true when the user asked to stop the playback
  // (Ctrl-C, Esc, a joystick button).
  virtual bool inputReady() = 0;
  // Output was written through the console path: show it now.
  virtual void outputShown() = 0;
  // An outside program's own output comes through the console path from
  // now on (true), or no more (false): from before it starts until it has
  // been reaped.
  virtual void programWrites(bool /*yes*/) {}
  // The program has run for a while and shown nothing: say how to stop it.
  virtual void programQuiet() {}
  // The program has ended.
  virtual void programEnded() {}
  // A descriptor that becomes readable when the terminal needs attention
  // while a program runs (a resize), -1 for none; wakeReady() answers it.
  virtual int wakeFd() { return -1; }
  virtual void wakeReady() {}
};

class PosixInterpreter {
 public:
  PosixInterpreter(Screen& screen, PosixFiles& files, ProcessWatch& watch);
  ~PosixInterpreter();
  PosixInterpreter(const PosixInterpreter&) = delete;
  PosixInterpreter& operator=(const PosixInterpreter&) = delete;

  // Runs one command line and waits until it ends; throws OperationFailed
  // when it cannot run or is longer than kMaxCommandLine.
  void run(std::string_view line);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace soundmenu
