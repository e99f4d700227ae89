#include "platform/windows/windows_platform.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/failure_report.h"
#include "platform/frame_times.h"
#include "platform/trap_forwarding.h"
#include "platform/windows/windows_directory_lock.h"
#include "platform/windows/windows_text.h"
#include "screen/colours.h"

namespace soundmenu {

namespace {

constexpr wchar_t kCtrlC = 3;
constexpr std::string_view kEscKey = "\x1b";
// Records one pass takes from the console at most; the rest wait there.
constexpr int kRecordsPerPass = 4096;

std::atomic<WindowsPlatform*> activePlatform{nullptr};
std::atomic<HANDLE> activeStop{nullptr};
std::atomic<bool> programRunning{false};

// Runs on a thread of its own that the system starts.
BOOL WINAPI onControl(DWORD event) {
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  if (interrupt && programRunning) {
    if (const HANDLE stop = activeStop) SetEvent(stop);
    return TRUE;
  }
  // Going: the console as the user had it, with a failure report that
  // waits for its key left there to read. An interrupt ends the program
  // with the status the system gives one; for the others (the console
  // closed, a log-off) the system ends it once this returns.
  if (WindowsPlatform* platform = activePlatform) platform->restore();
  if (interrupt) ExitProcess(STATUS_CONTROL_C_EXIT);
  return FALSE;
}

double monotonicSeconds() {
  static const double frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

long monotonicMs() { return static_cast<long>(monotonicSeconds() * 1000); }

bool isConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

std::vector<std::string> windows::arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> out;
  for (int i = 0; wide != nullptr && i < count; ++i) out.push_back(narrow(wide[i]));
  if (wide != nullptr) LocalFree(wide);
  return out;
}

std::unique_ptr<DirectoryLock> WindowsPlatform::lockDirectory(const std::string& directory) {
  return std::make_unique<WindowsDirectoryLock>(directory);
}

WindowsPlatform::WindowsPlatform()
    : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      interpreter_(screen_, files_, *this) {
  // The prompt's colours are those in force, so that the program's own
  // "cls" clears in them and the capture finds them, as on a PC.
  const Colours prompt = coloursFromAttribute(console_.userAttribute());
  screen_.fill(console_.userAttribute());
  screen_.setColour(prompt.normalForeground, prompt.background);
  screen_.setObserver(this);
  activePlatform = this;
  activeStop = stop_.get();
  // An "ignore Ctrl-C" inherited from the parent would, under wine, keep
  // Ctrl-Break from the handler as well; the handler decides.
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(onControl, TRUE);
  present();
}

WindowsPlatform::~WindowsPlatform() {
  restore();
  SetConsoleCtrlHandler(onControl, FALSE);
  activePlatform = nullptr;
  activeStop = nullptr;
  screen_.setObserver(nullptr);
}

void WindowsPlatform::restore() {
  if (restored_.exchange(true)) return;
  console_.restore();
  if (!keptReport_.empty()) console_.writeToUserBuffer(printedReport(keptReport_, "\r\n"));
}

// --- screen and console -----------------------------------------------------------

void WindowsPlatform::consoleWritten(const ConsoleWrite& write) {
  sendDueParts(true);
  followClear();
  planner_.consoleWritten(write);
  const std::uint8_t attribute = write.cells.empty()
                                     ? screen_.cell(write.from.row, write.from.column).attr
                                     : write.cells.front().cell.attr;
  pending_.push_back({write.from, std::string(write.text), attribute});
  if (write.scrolls > 0) present();
}

// Console text on a cleared screen follows the clear after a gap (the
// plan's), so the clear leaves alone, at once: a reader then takes the
// text as new, not as a change of what stood there.
void WindowsPlatform::followClear() {
  if (screen_.clearCount() == clearsSeen_) return;
  clearsSeen_ = screen_.clearCount();
  writePending();
  console_.clear(screen_.clearAttribute());
  noteOutput();
}

void WindowsPlatform::writePending() {
  for (const PendingWrite& write : pending_) console_.writeAt(write.from, write.text, write.attribute);
  pending_.clear();
}

void WindowsPlatform::present() {
  sendDueParts(true);
  clearsSeen_ = screen_.clearCount();
  writePending();
  console_.drawChanges(screen_);
  console_.placeCursor(screen_.hardwareCursor(), screen_.cursorVisible());
  planner_.shownAll(screen_);
  noteOutput();
}

void WindowsPlatform::beginFrame(const Frame& frame) {
  sendDueParts(true);
  planner_.frameBegins(frame);
}

void WindowsPlatform::sendDueParts(bool all) {
  for (const PlannedPart& part : pacer_.takeDue(monotonicMs(), all)) render(part);
  noteOutput();
}

bool WindowsPlatform::changesAnything(const PlannedPart& part) const {
  using Kind = PlannedPart::Kind;
  switch (part.kind) {
    case Kind::ClearField: return console_.fieldShowsText(part.row, part.from, part.to);
    case Kind::Lines: return !pending_.empty();
    case Kind::List: return console_.differs(screen_, part.from, part.to);
    case Kind::Entry:
    case Kind::Rest: return true;
  }
  return true;
}

void WindowsPlatform::render(const PlannedPart& part) {
  using Kind = PlannedPart::Kind;
  switch (part.kind) {
    case Kind::ClearField:
      console_.emptyField(screen_, part.row, part.from, part.to);
      if (screen_.hardwareCursor().row == part.row)
        console_.placeCursor(screen_.hardwareCursor(), screen_.cursorVisible());
      return;
    case Kind::Entry: {
      // Console text held from before the entry (a header) leaves first;
      // held text within the entry's field leaves as the entry.
      const auto inField = [&part](const PendingWrite& w) {
        return w.from.row == part.row && w.from.column >= part.from && w.from.column <= part.to;
      };
      const auto first = std::find_if(pending_.begin(), pending_.end(), inField);
      for (auto w = pending_.begin(); w != first; ++w) console_.writeAt(w->from, w->text, w->attribute);
      pending_.erase(pending_.begin(), first);
      std::erase_if(pending_, inField);
      console_.writeCells(screen_, part.row, part.from, part.to);
      console_.placeCursor(part.cursor, screen_.cursorVisible());
      return;
    }
    case Kind::Lines:
      writePending();
      console_.placeCursor(screen_.hardwareCursor(), screen_.cursorVisible());
      return;
    case Kind::List:
      // The rows as they now read, rewritten where they differ: a reader
      // that compares the buffer's text finds the same change as after a
      // scroll, and nothing is left to the console's own idea of one.
      console_.drawChanges(screen_, part.from, part.to);
      console_.placeCursor(screen_.hardwareCursor(), screen_.cursorVisible());
      return;
    case Kind::Rest:
      writePending();
      console_.drawChanges(screen_);
      console_.placeCursor(screen_.hardwareCursor(), screen_.cursorVisible());
      return;
  }
}

void WindowsPlatform::queuePacedFrame() {
  noteOutput();
  std::vector<PlannedPart> parts;
  const long now = monotonicMs();
  // The first gap counts from what left last (a clear, say).
  int gap = -static_cast<int>(std::min<long>(now - lastOutputMs_, kPacingPauseMs));
  for (PlannedPart& planned : planner_.plan(screen_)) {
    // A part that changes nothing waits for nothing; its gap goes on to
    // the next.
    if (!changesAnything(planned)) {
      gap += planned.gapMs;
      continue;
    }
    planned.gapMs = std::max(0, gap + planned.gapMs);
    gap = 0;
    parts.push_back(planned);
  }
  pacer_.start(std::move(parts), now);
}

void WindowsPlatform::noteOutput() {
  if (console_.writes() == writesSeen_) return;
  writesSeen_ = console_.writes();
  lastOutputMs_ = monotonicMs();
}

void WindowsPlatform::sendPacedFrame() {
  if (pacer_.empty()) queuePacedFrame();
  for (sendDueParts(false); !pacer_.empty(); sendDueParts(false)) {
    if (!keys_.empty() || keyWaiting()) return;
    waitForPart(pacer_.msUntilNext(monotonicMs()));
  }
}

void WindowsPlatform::waitForPart(long ms) {
  const DWORD timeout = static_cast<DWORD>(std::max(0l, ms));
  DWORD waiting = 0;
  // Records that are no keys (a focus change) would keep the input handle
  // signalled: with any waiting, the gap is slept out.
  if (GetNumberOfConsoleInputEvents(console_.input(), &waiting) && waiting == 0)
    WaitForSingleObject(console_.input(), timeout);
  else
    Sleep(timeout);
}

bool WindowsPlatform::keyWaiting() const {
  INPUT_RECORD records[64];
  DWORD n = 0;
  if (!PeekConsoleInputW(console_.input(), records, 64, &n)) return false;
  return std::any_of(records, records + n, [](const INPUT_RECORD& r) {
    return r.EventType == KEY_EVENT && r.Event.KeyEvent.bKeyDown;
  });
}

void WindowsPlatform::reportFailure(std::string_view report) {
  keptReport_ = report;
  writeReport(screen_, report);
  present();
  // Standard output that is no console (a file, a pipe) gets the report
  // too, so that a script learns why the program failed.
  if (!isConsole(STD_OUTPUT_HANDLE)) {
    const std::string out = printedReport(report, "\r\n");
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()),
              &written, nullptr);
  }
}

