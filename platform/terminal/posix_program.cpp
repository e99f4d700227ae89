// A program is started with posix_spawn from the path we found ourselves,
// never through a shell: its arguments reach it exactly as given. Its
// standard input is the null device or the < file; its standard output is
// a pipe we read and show, the null device or the > file; its standard
// error is a pipe of its own, which we read and keep. Every other
// descriptor is closed in the child.
#include "platform/terminal/posix_program.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/posix_io.h"
#include "platform/terminal/posix_program_watch.h"
#include "text/ascii.h"

extern char** environ;

namespace soundmenu::posix {

namespace {

constexpr std::string_view kDefaultPath = "/usr/local/bin:/usr/bin:/bin";

bool isExecutableFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The child changes to the directory before it starts the program.
std::string absolute(std::string path) {
  if (path.starts_with('/')) return path;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  return pathIn(cwd, path);
}

std::optional<std::string> searchPath(std::string_view name,
                                      const std::string& directory) {
  const char* env = std::getenv("PATH");
  std::string_view path = env != nullptr ? env : kDefaultPath;
  for (;;) {
    const std::size_t colon = path.find(':');
    const std::string_view entry = path.substr(0, colon);
    const std::string candidate =
        pathIn(entry.empty() ? directory : std::string(entry), name);
    if (isExecutableFile(candidate)) return absolute(candidate);
    if (colon == std::string_view::npos) return std::nullopt;
    path.remove_prefix(colon + 1);
  }
}

[[noreturn]] void cannotRun(std::string_view what, int error) {
  throw OperationFailed("cannot run the command interpreter: " +
                        std::string(what) + ": " + std::strerror(error));
}

// The child's input, its output when it is no pipe, and the pipes of its
// output (when shown) and of its errors.
struct ChildStreams {
  Fd input, output, outputRead, outputWrite, errorRead, errorWrite;
};

void makePipe(Fd& read, Fd& write) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) cannotRun("pipe", errno);
  read = Fd(ends[0]);
  write = Fd(ends[1]);
  // Only our end waits for nothing; the program writes as to any pipe.
  ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
}

Fd openNull(int flags) {
  const int fd = openFile("/dev/null", flags);
  if (fd < 0) cannotRun("/dev/null", -fd);
  return Fd(fd);
}

// False when the < file cannot be opened.
bool openInput(const ProgramStream& input, const std::string& directory,
               ChildStreams& s) {
  if (input.kind != ProgramStream::Kind::File) {
    s.input = openNull(O_RDONLY);
    return true;
  }
  const int fd = openForReading(pathIn(directory, input.name));
  s.input = Fd(fd);
  return fd >= 0;
}

// False when the > file cannot be opened.
bool openOutput(const ProgramStream& output, const std::string& directory,
                ChildStreams& s) {
  makePipe(s.errorRead, s.errorWrite);
  switch (output.kind) {
    case ProgramStream::Kind::Console:
      makePipe(s.outputRead, s.outputWrite);
      return true;
    case ProgramStream::Kind::Null:
      s.output = openNull(O_WRONLY);
      return true;
    case ProgramStream::Kind::File:
      s.output = std::move(openForWriting(pathIn(directory, output.name), true).fd);
      return s.output.valid();
  }
  return false;
}

class SpawnSettings {
 public:
  SpawnSettings(const ChildStreams& s, const std::string& directory) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_adddup2(&actions_, s.input.get(), 0);
    const int output = s.output.valid() ? s.output.get() : s.outputWrite.get();
    posix_spawn_file_actions_adddup2(&actions_, output, 1);
    posix_spawn_file_actions_adddup2(&actions_, s.errorWrite.get(), 2);
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    if (directory != ".") posix_spawn_file_actions_addchdir_np(&actions_, directory.c_str());
    posix_spawnattr_init(&attr_);
    // Its own process group, so that ending it ends what it started too;
    // no signal blocked or ignored, whatever the terminal backend does.
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                         POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr_, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  int spawn(pid_t& pid, const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return posix_spawn(&pid, path.c_str(), &actions_, &attr_, argv.data(), environ);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

}  // namespace

std::optional<std::string> findProgram(std::string_view name,
                                       const std::string& directory) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    const std::string path = name.starts_with('/') ? std::string(name) : pathIn(directory, name);
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    return absolute(path);
  }
  if (std::optional<std::string> found = searchPath(name, directory)) return found;
  const std::string lower = lowerAscii(name);
  if (lower != name) return searchPath(lower, directory);
  return std::nullopt;
}

ProgramResult runProgram(const ProgramRun& run, const std::string& directory,
                         Screen& screen, ProcessWatch& watch) {
  const std::optional<std::string> path = findProgram(run.argv.front(), directory);
  if (!path) return {SpawnOutcome::NotFound, false, std::nullopt};
  ChildStreams streams;
  if (!openInput(run.input, directory, streams)) return {SpawnOutcome::CannotOpenInput, false, std::nullopt};
  if (!openOutput(run.output, directory, streams)) return {SpawnOutcome::CannotStart, false, std::nullopt};
  pid_t pid = 0;
  const int error = SpawnSettings(streams, directory).spawn(pid, *path, run.argv);
  // Only the child holds the write ends now, so its end closes the pipes.
  streams.output.reset();
  streams.outputWrite.reset();
  streams.errorWrite.reset();
  streams.input.reset();
  if (error == EAGAIN || error == ENOMEM) cannotRun(run.argv.front(), error);
  if (error != 0) return {SpawnOutcome::CannotStart, false, std::nullopt};
  const ProgramEnd end =
      watchProgram(pid, streams.outputRead, streams.errorRead, screen, watch);
  return {SpawnOutcome::Ran, end.stopped, failure(end)};
}

std::optional<FailedEnd> failure(const ProgramEnd& end) {
  if (end.stopped) return std::nullopt;  // the user's wish, not a failure
  if (end.endedForTheTerminal) return FailedEnd{"", "wanted the terminal and was ended"};
  const int status = end.waitStatus;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  const std::string how = WIFSIGNALED(status)
                              ? "ended by signal " + std::to_string(WTERMSIG(status))
                              : "exit status " + std::to_string(WEXITSTATUS(status));
  return FailedEnd{end.lastError, how};
}

}  // namespace soundmenu::posix
