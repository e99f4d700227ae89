// Player choice file, player set-up, information text, the select action
// and the play list run.
#pragma once

#include "app/state.h"

namespace soundmenu {

inline constexpr const char* kPlayerChoiceName = "tarnevol.cfg";
inline constexpr const char* kInformationTextName = "tarnevol.txt";

// Start-up step 13; throws OperationFailed when the file yields no item.
void readPlayerChoice(Context& ctx);
// Continues with the information text.
Step playerSetup(Context& ctx);
// Continues with the second start-up stage.
Step informationText(Context& ctx);
// Enter or button 1: Exit, Play, Replay or a new play list line.
Step selectAction(Context& ctx);
// Play or Replay as the play mode says; continues with the redraw.
Step playListRun(Context& ctx);
// Empties waiting keys (32 reads), waits for the next; sets key, keyCode,
// keyValue in the state.
void keyWait(Context& ctx);

}  // namespace soundmenu
