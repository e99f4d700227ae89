// The one interface between the program and the machine: text screen and
// console, keyboard, joystick A with its button traps, clock, command
// interpreter and files. Everything outside platform/ uses only this.
//
// Expected failures (a file that cannot be opened, created, read or
// deleted; an interpreter that cannot run) are thrown as OperationFailed and
// routed by the program to the armed recovery point; nothing else catches
// them.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/frame.h"
#include "screen/screen.h"

namespace soundmenu {

class OperationFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user asked to leave where the menu cannot be seen (a terminal too
// small for it, whose notice names the key): the program ends at once,
// with status 0 as after Exit. Thrown by the backend where it reads keys.
class UserLeft : public std::runtime_error {
 public:
  UserLeft() : std::runtime_error("left at the user's request") {}
};

// A file open for reading. read() gives up to `size` bytes, 0 at the
// physical end; it throws OperationFailed when the file cannot be read.
// Destroying the object closes the file.
class ReadStream {
 public:
  virtual ~ReadStream() = default;
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// A file open for writing. Every line reaches the file (the disk, on a real
// machine) before writeLine() returns, so nothing written is lost on any
// later way out. Destroying the object closes the file.
class WriteStream {
 public:
  virtual ~WriteStream() = default;
  // Writes `text` followed by CR LF; throws OperationFailed on failure.
  virtual void writeLine(std::string_view text) = 0;
};

/// The longest command line the interpreter takes, as DOS's command tail
/// holds it; a player command longer than this could never run.
inline constexpr std::size_t kMaxCommandLine = 124;

class Platform {
 public:
  virtual ~Platform() = default;

  // --- text screen and console ---------------------------------------------
  // The 80x25 model that both write paths fill. The backend shows it; it
  // gathers the changes until the program next waits or reads the keyboard
  // (a console line end that scrolls the screen goes out at once).
  virtual Screen& screen() = 0;
  // The menu begins a frame: what the redraw is about to write into the
  // model means `frame`. The backend plans from it how the frame leaves
  // (frame_plan.h) in the pause that follows.
  virtual void beginFrame(const Frame& frame) = 0;
  // Opens the console channel; throws OperationFailed when it cannot.
  virtual void openConsole() = 0;
  virtual void closeConsole() = 0;

  // --- keyboard ---------------------------------------------------------------
  // The key string of the next waiting key (one character, or NUL and a scan
  // code), removed from the buffer; "" at once when none is waiting.
  virtual std::string readKey() = 0;
  // Blocks until a key may be waiting, a joystick reading may have changed,
  // a joystick has arrived, or a caught button press may be waiting to be
  // served. May return early; never spins.
  virtual void waitForInput() = 0;

  // --- joystick A -----------------------------------------------------------
  // Axis 0 horizontal, 1 vertical; 0..255. A joystick that does not answer
  // or has gone away reads as the rest position of the last calibration (0
  // before any).
  virtual int readAxis(int axis) = 0;
  // The calibration took these readings as the joystick's rest position.
  virtual void joystickRestsAt(int x, int y) = 0;
  // True once after a joystick has been plugged in or has come back and
  // given its first state; until then it reads as the rest position, so
  // that the thresholds in force stay right, and the program calibrates it
  // when it takes the arrival.
  virtual bool takeJoystickArrival() = 0;
  // Turns the trap of button 1 or 2 on or off. Turning it on forgets a press
  // held from before.
  virtual void setTrap(int button, bool on) = 0;
  // Bit 0 for button 1, bit 1 for button 2: presses caught at a clock tick
  // while the trap was on and not yet served. Taking them marks them served.
  virtual unsigned takeCaughtPresses() = 0;

  // --- clock ------------------------------------------------------------------
  // Seconds since midnight, in hundredths.
  virtual float clock() = 0;
  // Sleeps for up to `seconds`: less when a caught press may be waiting to
  // be served, a signal came or keys arrived (which are taken in, not given
  // out). Used between the readings of a pause; never spins.
  virtual void pauseFor(double seconds) = 0;

  // --- command interpreter --------------------------------------------------
  // Runs one command line and waits until it ends. Throws OperationFailed
  // when the interpreter cannot run or the line is longer than
  // kMaxCommandLine.
  virtual void runCommandLine(std::string_view line) = 0;
  // True when a command line starting with the word `program` would find
  // the program to start (on PATH), so that a missing player can be named.
  // A backend that cannot tell says true: the run then says what is wrong.
  virtual bool programInstalled(std::string_view /*program*/) { return true; }

  // --- files (names in the current directory; any case matches) -----------
  virtual std::unique_ptr<ReadStream> openRead(std::string_view name) = 0;
  // Creates the file afresh: one that exists is replaced by a new file, never
  // truncated in place, so that another name of the old one keeps its bytes.
  virtual std::unique_ptr<WriteStream> openWrite(std::string_view name) = 0;
  virtual void remove(std::string_view name) = 0;

  // --- what the user answered before -------------------------------------------
  // The answer kept for `hash`, the content hash of a file that the program
  // did not write and asked about: true to run it, false not to; nullopt
  // when none is kept. A backend with nowhere to keep answers keeps none.
  virtual std::optional<bool> trustAnswer(std::string_view hash) {
    (void)hash;
    return std::nullopt;
  }
  // Keeps the answer for later runs; when it cannot be kept, the next run
  // asks again, which is no failure.
  virtual void rememberTrust(std::string_view hash, bool yes) {
    (void)hash;
    (void)yes;
  }

  // --- the program's way out --------------------------------------------------
  // Writes the failure report (one or more lines, each ended by "\n" but
  // the last) below what the screen shows; the backend keeps it to show
  // again after the terminal is restored.
  virtual void reportFailure(std::string_view report) = 0;
  // True when standard input and output are both the console.
  virtual bool consoleIsInteractive() = 0;
};

}  // namespace soundmenu
