// The platform Windows users run: the Screen model drawn into a console
// screen buffer of its own, keys from the console's key records, joystick
// A through winmm, the local time of day, our own command interpreter and
// the files of the current directory.
//
// Screen-path changes and console-path writes gather in the model. A
// redraw's frame leaves in the pacing pause that follows it, in the parts
// and with the gaps the frame plan gives (frame_plan.h): console text as
// real output at the cursor (WriteConsoleW, what a screen reader follows),
// every other change, the list's rows too, as the runs of cells that
// differ (WriteConsoleOutputW; the console's own scroll left a wrong
// picture under wine). Whatever is left goes out whole when the program
// next reads a key, waits, or runs a command; a console write that
// scrolls the screen goes out before the write returns. Input is taken
// only once a frame is all out, never while its parts are paced. Waits
// block on the console's input handle (and, while a joystick answers, wake
// at its ticks), never spin. Keys wait in a keyboard buffer of 16, as on a
// PC; each pass takes a bounded number of records, so a paste of any size
// costs no memory.
//
// Ctrl-C is a key (the input mode makes it one). While a program runs,
// Ctrl-C, Esc or a press of either joystick button stops it, and other
// keys are thrown away. Ctrl-Break, and a close of the console window,
// come to a control handler: while a program runs they stop it too;
// otherwise the console is given back and the program ends, as on a
// terminal's SIGINT from outside.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/frame_pacer.h"
#include "platform/frame_plan.h"
#include "platform/key_buffer.h"
#include "platform/directory_lock.h"
#include "platform/platform.h"
#include "platform/playing_notice.h"
#include "platform/windows/windows_console.h"
#include "platform/windows/windows_files.h"
#include "platform/windows/windows_handle.h"
#include "platform/windows/windows_interpreter.h"
#include "platform/windows/windows_joystick.h"
#include "platform/windows/windows_keys.h"

namespace soundmenu {

class WindowsPlatform : public Platform, private ScreenObserver, private ProgramWatch {
 public:
  /// Takes over the console; throws NoConsole when there is none. Only one
  /// may exist.
  WindowsPlatform();
  ~WindowsPlatform() override;
  WindowsPlatform(const WindowsPlatform&) = delete;
  WindowsPlatform& operator=(const WindowsPlatform&) = delete;

  /// The lock that keeps a second copy out of `directory`, taken before
  /// anything else is touched.
  static std::unique_ptr<DirectoryLock> lockDirectory(const std::string& directory);

  /// Gives the console back as it was; after a failure report, the report
  /// is written again on the user's own buffer, so that it stays to be
  /// read. Runs once, from any thread; the destructor calls it too.
  void restore();

  // --- Platform ---------------------------------------------------------------
  Screen& screen() override { return screen_; }
  void beginFrame(const Frame& frame) override;
  void openConsole() override {}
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

 private:
  // ScreenObserver
  void consoleWritten(const ConsoleWrite& write) override;
  // ProgramWatch
  void* inputHandle() override { return console_.input(); }
  bool inputReady() override;
  void outputShown() override;
  void* stopEvent() override { return stop_.get(); }
  long msUntilTick() override;
  bool tick() override;
  void programEnded() override;

  void present();
  // The plan's parts that are due (all of them when `all`), rendered.
  void sendDueParts(bool all);
  void render(const PlannedPart& part);
  // False for a part that would change nothing, which waits for no gap.
  bool changesAnything(const PlannedPart& part) const;
  // The pause has begun: plan what waits and start pacing it.
  void queuePacedFrame();
  // Notes the time when something has left since it last looked.
  void noteOutput();
  // Before keys are read, the frame leaves paced as in the pause; a key
  // that comes meanwhile sends the rest at once.
  void sendPacedFrame();
  // Until the next part is due or a record arrives; nothing is taken.
  void waitForPart(long ms);
  // A key is pressed in the console's input, which keeps it.
  bool keyWaiting() const;
  void followClear();
  void writePending();
  // Takes waiting key records into the keyboard buffer, a bounded number
  // per call. With `forProgram` (a program runs) no key is kept: Ctrl-C or
  // Esc is a stop, returned, and any other key is thrown away.
  bool takeInput(bool forProgram);
  // Keys typed while a program ran, or ahead of it, are thrown away.
  void dropKeys();
  // Blocks on the console's input for up to `seconds` (negative: as long
  // as it takes), or until the joystick must be looked at.
  void waitOn(double seconds);

  struct PendingWrite {
    Position from;
    std::string text;
    std::uint8_t attribute;
  };

  WindowsConsole console_;
  Screen screen_;
  WindowsKeys translator_;
  KeyBuffer keys_;
  WindowsJoystick joystick_;
  WindowsFiles files_;
  windows::Handle stop_;
  WindowsInterpreter interpreter_;
  std::vector<PendingWrite> pending_;
  FramePlanner planner_;
  FramePacer pacer_;
  unsigned long writesSeen_ = 0;
  unsigned clearsSeen_ = 0;
  long lastOutputMs_ = 0;  // when something last left for the console
  std::string keptReport_;
  // While a program runs: the joystick's presses when it started, when it
  // last showed something, and the line on how to stop it.
  unsigned long pressesBefore_ = 0;
  long lastShownMs_ = 0;
  PlayingNotice playing_;
  std::atomic<bool> restored_{false};  // the control handler may restore too
};

namespace windows {
/// The program's arguments, from the wide command line, in UTF-8.
std::vector<std::string> arguments();
}  // namespace windows

}  // namespace soundmenu
