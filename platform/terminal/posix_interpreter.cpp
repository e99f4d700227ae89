// The command interpreter's host on the real machine: files in the
// directory of PosixFiles and outside programs started by runProgram; the
// screen, the bottom row and the stop flag as every backend has them
// (ConsoleHost).
#include "platform/terminal/posix_interpreter.h"

#include <poll.h>

#include "platform/command_interpreter.h"
#include "platform/console_host.h"
#include "platform/terminal/posix_host_files.h"
#include "platform/terminal/posix_io.h"
#include "platform/terminal/posix_program.h"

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

class PosixHost : public ConsoleHost {
 public:
  PosixHost(Screen& screen, PosixFiles& files, ProcessWatch& watch)
      : ConsoleHost(screen), files_(files), watch_(watch) {}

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
        posix::runProgram(run, files_.directory(), screen(), watch_);
    if (result.stopped) programStopped();
    if (!result.failed) return spawnResult(result.outcome);
    return {result.outcome, true, result.failed->lastError, result.failed->howItEnded};
  }

 private:
  void outputShown() override { watch_.outputShown(); }

  bool inputAsksToStop() override {
    const int fd = watch_.inputFd();
    if (fd < 0) return false;
    pollfd input{fd, POLLIN, 0};
    return ::poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0 &&
           watch_.inputReady();
  }

  PosixHostFiles files_;
  ProcessWatch& watch_;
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
