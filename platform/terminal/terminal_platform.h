// The platform users run: the Screen model drawn on a real terminal, keys
// decoded from its bytes, joystick A from the Linux joystick device, the
// local time of day, our own command interpreter and the files of the
// current directory. The terminal is taken over with an undo stack of
// modes (TerminalModes) that every way out runs, signals included.
//
// Screen-path changes and console-path writes gather in the model and go
// out in one flush when the program next reads a key, waits, or runs a
// command; a console write that scrolls the screen goes out before the write
// returns. The pacing pause after a redraw sends its frame in the parts that
// the frame planner orders, as the frame pacer lets them fall due, each
// rendered by the renderer when it leaves. Waits block
// in poll() on the terminal, the joystick, the watch on the joystick's
// directory and the signal self-pipe, never spin. Keys wait in a keyboard
// buffer of 16, as on a PC; each pass reads a bounded number of bytes, so a
// paste of any size costs no memory.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal/console_lines.h"
#include "platform/terminal/joystick_device.h"
#include "platform/frame_pacer.h"
#include "platform/frame_plan.h"
#include "platform/key_buffer.h"
#include "platform/key_decoder.h"
#include "platform/platform.h"
#include "platform/terminal/posix_files.h"
#include "platform/terminal/trust_store.h"
#include "platform/terminal/posix_interpreter.h"
#include "platform/terminal/speech_client.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_signals.h"
#include "screen/notice.h"

namespace soundmenu {

/// There is no terminal to run on, or it has gone away while the program ran.
class NoTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The terminal the program draws on and reads keys from.
struct TerminalChannel {
  int in = -1, out = -1;
  bool owned = false;  // opened by us (/dev/tty): close it at the end
};

class TerminalPlatform : public Platform,
                         private ScreenObserver,
                         private ProcessWatch {
 public:
  /// Takes over standard input and output when both are a terminal, else
  /// /dev/tty; throws NoTerminal when neither can be had. Only one may exist.
  TerminalPlatform();
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  /// Gives the terminal back as it was (settings, cursor, colours, normal
  /// screen). After a failure report, the console's lines and the report
  /// are printed again on the normal screen, so that they stay in the
  /// scrollback; a terminal without a second screen keeps what it shows
  /// instead of being cleared. Runs once; the destructor calls it too.
  void restore();

  // --- Platform ---------------------------------------------------------------
  Screen& screen() override { return screen_; }
  void beginFrame(const Frame& frame) override;
  void openConsole() override;
  void closeConsole() override {}
  std::string readKey() override;
  void waitForInput() override;
  int readAxis(int axis) override;
  void joystickRestsAt(int x, int y) override;
  bool takeJoystickArrival() override;
  void setTrap(int button, bool on) override;
  unsigned takeCaughtPresses() override;
  float clock() override;
  void pauseFor(double seconds) override;
  void runCommandLine(std::string_view line) override;
  bool programInstalled(std::string_view program) override;
  std::unique_ptr<ReadStream> openRead(std::string_view name) override;
  std::unique_ptr<WriteStream> openWrite(std::string_view name) override;
  void remove(std::string_view name) override;
  void reportFailure(std::string_view report) override;
  bool consoleIsInteractive() override;
  std::optional<bool> trustAnswer(std::string_view hash) override;
  void rememberTrust(std::string_view hash, bool yes) override;

 private:
  // ScreenObserver
  void consoleWritten(const ConsoleWrite& write) override;
  // ProcessWatch
  int inputFd() override;
  int joystickFd() override;
  long msUntilInputDue() override;
  bool inputReady() override;
  void outputShown() override;
  void programQuiet() override;
  void programEnded() override;
  int wakeFd() override;
  void wakeReady() override;

  void takeOver();
  void noteClears();
  void showReportAgain();
  void present();
  void speak(const ConsoleWrite& write);
  void keysArrived();
  // Reads and drops what the terminal has sent and the keys waiting.
  void dropKeys();
  void showSpeechStopped();
  void answerSignals();
  void resizeToTerminal();
  // Takes what the terminal has sent, up to a bound per pass, into the
  // keyboard buffer.
  void readTerminal();
  // One read of waiting bytes into `buffer`; 0 when none wait.
  std::size_t readChunk(char* buffer, std::size_t size);
  // Moves the keys the decoder has completed into the keyboard buffer,
  // ringing the bell when it drops some.
  void takeInKeys();
  // One line on the bottom row through the console path, which the
  // redraw leaves alone, so that it is seen and heard.
  void showNotice(std::string_view line);
  void send(const std::string& bytes);
  // Plans what the model shows now and renders it, to leave part by part
  // as the parts fall due; sends the parts due (all of them when `all`).
  void queuePacedFrame();
  void sendPacedFrame();
  void sendDueParts(bool all);
  // poll() on the terminal (when `withTerminal`), the joystick (when
  // `withJoystick`) and the self-pipe; a negative timeout waits for as long
  // as it takes.
  void pollInputs(bool withTerminal, long timeoutMs, bool withJoystick = true);
  long inputTimeoutMs();

  TerminalChannel terminal_;
  TerminalCapabilities caps_;
  TerminalRenderer renderer_;
  TerminalModes modes_;
  TerminalSignals signals_;
  Screen screen_;
  KeyDecoder decoder_;
  KeyBuffer keys_;
  // While a command line runs: the joystick's presses when it began, and
  // whether the line that says how to stop has been written.
  std::uint64_t pressesBefore_ = 0;
  bool quietSaid_ = false;
  bool ownWords_ = false;  // what the console path writes now is ours
  JoystickDevice joystick_;
  PosixFiles files_;
  TrustStore trust_{TrustStore::defaultDirectory()};
  PosixInterpreter interpreter_;
  // With SOUNDMENU_SPEECH=1: what the console path says, spoken.
  SpeechGrouping speechGrouping_;
  std::unique_ptr<SpeechClient> speech_;
  FramePlanner planner_;
  // The plan's parts as the renderer made them when it was planned, those
  // that send nothing left out.
  struct RenderedPart {
    int gapMs;
    std::string bytes;
  };
  Pacer<RenderedPart> pacer_;
  std::string keptReport_;
  ConsoleLines consoleLines_;           // since the last clear
  unsigned clearsSeen_ = 0;
  std::vector<std::string> keptLines_;  // the console's, above the report
  std::size_t screenMode_ = 0;          // the modes' place of the screen's undo
  bool terminalGone_ = false;  // it hung up: poll it no more
  bool restored_ = false;
};

}  // namespace soundmenu
