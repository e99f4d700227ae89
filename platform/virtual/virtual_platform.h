// The in-memory platform that the tests drive: an 80x25 screen model,
// scripted keys, joystick readings and button presses, a virtual clock that
// the program's own reads advance, files in memory that can be told to fail,
// and the command interpreter over those files, which records every line it
// is given and every outside program it would start.
//
// When the program waits for input and the script holds nothing more, the
// platform throws ScriptEnded, which ends the run for the test.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/button_traps.h"
#include "platform/frame_pacer.h"
#include "platform/frame_plan.h"
#include "platform/platform.h"
#include "platform/key_buffer.h"
#include "platform/key_codes.h"
#include "platform/speech_output.h"
#include "platform/times.h"
#include "text/ascii.h"

namespace soundmenu {

struct ScriptEnded {};

class VirtualPlatform : public Platform {
 public:
  VirtualPlatform();

  // --- script ---------------------------------------------------------------
  // A key string that becomes readable at virtual time `at` (0: at once).
  void pushKey(std::string key, double at = 0);
  void pushKeys(std::initializer_list<std::string> keys);
  // Every read of `axis` from now on gives `value`.
  void setAxis(int axis, int value);
  // Readings given one per read, before falling back to the setAxis value.
  void queueAxisReadings(int axis, std::vector<int> readings);
  // Button held down from `from` up to (not including) `to`, virtual seconds.
  void holdButton(int button, double from, double to);
  // The joystick is pulled out: from now on it reads as the rest position
  // of the last calibration, its holds end and queued readings are dropped.
  void unplugJoystick();
  // It is plugged in again: it reads as the rest position until the program
  // takes the arrival, then as setAxis gives.
  void plugJoystick();
  bool joystickPlugged() const { return plugged_; }
  // Plugged in again and not yet taken by the program.
  bool joystickArrivalPending() const { return arrival_; }
  // The readings the last calibration reported as the rest position.
  int restReading(int axis) const { return rest_[axis]; }
  // Explicit clock readings, given one per clock() call before the default.
  void queueClockReadings(std::vector<float> readings);
  // Each clock() read advances the virtual time by this much (one tick).
  double clockStep = kClockTickSeconds;
  double now = 36000.0;  // virtual seconds since midnight

  // Scripted keys reach the keyboard buffer of the terminal backend
  // (KeyBuffer, 16 keys) when their time has come: one that comes while it
  // is full is dropped and counted, and the bell it rings is counted too.
  long droppedKeys = 0;
  long bells = 0;
  // Keys readable now (their time has come) and not yet read.
  std::size_t waitingKeys() const;

  // --- files ------------------------------------------------------------------
  std::map<std::string, std::string> files;  // name as created -> bytes
  std::set<std::string> failOpenRead;        // lower-cased names
  std::set<std::string> failCreate;          // lower-cased names
  std::set<std::string> failRemove;          // lower-cased names
  // Lower-cased names that stand as symbolic links planted by someone
  // else: read through (as the entry of `files`, if any), never created or
  // written; creating one fails, saying what it is.
  std::set<std::string> links;
  bool readOnly = false;       // every create and remove fails
  std::optional<std::size_t> diskFreeBytes;  // writes past this fail
  bool hasFile(std::string_view name) const;
  const std::string* findFile(std::string_view name) const;
  // Names of the current directory (for "dir /b").
  std::vector<std::string> directory() const;

  // --- command interpreter -------------------------------------------------
  std::vector<std::string> commandLines;  // every line run, in order
  bool interpreterFails = false;           // every run throws
  int interpreterFailsAfter = -1;          // runs that succeed before failing
  // Runs a line once it is recorded. The default clears the screen for "cls"
  // in clsAttribute and hands anything else to runInterpreter.
  std::function<void(std::string_view)> onCommand;
  std::uint8_t clsAttribute = 7;
  // The interpreter proper over these files; the default runs the command
  // interpreter and clears stopRequested when it returns. When empty, lines
  // other than "cls" do nothing.
  std::function<void(std::string_view)> runInterpreter;
  // Clears the screen in clsAttribute, as "cls" does.
  void clearInClsColour();

