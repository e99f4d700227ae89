#include "platform/terminal/terminal_platform.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/rounding.h"
#include "platform/terminal/locale_encoding.h"
#include "platform/terminal/posix_io.h"
#include "platform/terminal/posix_program.h"
#include "text/width.h"

namespace soundmenu {

namespace {

constexpr char kCtrlC = 3;
constexpr std::string_view kEscKey = "\x1b";
constexpr char kBell = 7;
// Bytes one pass takes from the terminal at most; the rest waits there.
constexpr std::size_t kTerminalBytesPerPass = 16 * 1024;
constexpr std::size_t kTerminalChunk = 512;

TerminalChannel openTerminal() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
    return {STDIN_FILENO, STDOUT_FILENO, false};
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    throw NoTerminal(
        "needs a terminal: standard input and output are not one, and "
        "/dev/tty cannot be opened");
  return {fd, fd, true};
}

std::string joystickPath() {
  const char* path = std::getenv("SOUNDMENU_JOYSTICK");
  return path != nullptr ? path : "/dev/input/js0";
}

timespec now(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return ts;
}

double monotonicSeconds() {
  const timespec ts = now(CLOCK_MONOTONIC);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

long monotonicMs() {
  const timespec ts = now(CLOCK_MONOTONIC);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// A report may name files of the directory: it is shown as text, never as
// control sequences.
std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 32 || u == 127) ? '?' : c;
  }
  return out;
}

// The lines of a failure report, each without its "\n".
std::vector<std::string> reportLines(std::string_view report) {
  std::vector<std::string> lines;
  while (!report.empty()) {
    const std::size_t end = std::min(report.find('\n'), report.size());
    lines.emplace_back(report.substr(0, end));
    report.remove_prefix(std::min(end + 1, report.size()));
  }
  return lines;
}

// A pipe whose reader has gone fails the write instead of ending the
// program before it has given the terminal back.
void writeIgnoringBrokenPipe(int fd, const std::string& bytes) {
  struct sigaction ignore{}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous);
  (void)posix::writeAll(fd, bytes);
  sigaction(SIGPIPE, &previous, nullptr);
}

// The terminal's settings as they were when it was made, put back when it
// goes.
class KeptSettings {
 public:
  explicit KeptSettings(int fd) : fd_(fd), known_(tcgetattr(fd, &settings_) == 0) {}
  ~KeptSettings() {
    if (known_) tcsetattr(fd_, TCSANOW, &settings_);
  }
  KeptSettings(const KeptSettings&) = delete;
  KeptSettings& operator=(const KeptSettings&) = delete;

 private:
  int fd_;
  termios settings_{};
  bool known_;
};

}  // namespace

TerminalPlatform::TerminalPlatform()
    : terminal_(openTerminal()),
      caps_(loadCapabilities(std::getenv("TERM"), terminal_.out,
                             environmentNamesUtf8())),
      renderer_(caps_),
      modes_(terminal_.out),
      decoder_(caps_.keys),
      joystick_(joystickPath()),
      interpreter_(screen_, files_, *this) {
  // Started before the first frame, but its connection is made on its own
  // thread, off the way to it.
  if (speechAskedFor()) speech_ = std::make_unique<SpeechClient>();
  screen_.setObserver(this);
  takeOver();
}

TerminalPlatform::~TerminalPlatform() {
  restore();
  screen_.setObserver(nullptr);
  if (terminal_.owned) ::close(terminal_.in);
}

void TerminalPlatform::takeOver() {
  modes_.enterRawInput();
  if (caps_.enterAlternateScreen.empty()) {
    // Without a second screen, leaving clears ours instead (but after a
    // failure report, which must stay to be read).
    screenMode_ = modes_.apply("", caps_.resetAttributes + caps_.clearScreen);
  } else {
    screenMode_ = modes_.apply(caps_.enterAlternateScreen, caps_.leaveAlternateScreen);
  }
  modes_.apply(caps_.keypadOn, caps_.keypadOff);
  modes_.apply(caps_.autoMarginsOff, caps_.autoMarginsOn);
  modes_.apply(caps_.bracketedPasteOn, caps_.bracketedPasteOff);
  modes_.apply(caps_.hideCursor, caps_.showCursor);
  modes_.apply("", caps_.resetAttributes + caps_.defaultColours);
  resizeToTerminal();
  present();
}

