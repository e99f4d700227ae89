// Start-up in its two stages, and the Exit action.
#pragma once

#include "core/state.h"

namespace soundmenu {

// From the command line to the player choice read: the screen, the
// colours and the console. Continues with the second stage.
Step startUp(Context& ctx);
// Calibration, the header, and the file list presence check. Continues with
// the rebuild or the load.
Step secondStage(Context& ctx);
// The normal end: clear, close the batch file and the console, status 0.
Step exitAction(Context& ctx);

// The command line text: leading blanks skipped, up to a CR or NUL, a to z
// in capitals.
std::string commandLineText(std::string_view tail);

}  // namespace soundmenu
