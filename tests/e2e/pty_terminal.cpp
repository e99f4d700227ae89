/*
 * Runs a program on a pseudo-terminal and keeps libvterm's picture of what it writes. The
 * constructor sets up the emulator and then forks; pump reads the program's output and feeds it to
 * both the raw record and the emulator, whose callbacks track the cursor and alternate screen and
 * send answers back. No thread reads in the background: the picture moves on while a wait is
 * pumping, and the waits are built on waitFor. Callers count rows and columns from 1, libvterm
 * from 0.
 */
#include "tests/e2e/pty_terminal.h"

#include "screen/screen.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace soundmenu::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The caller's environment with the options' variables put over it.
std::vector<std::string> childEnvironment(const PtyOptions& options) {
  // The map keeps one value for each name and the last writer wins: the inherited value, then
  // options.term for TERM, then options.environment, which can therefore replace TERM too.
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Split at the first equals sign, as a value may hold more: "A=b=c" gives A the value "b=c".
    // An entry without one is dropped.
    const auto equals = entry.find('=');
    if (equals != std::string::npos)
      variables[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  variables["TERM"] = options.term;
  for (const auto& [name, value] : options.environment) variables[name] = value;
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

// The pointers lead into the strings' own buffers, so `texts` must outlive the result and stay
// unchanged. The null at the end is where execve stops reading.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& t : texts) result.push_back(t.data());
  result.push_back(nullptr);
  return result;
}

// Runs in the child: only async-signal-safe calls from here on.
[[noreturn]] void startChild(const char* directory, char** argv, char** envp) {
  // _exit rather than exit, so that the child neither runs the parent's exit handlers nor flushes
  // its copied stdio buffers.
  if (directory != nullptr && chdir(directory) != 0) _exit(127);
  // execve does not search PATH: argv[0] must be a path, and a relative one is resolved after the
  // chdir above.
  execve(argv[0], argv, envp);
  // Standard error is the new terminal here, so the message turns up in the picture a failing test
  // dumps.
  static const char message[] = "pty_terminal: cannot start the program\r\n";
  (void)!write(STDERR_FILENO, message, sizeof message - 1);
  _exit(127);
}

}  // namespace

PtyTerminal::PtyTerminal(const PtyOptions& options)
    : rows_(options.rows), columns_(options.columns) {
  if (options.argv.empty()) throw std::invalid_argument("pty_terminal: no program");
  // Strings and pointer arrays are built before the fork because allocating memory in the child is
  // not async-signal-safe.
  std::vector<std::string> argv = options.argv;
  std::vector<std::string> envp = childEnvironment(options);
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> envpPointers = pointers(envp);
  const std::string directory = options.workingDirectory.string();

  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &PtyTerminal::onOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  // Static because libvterm keeps the pointer to this table and does not copy it.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = &PtyTerminal::onTermProp;
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without this libvterm has no second buffer and ignores a switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  // The size is given at the fork, so the program finds it right at its first query.
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    // The destructor does not run when the constructor throws, so the emulator is freed here.
    vterm_free(vterm_);
    throw std::runtime_error(std::string("pty_terminal: forkpty: ") + std::strerror(errno));
  }
  if (pid_ == 0)
    startChild(directory.empty() ? nullptr : directory.c_str(), argvPointers.data(),
               envpPointers.data());
}

PtyTerminal::~PtyTerminal() {
  if (running()) {
    // forkpty makes the child a session leader, so its pid is also its process group. The second
    // kill reaches a child that has not got as far as founding that group.
    kill(-pid_, SIGKILL);  // the program and whatever it started
    kill(pid_, SIGKILL);
    // Waiting for the killed child leaves no zombie behind.
    reap(true);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vterm_);
}

int PtyTerminal::onTermProp(VTermProp prop, VTermValue* value, void* self) {
  auto* t = static_cast<PtyTerminal*>(self);
  if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible_ = value->boolean;
  if (prop == VTERM_PROP_ALTSCREEN) {
    t->altScreen_ = value->boolean;
    // Stays set after the program leaves the alternate screen, so a test can still ask at the end
    // whether it was used.
    if (value->boolean) t->altScreenUsed_ = true;
  }
  return 1;
}