void TerminalPlatform::restore() {
  if (restored_) return;
  restored_ = true;
  modes_.restore();
  if (!keptReport_.empty()) showReportAgain();
}

void TerminalPlatform::showReportAgain() {
  if (caps_.enterAlternateScreen.empty()) {
    // The screen still shows the report: the shell's prompt goes below it.
    if (screen_.hardwareCursor().column != 1) send("\r\n");
    return;
  }
  std::string out;
  for (const std::string& line : keptLines_) out += line + "\r\n";
  for (const std::string& line : reportLines(keptReport_)) out += printable(line) + "\r\n";
  send(out);
}

// --- screen and console -----------------------------------------------------------

void TerminalPlatform::present() {
  sendDueParts(true);
  answerSignals();
  showSpeechStopped();
  std::string out;
  renderer_.present(screen_, out);
  planner_.shownAll(screen_);
  send(out);
}

void TerminalPlatform::beginFrame(const Frame& frame) {
  sendDueParts(true);
  planner_.frameBegins(frame);
  if (speech_) speechGrouping_.frameBegins(frame);
}

void TerminalPlatform::sendDueParts(bool all) {
  for (const RenderedPart& part : pacer_.takeDue(monotonicMs(), all)) send(part.bytes);
}

void TerminalPlatform::consoleWritten(const ConsoleWrite& write) {
  sendDueParts(true);
  planner_.consoleWritten(write);
  speak(write);
  noteClears();
  consoleLines_.written(write.from, write.text, screen_.hardwareCursor());
  answerSignals();
  std::string out;
  renderer_.consoleWritten(screen_, write, out);
  send(out);
}

// --- speech ---------------------------------------------------------------------

// An outside program's own output is not spoken: while one runs, only it
// writes through the console path.
void TerminalPlatform::speak(const ConsoleWrite& write) {
  if (!speech_ || (PosixInterpreter::runningGroup() != 0 && !ownWords_)) return;
  for (Utterance& u : speechGrouping_.consoleWritten(write.from, write.text))
    speech_->say(std::move(u));
}

void TerminalPlatform::keysArrived() {
  if (speech_) speechGrouping_.keyPressed();
}

// One line on the bottom row, which the menu leaves alone, says that speech
// has stopped; both cursors go back where they were.
void TerminalPlatform::showSpeechStopped() {
  if (!speech_) return;
  const std::optional<std::string> reason = speech_->takeStopReason();
  if (!reason) return;
  const Position screenCursor = screen_.screenCursor();
  const Position hardwareCursor = screen_.hardwareCursor();
  screen_.placeCursor(kRows, 1);
  screen_.writeConsole("soundmenu: speech is off: " + *reason);
  screen_.restoreCursors(screenCursor, hardwareCursor);
}

void TerminalPlatform::noteClears() {
  if (screen_.clearCount() == clearsSeen_) return;
  clearsSeen_ = screen_.clearCount();
  consoleLines_.cleared();
}

void TerminalPlatform::answerSignals() {
  if (signals_.takeContinued()) {
    modes_.reapply();
    renderer_.invalidate();
  }
  if (signals_.takeResized()) resizeToTerminal();
}

void TerminalPlatform::resizeToTerminal() {
  winsize size{};
  if (ioctl(terminal_.out, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
      size.ws_col == 0) {
    // A terminal that does not tell its size is taken to be big enough.
    size.ws_row = kRows;
    size.ws_col = kColumns;
  }
  renderer_.resize(size.ws_row, size.ws_col);
}

void TerminalPlatform::send(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && !terminalGone_) {
    const ssize_t n = ::write(terminal_.out, data, left);
    if (n > 0) {
      data += n;
      left -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{terminal_.out, POLLOUT, 0};
      ::poll(&out, 1, -1);
    } else if (!(n < 0 && errno == EINTR)) {
      terminalGone_ = true;  // hung up: nothing more can be shown
    }
  }
}

void TerminalPlatform::openConsole() {
  // The console channel is the terminal itself.
  if (terminalGone_ || !isatty(terminal_.out))
    throw OperationFailed("cannot open the console: the terminal is gone");
}

