// The program's global state and the steps its flow of control passes
// through. Control passes by continuation: every step function returns the
// step that comes next, and the program loop (app/program.h) runs them one
// after the other, so the stack never grows with the number of actions.
#pragma once

#include <array>
#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/colours.h"

namespace soundmenu {

enum class Step {
  StartUp,          // steps 1 to 13: command line to the player choice read
  PlayerSetup,      // taken by the player choice recovery point
  InformationText,  // the last stage of the player set-up
  SecondStage,      // steps 14 to 19: calibration to the file list check
  Rebuild,          // file list rebuild, then the load
  Load,             // menu list load, then the redraw
  Redraw,           // menu window, pacing pause, hand-over
  InputLoopArming,  // the input loop's trap-arming entry
  InputLoop,        // the input loop's plain entry
  Select,           // Enter or button 1 on the cursor entry
  PlayListRun,      // Play and Replay
  Exit,             // the normal end
  Ended,            // nothing more runs; the exit status is set
};

enum class RecoveryPoint { None, PlayerChoice, InformationText, FileList };

inline constexpr int kMaxEntries = 4464;
inline constexpr int kBlankEntries = 23;

// What the menu window's own text left on each row (menu/window_rows.cpp).
struct DrawnRows;

struct JoystickThresholds {
  int xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
};

struct State {
  // Menu list, numbered from 1; see entry().
  std::vector<std::string> menu;
  int entryCount = 0;
  int cursor = 0;
  int lastSelected = 0;

  std::string typeAhead;
  int typeAheadCount = 0;
  int savedCursor = 0;
  std::string searchText;

  int announce = 0;     // 1: the redraw writes the entry through the console
  int buttonEvent = 0;  // 0 none, 1 or 2: that button was pressed
  JoystickThresholds thresholds;

  Colours colours;
  std::string commandLine;
  std::array<std::string, 3> playerTable{"play", "plany", "nusound /v:10"};
  std::string playerCommand;

  std::string batchName = "kelotemp.bat";
  int batchOpen = 0;
  int playMode = 0;  // 0 Play, 1 Replay
  std::unique_ptr<WriteStream> batch;

  RecoveryPoint armed = RecoveryPoint::None;
  int exitStatus = 0;

  // Kept by the menu window between redraws; made on its first redraw.
  std::shared_ptr<DrawnRows> drawnRows;

  // Results of the last key wait.
  std::string key;
  int keyCode = 0;
  int keyValue = 0;

  const std::string& entry(int i) const {
    assert(i >= 1 && i <= static_cast<int>(menu.size()) && "entry out of range");
    return menu[i - 1];
  }
};

// What every step works on.
struct Context {
  Platform& platform;
  State state;

  Screen& screen() { return platform.screen(); }
};

}  // namespace soundmenu
