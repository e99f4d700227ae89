// The interpreter's host on Windows: files through WindowsFiles, programs
// through runProgram, the screen model for its output. The stop flag lasts
// for one run.
#include "platform/windows/windows_interpreter.h"

#include <windows.h>

#include "platform/command_interpreter.h"
#include "screen/notice.h"

namespace soundmenu {

namespace {

class WindowsHost : public InterpreterHost {
 public:
  WindowsHost(Screen& screen, WindowsFiles& files, ProgramWatch& watch)
      : screen_(screen), files_(files), watch_(watch) {}

  void beginRun() { stopped_ = false; }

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
  SpawnResult spawn(const ProgramRun& run) override {
    const windows::ProgramResult result = windows::runProgram(run, files_, screen_, watch_);
    if (result.stopped) stopped_ = true;
    if (!result.failed) return spawnResult(result.outcome);
    return {result.outcome, true, result.lastError, result.howItEnded};
  }
  void writeConsole(std::string_view text) override {
    screen_.writeConsole(text);
    watch_.outputShown();
  }
  void showFailure(std::string_view line) override {
    showOnBottomRow(screen_, line);
    watch_.outputShown();
  }
  void clearScreen() override {
    screen_.clear();
    watch_.outputShown();
  }
  // Between two commands the console is looked at without waiting, so a
  // stop asked for then counts as well.
  bool stopRequested() override {
    if (!stopped_) stopped_ = inputAsksToStop();
    return stopped_;
  }

 private:
  bool inputAsksToStop() {
    if (watch_.stopEvent() != nullptr && WaitForSingleObject(watch_.stopEvent(), 0) == WAIT_OBJECT_0) {
      ResetEvent(watch_.stopEvent());
      return true;
    }
    const HANDLE input = watch_.inputHandle();
    return input != nullptr && WaitForSingleObject(input, 0) == WAIT_OBJECT_0 &&
           watch_.inputReady();
  }

  Screen& screen_;
  WindowsFiles& files_;
  ProgramWatch& watch_;
  bool stopped_ = false;
};

}  // namespace

struct WindowsInterpreter::Impl {
  WindowsHost host;
};

WindowsInterpreter::WindowsInterpreter(Screen& screen, WindowsFiles& files, ProgramWatch& watch)
    : impl_(new Impl{WindowsHost(screen, files, watch)}) {}

WindowsInterpreter::~WindowsInterpreter() { delete impl_; }

void WindowsInterpreter::run(std::string_view line) {
  impl_->host.beginRun();
  interpretCommandLine(impl_->host, line);
}

}  // namespace soundmenu
