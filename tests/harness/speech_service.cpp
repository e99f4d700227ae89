/*
 * Runs a private speech-dispatcher in a process group of its own and learns what it said from the
 * file its output module appends to. The constructor writes the configuration, spawns the service
 * and polls its socket until a connection succeeds. After that, said reads the file afresh on each
 * call, and waitForSaid and sayMarker poll through it. pid_ tells whether there is a group to
 * signal: stop sets it to -1, after which stop and freeze do nothing.
 */
#include "tests/harness/speech_service.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace soundmenu::harness {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kStartDeadline = 20s;
constexpr auto kPollStep = 20ms;

void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A connection that succeeds shows that the service is listening, which the mere presence of the
// socket's file would not.
bool accepts(const std::filesystem::path& socketPath) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte is left out of the copy and the structure was zeroed, so the path stays terminated.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  // The extra entries go in front of the inherited ones: a lookup that takes the first match, as
  // glibc's getenv does, then finds HOME or SPEECHD_ADDRESS as given here.
  std::vector<std::string> env(extraEnv);
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::vector<char*> envp, args;
  // Pointers are taken only once the vector is complete, because adding strings could move those
  // already in it.
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy(argv);
  for (auto& s : argCopy) args.push_back(s.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own, so that its module goes with it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 makes the child leader of a new group whose id is its own pid; stop and freeze rely on
  // this when they signal -pid_.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  // The result is the error number itself, and the program is looked up in PATH.
  const int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) throw std::runtime_error(std::string("cannot start ") + argv[0]);
  return pid;
}

// Returns the raw wait status, not the exit code: exit code 1 gives 256 on Linux, and 0 means a
// normal exit with code 0, which is what sayMarker tests for.
int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

SpeechService::SpeechService(std::chrono::milliseconds speakingTime)
    : socket_(root_ / "run" / "speechd.sock") {
  const auto& root = root_;
  for (const char* dir : {"run", "log", "home", "conf", "conf/modules"})
    std::filesystem::create_directories(root / dir);
  writeText(root / "home" / ".libao", "default_driver=null\n");
  writeText(root / "conf" / "speechd.conf",
            "AudioOutputMethod \"libao\"\n"
            "LogLevel 3\n"
            "LogDir \"" + (root / "log").string() + "\"\n"
            "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
            "DefaultModule recorder\n"
            "DefaultLanguage \"en\"\n");
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", speakingTime.count() / 1000.0);
  // For 250 ms the command begins with "sleep 0.250". The && lets the line be appended only after
  // the sleep has run to its end.
  writeText(root / "conf" / "modules" / "recorder.conf",
            std::string("GenericExecuteSynth \"sleep ") + seconds +
                " && printf '%s\\\\n' \\'$DATA\\' >> " + (root / "said").string() + "\"\n"
                // One utterance is one line of the file: never split at a
                // full stop.
                "GenericDelimiters \"~\"\n"
                "GenericMaxChunkLength 1000\n"
                "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
                "AddVoice \"en\" \"MALE1\" \"recorder\"\n");
  // The service stays in the foreground, so the pid from spawn remains its own and can be waited
  // for. The time-out of 0 keeps it from ending by itself while no client is connected.
  pid_ = spawn({"speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
                (root / "conf").string(), "--communication-method", "unix_socket",
                "--socket-path", socket_.string()},
               {"HOME=" + (root / "home").string()});
  const auto deadline = Clock::now() + kStartDeadline;
  while (!accepts(socket_)) {
    int status = 0;
    // Checked on each round so that an early end is reported at once and not after the full 20 s.
    // The child is reaped by this call, so its id may be reused and must be forgotten.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("speech-dispatcher ended at start; its log is in " +
                               (root / "log").string());
    }
    if (Clock::now() > deadline) throw std::runtime_error("speech-dispatcher did not start");
    std::this_thread::sleep_for(kPollStep);
  }
}

SpeechService::~SpeechService() { stop(); }

void SpeechService::stop() {
  if (pid_ < 0) return;
  ::kill(-pid_, SIGKILL);
  // SIGKILL also ends a group that freeze has stopped, so this wait does not hang on it.
  waitFor(pid_);
  pid_ = -1;
}

void SpeechService::freeze() {
  // The socket stays open, so a client may still connect while its requests go unanswered.
  if (pid_ >= 0) ::kill(-pid_, SIGSTOP);
}

std::vector<std::pair<std::string, std::string>> SpeechService::clientEnvironment() const {
  return {{"SPEECHD_ADDRESS", "unix_socket:" + socket_.string()},
          // Were the service gone, the client library would start another.
          {"SPEECHD_CMD", "/bin/false"}};
}

std::vector<std::string> SpeechService::said() const {
  std::ifstream in(root_ / "said");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool SpeechService::waitForSaid(std::size_t count, std::chrono::milliseconds deadline) const {
  const auto until = Clock::now() + deadline;
  // The count is looked at before the deadline, so a count of 0 succeeds without waiting.
  while (said().size() < count) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

// The text should be one not said before: an equal line already in the file would end the wait at
// once. It is compared with whole lines, so it must also fit on one.
bool SpeechService::sayMarker(std::string_view text) const {
  std::vector<std::string> env;
  for (const auto& [name, value] : clientEnvironment()) env.push_back(name + "=" + value);
  const pid_t pid = spawn({"spd-say", "--priority", "message", std::string(text)}, env);
  if (waitFor(pid) != 0) return false;
  // The 30 s start once the client has exited; its own running time is not part of them.
  const auto until = Clock::now() + 30s;
  for (;;) {
    const std::vector<std::string> now = said();
    if (std::find(now.begin(), now.end(), text) != now.end()) return true;
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(kPollStep);
  }
}

}  // namespace soundmenu::harness