// Answers to the program's queries (cursor position, device attributes).
void PtyTerminal::onOutput(const char* bytes, size_t length, void* self) {
  auto* t = static_cast<PtyTerminal*>(self);
  if (!t->outputEnded_) t->send(std::string_view(bytes, length));
}

// A write may take just part of the bytes, so the loop goes on with the remainder; a signal in
// between costs nothing.
void PtyTerminal::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the program has gone; what it did not read is lost
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// libvterm picks the bytes by the modes the program has set: Up is ESC [ A normally and ESC O A in
// application cursor mode.
void PtyTerminal::pressKey(VTermKey key, VTermModifier modifiers) {
  vterm_keyboard_key(vterm_, key, modifiers);  // answered through onOutput
}

// False means the output is over for good. A timeout or an interrupted call gives true, so true
// does not promise that something was read.
bool PtyTerminal::pump(std::chrono::milliseconds timeout) {
  if (outputEnded_) return false;
  pollfd p{master_, POLLIN, 0};
  const int ready = poll(&p, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return true;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    output_.append(buffer, static_cast<size_t>(n));
    // May call onOutput before it returns, which writes the answer to a query straight back to the
    // program.
    vterm_input_write(vterm_, buffer, static_cast<size_t>(n));
    vterm_screen_flush_damage(screen_);
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  // EIO: every holder of the terminal's other side has closed it.
  outputEnded_ = true;
  return false;
}

void PtyTerminal::reap(bool block) {
  if (!running()) return;
  int status = 0;
  pid_t r;
  do {
    // Without blocking, waitpid gives 0 while the child runs, and the status stays unset.
    r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r != pid_) return;
  // A death by signal is told as shells do: SIGKILL, 9, becomes 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The condition is tested before the clock, so one that already holds succeeds even with no time
// left.
bool PtyTerminal::waitFor(const Predicate& done, std::chrono::milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (!done(*this)) {
    if (Clock::now() >= end) return false;
    const bool more = pump(std::chrono::milliseconds(50));
    reap(false);
    // pump reads at most 4096 bytes a turn. Once the program has ended, what is left is drained
    // before the condition is tested again, so it sees the final picture.
    if (!running()) drain();
    if (!more) {
      // Nothing more will come once the program has ended.
      if (!running()) return done(*this);
      // The program can close its terminal and live on. pump then returns at once, and this pause
      // keeps the loop from spinning.
      poll(nullptr, 0, 50);
    }
  }
  return true;
}

// Polls with no wait and stops when nothing is pending, so a surviving process that silently holds
// the terminal open cannot block it.
void PtyTerminal::drain() {
  while (!outputEnded_) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    if (!pump(std::chrono::milliseconds(0))) return;
  }
}

bool PtyTerminal::waitForText(int row, std::string_view text,
                              std::chrono::milliseconds deadline) {
  return waitFor(
      [row, text](const PtyTerminal& t) {
        return t.rowText(row).find(text) != std::string::npos;
      },
      deadline);
}

// `from` is an offset into the whole output: taken before an action, it keeps earlier copies of
// the text from matching.
bool PtyTerminal::waitForOutput(std::string_view text, std::size_t from,
                                std::chrono::milliseconds deadline) {
  return waitFor(
      [text, from](const PtyTerminal& t) {
        return t.output().size() > from && t.output().find(text, from) != std::string::npos;
      },
      deadline);
}

bool PtyTerminal::waitForExit(std::chrono::milliseconds deadline) {
  // Its last output is in the terminal before it ends; waitFor reads it all.
  return waitFor([](const PtyTerminal& t) { return !t.running(); }, deadline);
}

namespace {

// A file that cannot be opened, as when the process is gone, gives an empty string.
std::string procFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number after "name:" on a line of a /proc file; -1 without it.
long procField(pid_t pid, const char* file, const std::string& name) {
  // The newline put in front lets the first line match like the others. For "rchar" in "\nrchar:
  // 512" the match is at 0, and 0 + 2 + 5 = 7 is just past the colon; atol skips the blank and
  // gives 512.
  const std::string text = "\n" + procFile(pid, file);
  const auto at = text.find("\n" + name + ":");
  return at == std::string::npos ? -1 : std::atol(text.c_str() + at + 2 + name.size());
}

// How often the program has gone to sleep; -1 when it cannot be read.
long sleepsSoFar(pid_t pid) { return procField(pid, "status", "voluntary_ctxt_switches"); }

}  // namespace

bool PtyTerminal::asleep() const {
  if (!running()) return false;
  // "pid (name) state ...": the name may hold blanks and parentheses.
  const std::string stat = procFile(pid_, "stat");
  // The last bracket ends the name: in "42 (a) b) S 1" the state stands two characters after it.
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
}

long PtyTerminal::bytesRead() const {
  return running() ? procField(pid_, "io", "rchar") : -1;
}

// One glimpse of sleep is enough here, even a short one between two writes; waitUntilIdle asks for
// a lasting one.
bool PtyTerminal::waitUntilAsleep(std::chrono::milliseconds deadline) {
  return waitFor([](const PtyTerminal& t) { return t.asleep(); }, deadline);
}

bool PtyTerminal::waitUntilIdle(std::chrono::milliseconds quiet,
                                std::chrono::milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (Clock::now() < end) {
    // Each round gets just the time that remains, so repeated wake-ups do not extend the deadline.
    if (!waitUntilAsleep(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now())))
      return false;
    const long before = sleepsSoFar(pid_);
    // The condition is never true, so this spends the quiet time pumping. Merely sleeping would
    // leave output unread, and a program blocked on a full terminal would look idle.
    waitFor([](const PtyTerminal&) { return false; }, quiet);
    // Asleep at both ends and never gone to sleep again: it never woke.
    if (before >= 0 && asleep() && sleepsSoFar(pid_) == before) return true;
  }
  return false;
}

