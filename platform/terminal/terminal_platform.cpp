#include "platform/terminal/terminal_platform.h"

#include <algorithm>
#include <unistd.h>

#include "platform/failure_report.h"
#include "platform/rounding.h"
#include "platform/terminal/posix_clock.h"
#include "platform/terminal/posix_directory_lock.h"
#include "platform/terminal/posix_program.h"
#include "screen/notice.h"

namespace soundmenu {

namespace {

// The earlier of two timeouts, -1 standing for none.
long earlier(long a, long b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

TerminalPlatform::TerminalPlatform(const TerminalEnvironment& environment)
    : caps_(loadCapabilities(environment.term ? environment.term->c_str() : nullptr,
                             terminal_.out(), environment.utf8)),
      renderer_(caps_),
      modes_(terminal_.out()),
      keys_(terminal_, caps_.keys),
      joystick_(environment.joystickPath),
      speech_(environment.speech),
      frames_(renderer_, terminal_),
      watch_({terminal_, keys_, joystick_, signals_, speech_}, screen_, [this] { present(); }),
      interpreter_(screen_, files_, watch_) {
  screen_.setObserver(this);
  takeOver();
}

TerminalPlatform::~TerminalPlatform() {
  restore();
  screen_.setObserver(nullptr);
}

std::unique_ptr<DirectoryLock> TerminalPlatform::lockDirectory(const std::string& directory) {
  return std::make_unique<PosixDirectoryLock>(directory);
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
  if (!report_.kept()) return;
  if (caps_.enterAlternateScreen.empty()) {
    // The screen still shows the report: the shell's prompt goes below it.
    if (screen_.hardwareCursor().column != 1) terminal_.send("\r\n");
    return;
  }
  terminal_.send(report_.shownAgain());
}

// --- screen and console -----------------------------------------------------------

void TerminalPlatform::present() {
  frames_.sendDue(true);
  answerSignals();
  std::string out;
  renderer_.present(screen_, out);
  frames_.shownAll(screen_);
  terminal_.send(out);
}

void TerminalPlatform::beginFrame(const Frame& frame) {
  frames_.sendDue(true);
  frames_.frameBegins(frame);
  speech_.frameBegins(frame);
}

void TerminalPlatform::consoleWritten(const ConsoleWrite& write) {
  frames_.sendDue(true);
  frames_.consoleWritten(write);
  speech_.consoleWritten(write);
  report_.consoleWritten(screen_, write);
  answerSignals();
  std::string out;
  renderer_.consoleWritten(screen_, write, out);
  terminal_.send(out);
}

// One line on the bottom row, which the menu leaves alone, says that speech
// has stopped; both cursors go back where they were. Only a wait for input
// shows it, as the screen then stays until the user acts: shown on the
// way, a clear close behind (the start's "cls", a play list's) would take
// it away before anyone saw it.
void TerminalPlatform::showSpeechStopped() {
  const std::optional<std::string> reason = speech_.takeStopReason();
  if (!reason) return;
  const Position screenCursor = screen_.screenCursor();
  const Position hardwareCursor = screen_.hardwareCursor();
  screen_.placeCursor(kRows, 1);
  screen_.writeConsole("soundmenu: speech is off: " + *reason);
  screen_.restoreCursors(screenCursor, hardwareCursor);
}

void TerminalPlatform::showNotice(std::string_view line) {
  const Position screenCursor = screen_.screenCursor();
  const Position hardwareCursor = screen_.hardwareCursor();
  writeNotice(screen_, line);
  screen_.restoreCursors(screenCursor, hardwareCursor);
}

void TerminalPlatform::answerSignals() {
  if (signals_.takeContinued()) {
    modes_.reapply();
    renderer_.invalidate();
  }
  if (signals_.takeResized()) resizeToTerminal();
}

void TerminalPlatform::resizeToTerminal() {
  const TerminalChannel::Size size = terminal_.size();
  renderer_.resize(size.rows, size.columns);
}

void TerminalPlatform::openConsole() {
  // The console channel is the terminal itself.
  if (terminal_.gone() || !isatty(terminal_.out()))
    throw OperationFailed("cannot open the console: the terminal is gone");
}

void TerminalPlatform::reportFailure(std::string_view report) {
  report_.keep(screen_, report);
  // Without a second screen, this one is left as it is at the end.
  if (caps_.enterAlternateScreen.empty()) modes_.setUndo(screenMode_, caps_.resetAttributes);
  writeReport(screen_, report);
  present();
  KeptReport::copyToPlainOutput(report);
}

bool TerminalPlatform::consoleIsInteractive() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// --- keyboard and waits -------------------------------------------------------------

void TerminalPlatform::readTerminal() {
  if (keys_.readTerminal(renderer_.tooSmall())) speech_.keyPressed();
}

std::string TerminalPlatform::readKey() {
  sendPacedFrame();
  present();
  readTerminal();
  std::string key = keys_.take();
  if (!key.empty()) frames_.keyRead(key);
  return key;
}

long TerminalPlatform::inputTimeoutMs() const {
  return earlier(keys_.msUntilTimeout(), joystick_.msUntilSample());
}

void TerminalPlatform::waitOnInputs(bool withTerminal, long timeoutMs, bool withJoystick,
                                    bool withSpeech) {
  PolledInputs inputs;
  if (withTerminal && !terminal_.gone()) inputs.terminal = terminal_.in();
  if (withJoystick) inputs.joystick = joystick_.fd();
  inputs.joystickWatch = joystick_.watchFd();
  if (withSpeech) inputs.speech = speech_.wakeFd();
  inputs.signals = signals_.wakeFd();
  const PollSeen seen = pollInputs(inputs, timeoutMs);
  if (seen.terminalHungUp) terminal_.hungUp();
  if (seen.signalled) {
    signals_.drain();
    present();  // a new size or a continue: repaint at once
  }
  if (seen.speechStopped) {  // say so
    showSpeechStopped();
    present();
  }
}

void TerminalPlatform::waitForInput() {
  sendPacedFrame();
  showSpeechStopped();
  present();
  readTerminal();
  if (!keys_.empty()) return;
  // Nothing can be typed or shown any more (SIGHUP was ignored): end the
  // program instead of waiting for ever.
  if (terminal_.gone()) throw NoTerminal("the terminal has gone away");
  joystick_.pump();
  // A joystick that has just arrived, perhaps in a read of the pass that
  // ended, is calibrated at its first state before it can move.
  if (joystick_.arrivalPending()) return;
  waitOnInputs(true, inputTimeoutMs(), true, true);
  joystick_.pump();
}

// The pause is where a redraw's frame leaves: its first part at once, the
// others as their gaps run out. Otherwise one wake-up at the end, unless
// something the pause must notice comes first: a signal, or with a trap on
// a button press (watched on the joystick device, then sampled at the ticks
// while the button is down). Keys are taken in as they arrive, so that
// their timing still tells a lone Esc from the start of a sequence after
// the pause.
void TerminalPlatform::pauseFor(double seconds) {
  if (frames_.empty()) {
    answerSignals();
    frames_.queue(screen_);
  }
  frames_.sendDue(false);
  long timeout = static_cast<long>(ceilToWhole(std::max(0.0, seconds) * 1000));
  timeout = earlier(timeout, joystick_.msUntilSample());
  timeout = earlier(timeout, frames_.msUntilNext());
  waitOnInputs(true, timeout, joystick_.trapsWatch());
  readTerminal();
  joystick_.pump();
  frames_.sendDue(false);
}

// Before keys are read, a frame leaves paced as in the pause, so that a
// prompt written again over the same text is still new to a reader; a key
// that comes meanwhile sends the rest at once.
void TerminalPlatform::sendPacedFrame() {
  if (frames_.empty()) {
    answerSignals();
    frames_.queue(screen_);
  }
  for (frames_.sendDue(false); !frames_.empty(); frames_.sendDue(false)) {
    waitOnInputs(true, frames_.msUntilNext(), false);
    readTerminal();
    if (!keys_.empty() || terminal_.gone()) return;
  }
}

// --- joystick and clock ----------------------------------------------------------------

int TerminalPlatform::readAxis(int axis) {
  const int reading = joystick_.axis(axis);
  // Said where the program reads the joystick, never inside another
  // screen's prompt.
  if (const std::string notice = joystick_.takeNotice(); !notice.empty()) showNotice(notice);
  return reading;
}

float TerminalPlatform::clock() { return posix::secondsSinceMidnight(); }

// --- command interpreter --------------------------------------------------------

void TerminalPlatform::runCommandLine(std::string_view line) {
  present();
  // A program may change the terminal's settings and not undo them (a
  // player killed first, say): ours are put back once the line has run.
  const KeptSettings kept(terminal_.in());
  watch_.lineBegins();
  interpreter_.run(line);
  watch_.lineEnded();
  // Whatever a program wrote on the terminal itself beside the texts goes
  // at once, before the texts that follow the run.
  renderer_.forgetRowEnds(screen_);
  present();
}

bool TerminalPlatform::programInstalled(std::string_view program) {
  return posix::findProgram(program, files_.directory()).has_value();
}

// --- files and answers kept ---------------------------------------------------------

std::unique_ptr<ReadStream> TerminalPlatform::openRead(std::string_view name) {
  return files_.openRead(name);
}

std::unique_ptr<WriteStream> TerminalPlatform::openWrite(std::string_view name) {
  return files_.openWrite(name);
}

void TerminalPlatform::remove(std::string_view name) { files_.remove(name); }

std::optional<bool> TerminalPlatform::trustAnswer(std::string_view hash) {
  return trust_.answer(hash);
}

void TerminalPlatform::rememberTrust(std::string_view hash, bool yes) {
  trust_.remember(hash, yes);
}

}  // namespace soundmenu