bool WindowsPlatform::consoleIsInteractive() {
  return isConsole(STD_INPUT_HANDLE) && isConsole(STD_OUTPUT_HANDLE);
}

// --- keyboard -------------------------------------------------------------------

bool WindowsPlatform::takeInput(bool forProgram) {
  bool stop = false;
  INPUT_RECORD records[64];
  for (int taken = 0; taken < kRecordsPerPass;) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(console_.input(), &waiting) || waiting == 0) break;
    DWORD n = 0;
    if (!ReadConsoleInputW(console_.input(), records, 64, &n) || n == 0) break;
    taken += static_cast<int>(n);
    for (DWORD i = 0; i < n; ++i) {
      if (records[i].EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      if (forProgram && key.bKeyDown && key.uChar.UnicodeChar == kCtrlC) {
        stop = true;
        continue;
      }
      const std::string text = translator_.translate(key);
      if (text.empty()) continue;
      if (forProgram) {
        if (text == kEscKey) stop = true;
        continue;
      }
      for (WORD r = 0; r < std::max<WORD>(1, key.wRepeatCount); ++r) keys_.push(text, monotonicMs());
    }
  }
  if (keys_.takeBell()) console_.bell();
  return stop;
}

bool WindowsPlatform::inputReady() { return takeInput(true); }

