/*
 * Runs a program on a pseudo-terminal and keeps its screen in a libvterm emulator. Output travels
 * from master_ through pumpOnce, which notes each chunk's time and size, into the emulator, where
 * rowText and cursor read it. Keys go the other way: libvterm encodes them and hands the bytes to
 * onOutput, which sends them to the program. The screen changes only while one of the reading
 * methods runs, so callers must pump before they look. ended_ marks the end of output and reaped_
 * that the exit status was collected.
 */
#include "bench/process_pty.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

extern char** environ;

namespace soundmenu::bench {

namespace {

// The emulator and the window size given to the program both use these, so the two agree on where
// lines wrap.
constexpr int kRows = 25;
constexpr int kColumns = 80;

std::vector<std::string> mergedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const auto equals = entry.find('=');
    // Splits at the first '=', so a value may contain more of them. Entries of `extra` are stored
    // later and replace inherited ones of the same name.
    if (equals != std::string::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  for (const auto& [name, value] : extra) variables[name] = value;
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

// The pointers lead into `texts`, which must outlive them unchanged. execve finds the end of the
// list by the null.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& t : texts) result.push_back(t.data());
  result.push_back(nullptr);
  return result;
}

int msUntil(Clock::time_point deadline) {
  // Rounded up, so 0.4 ms left waits 1 ms instead of polling in a busy loop with a timeout of 0. A
  // passed deadline gives 0, since a negative timeout would make poll wait without end.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

}  // namespace

ProcessPty::ProcessPty(const std::vector<std::string>& argv,
                       const std::filesystem::path& directory,
                       const std::vector<std::pair<std::string, std::string>>& environment) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = mergedEnvironment(environment);
  std::vector<char*> argp = pointers(args);
  std::vector<char*> envp = pointers(env);
  const std::string dir = directory.string();

  vterm_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(vterm_, 1);
  // The emulator keeps `this` for its callbacks, so the object must stay at its address.
  vterm_output_set_callback(vterm_, &ProcessPty::onOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &ProcessPty::onTermProp;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    // The destructor does not run when the constructor throws.
    vterm_free(vterm_);
    throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  }
  if (pid_ == 0) {
    // Changing directory first means a relative argv[0] is resolved in `directory`; execve does
    // not search PATH. It returns only on failure, and _exit then leaves without running the
    // parent's exit handlers in the child.
    if (chdir(dir.c_str()) == 0) execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
}

ProcessPty::~ProcessPty() {
  // Until it is reaped, even a finished child keeps its pid, so the signal cannot hit another
  // process. After that the pid may be reused, hence the flag.
  if (!reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  vterm_free(vterm_);
}

int ProcessPty::onTermProp(VTermProp prop, VTermValue* value, void* self) {
  if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<ProcessPty*>(self)->cursorVisible_ = value->boolean;
  return 1;
}

// Key sequences, and answers to the program's queries.
void ProcessPty::onOutput(const char* bytes, size_t length, void* self) {
  static_cast<ProcessPty*>(self)->send(bytes, length);
}

void ProcessPty::send(const char* bytes, size_t length) {
  // Taken before the write, so the time to write counts as part of a response. Answers to the
  // program's queries come through here too and also move it.
  lastSent_ = Clock::now();
  while (length > 0) {
    const ssize_t n = write(master_, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void ProcessPty::pressKey(VTermKey key) { vterm_keyboard_key(vterm_, key, VTERM_MOD_NONE); }

void ProcessPty::typeCharacter(char32_t ch) { vterm_keyboard_unichar(vterm_, ch, VTERM_MOD_NONE); }

bool ProcessPty::pumpOnce(Clock::time_point deadline) {
  if (ended_) return false;
  pollfd p{master_, POLLIN, 0};
  // A timeout or an interrupted poll returns true, as the program may still write; the callers
  // check the clock themselves.
  if (poll(&p, 1, msUntil(deadline)) <= 0) return true;
  char buffer[16384];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    chunks_.push_back({Clock::now(), static_cast<std::size_t>(n)});
    vterm_input_write(vterm_, buffer, static_cast<size_t>(n));
    vterm_screen_flush_damage(screen_);
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  ended_ = true;  // EIO: the program's side is closed
  return false;
}

bool ProcessPty::readUntil(const Predicate& done, Clock::time_point deadline) {
  while (!done(*this)) {
    // The condition is tested once more on giving up, so the result reflects the screen as it
    // stands then.
    if (Clock::now() >= deadline || !pumpOnce(deadline)) return done(*this);
  }
  return true;
}

void ProcessPty::readFor(Clock::time_point until) {
  while (Clock::now() < until && pumpOnce(until)) {
  }
}

int ProcessPty::waitForExit(Clock::time_point deadline) {
  // Reading on while waiting keeps the program from blocking on a full terminal buffer before it
  // can exit.
  readFor(deadline);  // returns early at the end of output
  if (!ended_) kill(pid_, SIGKILL);
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_) return -1;
  reaped_ = true;
  // Death by signal is reported the way shells do it: SIGKILL, number 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ProcessPty::rowText(int row) const {
  std::string text;
  for (int c = 0; c < kColumns; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c}, &cell);
    // Each cell yields exactly one character, so a column's index in the text is its column on
    // screen less one. Empty cells become blanks and anything beyond ASCII '?'.
    const uint32_t ch = cell.chars[0];
    text += ch == 0 ? ' ' : ch < 0x80 ? static_cast<char>(ch) : '?';
  }
  return text;
}

std::pair<int, int> ProcessPty::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  // libvterm counts from 0; rows and columns here count from 1, as in rowText.
  return {pos.row + 1, pos.col + 1};
}

}  // namespace soundmenu::bench
