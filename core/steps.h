// The steps the flow of control passes through, and the recovery points
// that take a failed operation. Control passes by continuation: every step
// function returns the step that comes next, and the program loop
// (app/program.h) runs them one after the other, so the stack never grows
// with the number of actions.
#pragma once

namespace soundmenu {

enum class Step {
  StartUp,          // command line, screen and colours, player choice read
  PlayerSetup,      // taken by the player choice recovery point
  InformationText,  // the last stage of the player set-up
  SecondStage,      // calibration, header, the file list presence check
  Rebuild,          // file list rebuild, then the load
  Load,             // menu list load, then the redraw
  Reload,           // after a failed choice: the load, a rebuild only without a file list
  Redraw,           // menu window, pacing pause, hand-over
  InputLoopArming,  // the input loop's trap-arming entry
  InputLoop,        // the input loop's plain entry
  Select,           // Enter or button 1 on the cursor entry
  PlayListRun,      // Play and Replay
  Exit,             // the normal end
  Ended,            // nothing more runs; the exit status is set
};

// At most one is armed at a time.
enum class RecoveryPoint { None, PlayerChoice, InformationText, FileList };

}  // namespace soundmenu