void TerminalPlatform::reportFailure(std::string_view report) {
  noteClears();
  keptLines_ = consoleLines_.lines();
  keptReport_ = report;
  // Without a second screen, this one is left as it is at the end.
  if (caps_.enterAlternateScreen.empty()) modes_.setUndo(screenMode_, caps_.resetAttributes);
  screen_.writeConsole("", true);
  for (const std::string& line : reportLines(report)) screen_.writeConsole(line, true);
  present();
  // Standard output that is no terminal (a file, a pipe) gets the report
  // too, so that a script learns why the program failed.
  if (!isatty(STDOUT_FILENO)) {
    std::string out;
    for (const std::string& line : reportLines(report)) out += printable(line) + "\n";
    writeIgnoringBrokenPipe(STDOUT_FILENO, out);
  }
}

bool TerminalPlatform::consoleIsInteractive() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// --- keyboard -------------------------------------------------------------------

std::size_t TerminalPlatform::readChunk(char* buffer, std::size_t size) {
  while (!terminalGone_) {
    pollfd in{terminal_.in, POLLIN, 0};
    if (::poll(&in, 1, 0) <= 0 || (in.revents & POLLIN) == 0) return 0;
    const ssize_t n = ::read(terminal_.in, buffer, size);
    if (n > 0) return static_cast<std::size_t>(n);
    if (!(n < 0 && (errno == EINTR || errno == EAGAIN))) terminalGone_ = true;
  }
  return 0;
}

void TerminalPlatform::takeInKeys() {
  const long now = monotonicMs();
  for (std::string key = decoder_.next(now); !key.empty(); key = decoder_.next(now)) {
    // The notice of a terminal too small for the menu offers Ctrl-C.
    if (key == std::string(1, kCtrlC) && renderer_.tooSmall()) throw UserLeft();
    keys_.push(std::move(key), now);
  }
  if (keys_.takeBell()) send(std::string(1, kBell));
}

void TerminalPlatform::readTerminal() {
  char buffer[kTerminalChunk];
  for (std::size_t taken = 0; taken < kTerminalBytesPerPass;) {
    const std::size_t n = readChunk(buffer, sizeof buffer);
    if (n == 0) break;
    if (taken == 0) keysArrived();
    taken += n;
    decoder_.feed(std::string_view(buffer, n), monotonicMs());
    takeInKeys();
  }
  takeInKeys();  // a lone Esc whose time has passed
}

std::string TerminalPlatform::readKey() {
  sendPacedFrame();
  present();
  readTerminal();
  return keys_.take();
}

long TerminalPlatform::inputTimeoutMs() {
  long timeout = decoder_.msUntilTimeout(monotonicMs());
  const double nowS = monotonicSeconds();
  if (const auto sample = joystick_.traps().nextSampleTime(nowS)) {
    const long ms =
        std::max(0l, static_cast<long>(ceilToWhole((*sample - nowS) * 1000)));
    timeout = timeout < 0 ? ms : std::min(timeout, ms);
  }
  return timeout;
}