// As the key wait does before a question, so that no key typed while the
// program ran, or ahead of it, acts on what comes next (an Enter on the
// menu that comes back is Exit).
void WindowsPlatform::programEnded() { dropKeys(); }

void WindowsPlatform::dropKeys() {
  takeInput(true);
  while (!keys_.take().empty()) {
  }
}

void WindowsPlatform::outputShown() {
  lastShownMs_ = monotonicMs();
  present();
}

long WindowsPlatform::msUntilTick() {
  long ms = playing_.said() ? -1 : std::max(0l, lastShownMs_ + kPlayingQuietMs - monotonicMs());
  if (joystick_.answering()) {
    const long sample = static_cast<long>(WindowsJoystick::kSampleInterval * 1000);
    ms = ms < 0 ? sample : std::min(ms, sample);
  }
  return ms;
}

bool WindowsPlatform::tick() {
  const double t = monotonicSeconds();
  joystick_.pump(t);
  if (joystick_.presses() != pressesBefore_) {
    joystick_.forgetHeldButtons(t);
    return true;
  }
  if (!playing_.said() && monotonicMs() - lastShownMs_ >= kPlayingQuietMs) {
    playing_.say(screen_);
    present();
  }
  return false;
}

std::string WindowsPlatform::readKey() {
  sendPacedFrame();
  present();
  takeInput(false);
  std::string key = keys_.take();
  // The frames after it are planned for the key, as on the terminal.
  if (!key.empty()) planner_.keyRead(key);
  return key;
}