VTermScreenCell PtyTerminal::screenCell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
  return c;
}

std::string PtyTerminal::textAt(int row, int column, int length) const {
  std::string text;
  // A range reaching past the right edge is cut there, so the text may be shorter than asked.
  for (int c = column; c < column + length && c <= columns_; ++c) {
    const VTermScreenCell cell = screenCell(row, c);
    if (cell.chars[0] == 0) {
      // The right half of a wide character has no text of its own.
      if (cell.width != 0 || c == column || screenCell(row, c - 1).width != 2) text += ' ';
      continue;
    }
    // A cell holds a character together with its combining marks; they are appended in order.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      appendUtf8(text, static_cast<char32_t>(cell.chars[i]));
  }
  return text;
}

std::string PtyTerminal::rowText(int row) const { return textAt(row, 1, columns_); }

std::string PtyTerminal::dump() const {
  std::string all;
  for (int r = 1; r <= rows_; ++r) {
    std::string line = rowText(r);
    // On a blank row find_last_not_of gives npos, which plus 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    all += line + '\n';
  }
  return all;
}

// One byte for a cell whatever it holds: a blank when empty, '?' for what is not ASCII.
char PtyTerminal::cell(int row, int column) const {
  const uint32_t ch = screenCell(row, column).chars[0];
  if (ch == 0) return ' ';
  return ch < 0x80 ? static_cast<char>(ch) : '?';
}

VTermColor PtyTerminal::foreground(int row, int column) const {
  return screenCell(row, column).fg;
}

VTermColor PtyTerminal::background(int row, int column) const {
  return screenCell(row, column).bg;
}

CellAttributes PtyTerminal::attributes(int row, int column) const {
  const VTermScreenCellAttrs a = screenCell(row, column).attrs;
  return CellAttributes{a.bold != 0, a.blink != 0, a.reverse != 0};
}

std::pair<int, int> PtyTerminal::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
  return {pos.row + 1, pos.col + 1};
}

void PtyTerminal::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The emulator changes size first: the ioctl below sends the program SIGWINCH, and its redraw
  // must meet a picture of the new size.
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

// The palette index, or -1 both for a default colour and for one given as RGB. The default flags
// are tested first, since a default colour may carry an index as well.
int colourIndex(const VTermColor& colour) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

}  // namespace soundmenu::e2e