void TerminalPlatform::pollInputs(bool withTerminal, long timeoutMs,
                                  bool withJoystick) {
  pollfd fds[5];
  nfds_t count = 0;
  if (withTerminal && !terminalGone_) fds[count++] = {terminal_.in, POLLIN, 0};
  if (withJoystick && joystick_.fd() >= 0)
    fds[count++] = {joystick_.fd(), POLLIN, 0};
  const nfds_t speech = count;
  if (speech_) fds[count++] = {speech_->wakeFd(), POLLIN, 0};
  if (joystick_.watchFd() >= 0) fds[count++] = {joystick_.watchFd(), POLLIN, 0};
  const nfds_t wake = count;
  fds[count++] = {signals_.wakeFd(), POLLIN, 0};
  const int timeout = static_cast<int>(std::min(timeoutMs, 1'000'000l));
  if (::poll(fds, count, timeout) <= 0) return;
  if (withTerminal && !terminalGone_ &&
      (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
      (fds[0].revents & POLLIN) == 0)
    terminalGone_ = true;
  if (fds[wake].revents != 0) {
    signals_.drain();
    present();  // a new size or a continue: repaint at once
  }
  if (speech_ && fds[speech].revents != 0) present();  // speech has stopped: say so
}

void TerminalPlatform::waitForInput() {
  sendPacedFrame();
  present();
  readTerminal();
  if (!keys_.empty()) return;
  // Nothing can be typed or shown any more (SIGHUP was ignored): end the
  // program instead of waiting for ever.
  if (terminalGone_) throw NoTerminal("the terminal has gone away");
  joystick_.pump(monotonicSeconds());
  // A joystick that has just arrived, perhaps in a read of the pass that
  // ended, is calibrated at its first state before it can move.
  if (joystick_.arrivalPending()) return;
  pollInputs(true, inputTimeoutMs());
  joystick_.pump(monotonicSeconds());
}

// --- joystick ---------------------------------------------------------------------

int TerminalPlatform::readAxis(int axis) {
  joystick_.pump(monotonicSeconds());
  // Said where the program reads the joystick, never inside another
  // screen's prompt.
  if (const std::string notice = joystick_.takeNotice(); !notice.empty())
    showNotice(notice);
  return joystick_.axis(axis);
}

void TerminalPlatform::joystickRestsAt(int x, int y) { joystick_.restsAt(x, y); }

bool TerminalPlatform::takeJoystickArrival() {
  joystick_.pump(monotonicSeconds());
  return joystick_.takeArrival();
}

void TerminalPlatform::showNotice(std::string_view line) {
  const Position screenCursor = screen_.screenCursor();
  const Position hardwareCursor = screen_.hardwareCursor();
  writeNotice(screen_, line);
  screen_.restoreCursors(screenCursor, hardwareCursor);
}

void TerminalPlatform::setTrap(int button, bool on) {
  const double t = monotonicSeconds();
  joystick_.pump(t);
  joystick_.traps().setTrap(button, on, t);
}

unsigned TerminalPlatform::takeCaughtPresses() {
  const double t = monotonicSeconds();
  joystick_.pump(t);
  return joystick_.traps().takeCaught(t);
}

// --- clock ------------------------------------------------------------------------

float TerminalPlatform::clock() {
  const timespec ts = now(CLOCK_REALTIME);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  const long hundredths =
      (local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec) * 100L +
      ts.tv_nsec / 10'000'000;
  return static_cast<float>(hundredths / 100.0);
}

// The pause is where a redraw's frame leaves: its first part at once, the
// others as their gaps run out. Otherwise one wake-up at the end, unless
// something the pause must notice comes first: a signal, or with a trap on
// a button press (watched on the joystick device, then sampled at the ticks
// while the button is down). Keys are taken in as they arrive, so that
// their timing still tells a lone Esc from the start of a sequence after
// the pause.
void TerminalPlatform::pauseFor(double seconds) {
  if (pacer_.empty()) queuePacedFrame();
  sendDueParts(false);
  const double nowS = monotonicSeconds();
  long timeout = static_cast<long>(ceilToWhole(std::max(0.0, seconds) * 1000));
  const ButtonTraps& traps = joystick_.traps();
  const bool watchButtons = traps.trapOn(1) || traps.trapOn(2);
  if (const auto sample = traps.nextSampleTime(nowS))
    timeout = std::min(timeout, static_cast<long>(ceilToWhole((*sample - nowS) * 1000)));
  if (const long part = pacer_.msUntilNext(monotonicMs()); part >= 0)
    timeout = std::min(timeout, part);
  pollInputs(true, std::max(0l, timeout), watchButtons);
  readTerminal();
  joystick_.pump(monotonicSeconds());
  sendDueParts(false);
}

void TerminalPlatform::queuePacedFrame() {
  answerSignals();
  std::vector<RenderedPart> parts;
  int gap = 0;
  for (const PlannedPart& planned : planner_.plan(screen_)) {
    // A gap parts what this frame sent; a part that sends nothing waits
    // for nothing, and its gap goes on to the next.
    RenderedPart part{parts.empty() ? 0 : gap + planned.gapMs, ""};
    renderer_.renderPart(screen_, planned, part.bytes);
    gap = part.bytes.empty() ? gap + planned.gapMs : 0;
    if (!part.bytes.empty()) parts.push_back(std::move(part));
  }
  pacer_.start(std::move(parts), monotonicMs());
}

// Before keys are read, a frame leaves paced as in the pause, so that a
// prompt written again over the same text is still new to a reader; a key
// that comes meanwhile sends the rest at once.
void TerminalPlatform::sendPacedFrame() {
  if (pacer_.empty()) queuePacedFrame();
  for (sendDueParts(false); !pacer_.empty(); sendDueParts(false)) {
    pollInputs(true, pacer_.msUntilNext(monotonicMs()), false);
    readTerminal();
    if (!keys_.empty() || terminalGone_) return;
  }
}

// --- command interpreter --------------------------------------------------------

void TerminalPlatform::runCommandLine(std::string_view line) {
  present();
  // A program may change the terminal's settings and not undo them (a
  // player killed first, say): ours are put back once the line has run.
  const KeptSettings kept(terminal_.in);
  joystick_.pump(monotonicSeconds());
  pressesBefore_ = joystick_.presses();
  quietSaid_ = false;
  interpreter_.run(line);
  // Whatever a program wrote on the terminal itself beside the texts goes
  // at once, before the texts that follow the run.
  renderer_.forgetRowEnds(screen_);
  present();
}

bool TerminalPlatform::programInstalled(std::string_view program) {
  return posix::findProgram(program, files_.directory()).has_value();
}

int TerminalPlatform::inputFd() { return terminalGone_ ? -1 : terminal_.in; }

int TerminalPlatform::joystickFd() { return joystick_.fd(); }

long TerminalPlatform::msUntilInputDue() { return decoder_.msUntilTimeout(monotonicMs()); }

// Ctrl-C, Esc or a press of either joystick button stops the playback.
// Other keys are not kept: typed while a player runs, they would act on
// the menu that comes back (an Enter there is Exit).
bool TerminalPlatform::inputReady() {
  char buffer[kTerminalChunk];
  bool stop = false;
  for (std::size_t taken = 0; taken < kTerminalBytesPerPass;) {
    const std::size_t n = readChunk(buffer, sizeof buffer);
    if (n == 0) break;
    taken += n;
    std::string bytes(buffer, n);
    if (std::erase(bytes, kCtrlC) > 0) stop = true;
    keysArrived();
    if (!bytes.empty()) decoder_.feed(bytes, monotonicMs());
  }
  const long now = monotonicMs();
  for (std::string key = decoder_.next(now); !key.empty(); key = decoder_.next(now))
    if (key == kEscKey) stop = true;
  const double t = monotonicSeconds();
  joystick_.pump(t);
  if (joystick_.presses() != pressesBefore_) {
    stop = true;
    // Still held when the menu is back, the press would be caught again.
    joystick_.forgetHeldButtons(t);
  }
  return stop;
}

void TerminalPlatform::outputShown() { present(); }

void TerminalPlatform::programQuiet() {
  if (std::exchange(quietSaid_, true)) return;
  ownWords_ = true;
  screen_.writeConsole("soundmenu: playing; Esc, Ctrl-C or a joystick button stops it", true);
  ownWords_ = false;
  present();
}

// As the key wait does before a question, so that no key typed while the
// program ran, or ahead of it, acts on what comes next.
void TerminalPlatform::programEnded() { dropKeys(); }

void TerminalPlatform::dropKeys() {
  char buffer[kTerminalChunk];
  for (std::size_t taken = 0; taken < kTerminalBytesPerPass;) {
    const std::size_t n = readChunk(buffer, sizeof buffer);
    if (n == 0) break;
    taken += n;
    decoder_.feed(std::string_view(buffer, n), monotonicMs());
  }
  const long now = monotonicMs();
  while (!decoder_.next(now).empty()) {
  }
  while (!keys_.take().empty()) {
  }
}

int TerminalPlatform::wakeFd() { return signals_.wakeFd(); }

// A resize while a player runs repaints at once, not at its next output.
void TerminalPlatform::wakeReady() {
  signals_.drain();
  present();
}

// --- files ------------------------------------------------------------------------

std::unique_ptr<ReadStream> TerminalPlatform::openRead(std::string_view name) {
  return files_.openRead(name);
}

std::unique_ptr<WriteStream> TerminalPlatform::openWrite(
    std::string_view name) {
  return files_.openWrite(name);
}

void TerminalPlatform::remove(std::string_view name) { files_.remove(name); }

// --- answers kept ----------------------------------------------------------------

std::optional<bool> TerminalPlatform::trustAnswer(std::string_view hash) {
  return trust_.answer(hash);
}

void TerminalPlatform::rememberTrust(std::string_view hash, bool yes) {
  trust_.remember(hash, yes);
}

}  // namespace soundmenu