  // --- outside programs, recorded instead of started -----------------------
  // argv of every program started, after quote removal and case resolution.
  std::vector<std::vector<std::string>> spawned;
  // Runs for each program started, after it is recorded (to write output,
  // push keys, or set stopRequested).
  std::function<void(const std::vector<std::string>& argv)> onSpawn;
  // Program names (argv[0] as written) that are not found.
  std::set<std::string> missingPrograms;
  // What a program writes to its standard output, by program name.
  std::map<std::string, std::string> programOutput;
  // What a program writes to its standard error (kept, never shown), and
  // its exit status when not 0, by program name.
  std::map<std::string, std::string> programErrors;
  std::map<std::string, int> programStatus;
  // The user asked to stop: the running batch file's other lines are
  // skipped. Cleared when the interpreter returns.
  bool stopRequested = false;

  // --- what the program did ------------------------------------------------
  // The frames the menu began, and each part of their plans (and of the
  // console lines') as it left, at the virtual time it left; `frame` is how
  // many frames had begun when it was planned, `text` what the model shows
  // in an Entry part's cells.
  struct SentPart {
    double at;
    PlannedPart part;
    std::size_t frame;
    std::string text;
  };
  std::vector<Frame> frames;
  std::vector<SentPart> sentParts;
  std::vector<std::string> consoleOutput;  // each console-path write
  // What the terminal backend's speech would say, when switched on.
  std::vector<Utterance> spoken;
  // An outside program's own output is written from now on, or no more:
  // it is not spoken.
  void outsideProgramWrites(bool yes) { speech_.outsideProgramWrites(yes); }
  std::vector<std::string> reports;        // failure reports
  // The answers kept about files the program did not write, by hash.
  std::map<std::string, bool> trusted;
  bool consoleOpen = false;
  bool consoleFails = false;
  bool interactive = false;
  std::vector<std::pair<int, bool>> trapChanges;  // (button, on)
  int clockReads = 0;
  std::vector<double> pauses;  // what each pauseFor() asked for, in seconds

  // --- Platform ---------------------------------------------------------------
  Screen& screen() override { return screen_; }
  void beginFrame(const Frame& frame) override;
  void openConsole() override;
  void closeConsole() override;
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
  // Every program but the missingPrograms.
  bool programInstalled(std::string_view program) override {
    return missingPrograms.count(std::string(program)) == 0;
  }
  std::unique_ptr<ReadStream> openRead(std::string_view name) override;
  std::unique_ptr<WriteStream> openWrite(std::string_view name) override;
  void remove(std::string_view name) override;
  void reportFailure(std::string_view report) override;
  bool consoleIsInteractive() override { return interactive; }
  std::optional<bool> trustAnswer(std::string_view hash) override;
  void rememberTrust(std::string_view hash, bool yes) override;

  // Writes `bytes` to the file `name` (used by the write streams).
  void appendToFile(const std::string& name, std::string_view bytes);

 private:
  struct Observer : ScreenObserver {
    VirtualPlatform* owner = nullptr;
    void consoleWritten(const ConsoleWrite& write) override;
  };
  struct TimedKey {
    std::string key;
    double at;
  };
  struct Hold {
    double from, to;
  };

  // Moves the scripted keys whose time has come into the keyboard buffer.
  void admitKeys();
  // Tells the button traps of the holds' presses and releases up to now.
  void sampleButtons();
  bool buttonDownAt(int button, double t) const;
  std::optional<double> nextEventTime() const;
  // Starts a plan when something waits for one and none is under way, and
  // sends what is due (all of it, at the times it falls due, when `all`).
  void sendFrameParts(bool all);
  void record(const PlannedPart& part, double at);

  Screen screen_;
  Observer observer_;
  SpeechOutput speech_{[this](Utterance u) { spoken.push_back(std::move(u)); }};
  FramePlanner planner_;
  FramePacer pacer_;
  std::deque<TimedKey> keys_;  // scripted, not yet come
  KeyBuffer buffer_;
  int axisValue_[2] = {0, 0};
  std::deque<int> axisQueue_[2];
  std::deque<float> clockQueue_;
  int rest_[2] = {0, 0};
  bool plugged_ = true;
  bool arrival_ = false;
  std::vector<Hold> holds_[2];  // by button
  ButtonTraps traps_;
  double buttonsSampledUpTo_ = 0;  // the holds' changes up to here are told
  int commandRuns_ = 0;
};

}  // namespace soundmenu