void WindowsPlatform::waitOn(double seconds) {
  const double now = monotonicSeconds();
  double until = seconds < 0 ? -1 : now + seconds;
  if (const long part = pacer_.msUntilNext(monotonicMs()); part >= 0)
    until = until < 0 ? now + part / 1000.0 : std::min(until, now + part / 1000.0);
  if (const std::optional<double> look = joystick_.nextLook(now))
    until = until < 0 ? *look : std::min(until, *look);
  const DWORD timeout =
      until < 0 ? INFINITE : static_cast<DWORD>(std::ceil(std::max(0.0, until - now) * 1000));
  WaitForSingleObject(console_.input(), timeout);
  takeInput(false);
  joystick_.pump(monotonicSeconds());
  sendDueParts(false);
}

void WindowsPlatform::waitForInput() {
  sendPacedFrame();
  present();
  takeInput(false);
  if (!keys_.empty()) return;
  joystick_.pump(monotonicSeconds());
  waitOn(-1);
}

// --- joystick ---------------------------------------------------------------------

int WindowsPlatform::readAxis(int axis) {
  joystick_.pump(monotonicSeconds());
  return joystick_.axis(axis);
}

void WindowsPlatform::joystickRestsAt(int x, int y) { joystick_.restsAt(x, y); }

bool WindowsPlatform::takeJoystickArrival() {
  joystick_.pump(monotonicSeconds());
  return joystick_.takeArrival();
}

void WindowsPlatform::setTrap(int button, bool on) {
  setTrapAt(joystick_, button, on, monotonicSeconds());
}

unsigned WindowsPlatform::takeCaughtPresses() {
  return takeCaughtPressesAt(joystick_, monotonicSeconds());
}

// --- clock ------------------------------------------------------------------------

float WindowsPlatform::clock() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  const long hundredths =
      (local.wHour * 3600L + local.wMinute * 60L + local.wSecond) * 100L + local.wMilliseconds / 10;
  return static_cast<float>(hundredths / 100.0);
}

// The pause is where a redraw's frame leaves: its first part at once, the
// others as their gaps run out. Nothing is taken from the console's input
// meanwhile, so a program that reads it (a reader of key records, a test)
// can tell from its own records being taken that the frame is all out.
// With a trap on, the joystick is looked at on its ticks.
void WindowsPlatform::pauseFor(double seconds) {
  if (pacer_.empty()) queuePacedFrame();
  sendDueParts(false);
  const double now = monotonicSeconds();
  double until = now + std::max(0.0, seconds);
  if (const long part = pacer_.msUntilNext(monotonicMs()); part >= 0)
    until = std::min(until, now + part / 1000.0);
  if (const std::optional<double> look = joystick_.nextLook(now)) until = std::min(until, *look);
  Sleep(static_cast<DWORD>(std::ceil(std::max(0.0, until - now) * 1000)));
  joystick_.pump(monotonicSeconds());
  sendDueParts(false);
}

// --- command interpreter --------------------------------------------------------

void WindowsPlatform::runCommandLine(std::string_view line) {
  present();
  ResetEvent(stop_.get());
  joystick_.pump(monotonicSeconds());
  pressesBefore_ = joystick_.presses();
  lastShownMs_ = monotonicMs();
  playing_.takeBack(screen_);  // left by a run that failed
  programRunning = true;
  struct Done {
    ~Done() { programRunning = false; }
  } done;
  interpreter_.run(line);
  playing_.takeBack(screen_);
  present();
}

bool WindowsPlatform::programInstalled(std::string_view program) {
  return windows::programInstalled(program, files_.directory());
}

// --- files ------------------------------------------------------------------------

std::unique_ptr<ReadStream> WindowsPlatform::openRead(std::string_view name) {
  return files_.openRead(name);
}

std::unique_ptr<WriteStream> WindowsPlatform::openWrite(std::string_view name) {
  return files_.openWrite(name);
}

void WindowsPlatform::remove(std::string_view name) { files_.remove(name); }

}  // namespace soundmenu
