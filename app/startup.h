// Start-up in its two stages, and the Exit action.
#pragma once

#include "core/state.h"

namespace soundmenu {

// Steps 1 to 13. Continues with the second stage.
Step startUp(Context& ctx);
// Steps 14 to 19. Continues with the rebuild or the load.
Step secondStage(Context& ctx);
// The normal end: clear, close the batch file and the console, status 0.
Step exitAction(Context& ctx);

// The command line text of step 1: leading blanks skipped, up to a CR or NUL,
// a to z in capitals.
std::string commandLineText(std::string_view tail);

}  // namespace soundmenu
