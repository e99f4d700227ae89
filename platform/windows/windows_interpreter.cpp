// The interpreter's host on Windows: files through WindowsFiles and
// programs through runProgram; the screen, the bottom row and the stop
// flag as every backend has them (ConsoleHost).
#include "platform/windows/windows_interpreter.h"

#include <windows.h>

#include "platform/command_interpreter.h"
#include "platform/console_host.h"

namespace soundmenu {

namespace {

class WindowsHost : public ConsoleHost {
 public:
  WindowsHost(Screen& screen, WindowsFiles& files, ProgramWatch& watch)
      : ConsoleHost(screen), files_(files), watch_(watch) {}

  std::vector<std::string> listDirectory() override { return files_.listDirectory(); }
  std::optional<std::string> resolve(std::string_view name) override {
    return files_.resolve(name);
  }
  std::optional<std::string> readFile(std::string_view name) override {
    return files_.readFile(name);
  }
  bool writeFile(std::string_view name, std::string_view bytes, bool append) override {
    return files_.writeFile(name, bytes, append);
  }
  // A stop is passed on through programStopped() whether or not the run also failed. Only a failed
  // run carries its last error and the way it ended into the result.
  SpawnResult spawn(const ProgramRun& run) override {
    const windows::ProgramResult result = windows::runProgram(run, files_, screen(), watch_);
    if (result.stopped) programStopped();
    if (!result.failed) return spawnResult(result.outcome);
    return {result.outcome, true, result.lastError, result.howItEnded};
  }

 private:
  void outputShown() override { watch_.outputShown(); }

  // Polls two sources without blocking, since both waits have a timeout of zero. The stop event is
  // manual-reset, so it is cleared here; otherwise one Ctrl-C would answer yes at each later look.
  // A signalled input handle may mean any record, so inputReady() takes the records and tells
  // whether one of them asks to stop.
  bool inputAsksToStop() override {
    if (watch_.stopEvent() != nullptr && WaitForSingleObject(watch_.stopEvent(), 0) == WAIT_OBJECT_0) {
      ResetEvent(watch_.stopEvent());
      return true;
    }
    const HANDLE input = watch_.inputHandle();
    return input != nullptr && WaitForSingleObject(input, 0) == WAIT_OBJECT_0 &&
           watch_.inputReady();
  }

  // Both are borrowed, so they have to outlive the interpreter.
  WindowsFiles& files_;
  ProgramWatch& watch_;
};

}  // namespace

struct WindowsInterpreter::Impl {
  WindowsHost host;
};

WindowsInterpreter::WindowsInterpreter(Screen& screen, WindowsFiles& files, ProgramWatch& watch)
    : impl_(new Impl{WindowsHost(screen, files, watch)}) {}

// Impl is complete only in this file, so the delete has to stand here and not in the header.
WindowsInterpreter::~WindowsInterpreter() { delete impl_; }

void WindowsInterpreter::run(std::string_view line) {
  impl_->host.beginRun();
  interpretCommandLine(impl_->host, line);
}

}  // namespace soundmenu
