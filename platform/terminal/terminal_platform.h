// The platform users run: the Screen model drawn on a real terminal, keys
// decoded from its bytes, joystick A from the Linux joystick device, the
// local time of day, our own command interpreter and the files of the
// current directory. This class only composes the rooms that hold each
// concern:
//   terminal_environment  what the environment says (TERM, the locale, ...)
//   terminal_channel      the terminal's descriptors, reads and writes
//   terminal_modes        the undo stack of modes every way out runs
//   terminal_signals      the signals answered while it owns the terminal
//   terminal_renderer     the model drawn as terminal bytes
//   paced_frames          a redraw's frame leaving in paced parts
//   key_intake            keys decoded into the keyboard buffer of 16
//   terminal_joystick     the joystick device and its button traps
//   input_poll            the one poll() that every wait blocks in
//   terminal_speech       the console path spoken (SOUNDMENU_SPEECH=1)
//   kept_report           the failure report kept for the normal screen
//   player_watch          Ctrl-C, Esc and the buttons while a player runs
//   posix_interpreter, posix_files, trust_store, posix_clock
//
// Screen-path changes and console-path writes gather in the model and go
// out in one flush when the program next reads a key, waits, or runs a
// command; a console write that scrolls the screen goes out before the
// write returns. The pacing pause after a redraw sends its frame in the
// parts that the frame planner orders, as they fall due. Waits block in
// poll(), never spin.
#pragma once

#include <memory>
#include <string>

#include "platform/directory_lock.h"
#include "platform/platform.h"
#include "platform/terminal/input_poll.h"
#include "platform/terminal/kept_report.h"
#include "platform/terminal/key_intake.h"
#include "platform/terminal/paced_frames.h"
#include "platform/terminal/player_watch.h"
#include "platform/terminal/posix_files.h"
#include "platform/terminal/posix_interpreter.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_environment.h"
#include "platform/terminal/terminal_joystick.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_speech.h"
#include "platform/terminal/trust_store.h"

namespace soundmenu {

class TerminalPlatform : public Platform, private ScreenObserver {
 public:
  /// Takes over standard input and output when both are a terminal, else
  /// /dev/tty; throws NoTerminal when neither can be had. Only one may exist.
  explicit TerminalPlatform(const TerminalEnvironment& environment = TerminalEnvironment::read());
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  /// The lock that keeps a second copy out of `directory`, taken before
  /// anything else is touched.
  static std::unique_ptr<DirectoryLock> lockDirectory(const std::string& directory);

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
  void joystickRestsAt(int x, int y) override { joystick_.restsAt(x, y); }
  bool takeJoystickArrival() override { return joystick_.takeArrival(); }
  void setTrap(int button, bool on) override { joystick_.setTrap(button, on); }
  unsigned takeCaughtPresses() override { return joystick_.takeCaughtPresses(); }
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

  void takeOver();
  void present();
  void showSpeechStopped();
  void answerSignals();
  void resizeToTerminal();
  // Takes in what the terminal has sent.
  void readTerminal();
  // One line on the bottom row through the console path, which the
  // redraw leaves alone, so that it is seen and heard.
  void showNotice(std::string_view line);
  // Before keys are read, the frame leaves paced as in the pause.
  void sendPacedFrame();
  // Waits on the terminal (when `withTerminal`), the joystick (when
  // `withJoystick`), the signals' self-pipe and the speech client's (when
  // `withSpeech`: a wait for input, which says that speech has stopped); a
  // negative timeout waits for as long as it takes.
  void waitOnInputs(bool withTerminal, long timeoutMs, bool withJoystick = true,
                    bool withSpeech = false);
  long inputTimeoutMs() const;

  TerminalChannel terminal_;
  TerminalCapabilities caps_;
  TerminalRenderer renderer_;
  TerminalModes modes_;
  TerminalSignals signals_;
  Screen screen_;
  KeyIntake keys_;
  TerminalJoystick joystick_;
  PosixFiles files_;
  TrustStore trust_{TrustStore::defaultDirectory()};
  TerminalSpeech speech_;
  PacedFrames frames_;
  KeptReport report_;
  PlayerWatch watch_;
  PosixInterpreter interpreter_;
  std::size_t screenMode_ = 0;  // the modes' place of the screen's undo
  bool restored_ = false;
};

}  // namespace soundmenu
