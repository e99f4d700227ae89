// The command interpreter's host on the real machine: files in the
// directory of PosixFiles, outside programs started by runProgram, the
// screen model for its output and the bottom row for a failed program. The stop flag lasts for one run.
#include "platform/terminal/posix_interpreter.h"

#include <poll.h>

#include "platform/command_interpreter.h"
#include "platform/terminal/posix_host_files.h"
#include "platform/terminal/posix_io.h"
#include "platform/terminal/posix_program.h"
#include "screen/notice.h"

namespace soundmenu {

namespace {

// For as long as an outside program may write through the console path.
class ProgramWrites {
 public:
  explicit ProgramWrites(ProcessWatch& watch) : watch_(watch) { watch_.programWrites(true); }
  ~ProgramWrites() { watch_.programWrites(false); }
  ProgramWrites(const ProgramWrites&) = delete;
  ProgramWrites& operator=(const ProgramWrites&) = delete;

 private:
  ProcessWatch& watch_;
};

class PosixHost : public InterpreterHost {
 public:
  PosixHost(Screen& screen, PosixFiles& files, ProcessWatch& watch)
      : screen_(screen), files_(files), watch_(watch) {}

  void beginRun() { stopped_ = false; }

  std::vector<std::string> listDirectory() override {
    return files_.listDirectory();
  }
  std::optional<std::string> resolve(std::string_view name) override {
    return files_.resolve(name);
  }
  std::optional<std::string> readFile(std::string_view name) override {
    return files_.readFile(name);
  }
  std::unique_ptr<ReadStream> openFile(std::string_view name) override {
    return files_.openFile(name);
  }
  bool writeFile(std::string_view name, std::string_view bytes,
                 bool append) override {
    return files_.writeFile(name, bytes, append);
  }

  SpawnResult spawn(const ProgramRun& run) override {
    const ProgramWrites writes(watch_);
    const posix::ProgramResult result =
        posix::runProgram(run, files_.directory(), screen_, watch_);
    if (result.stopped) stopped_ = true;
    if (!result.failed) return spawnResult(result.outcome);
    return {result.outcome, true, result.failed->lastError, result.failed->howItEnded};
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

  // Between two commands the terminal is looked at without waiting, so a
  // stop asked for then counts as well.
  bool stopRequested() override {
    if (!stopped_) stopped_ = inputAsksToStop();
    return stopped_;
  }

 private:
  bool inputAsksToStop() {
    const int fd = watch_.inputFd();
    if (fd < 0) return false;
    pollfd input{fd, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0 &&
           watch_.inputReady();
  }

  Screen& screen_;
  PosixHostFiles files_;
  ProcessWatch& watch_;
  bool stopped_ = false;
};

}  // namespace

struct PosixInterpreter::Impl {
  PosixHost host;
};

PosixInterpreter::PosixInterpreter(Screen& screen, PosixFiles& files, ProcessWatch& watch)
    : impl_(new Impl{PosixHost(screen, files, watch)}) {}

PosixInterpreter::~PosixInterpreter() { delete impl_; }

void PosixInterpreter::run(std::string_view line) {
  impl_->host.beginRun();
  interpretCommandLine(impl_->host, line);
}

}  // namespace soundmenu
