// Player choice file, player set-up, information text, the select action
// and the play list run.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/state.h"

namespace soundmenu {

inline constexpr const char* kPlayerChoiceName = "tarnevol.cfg";
inline constexpr const char* kInformationTextName = "tarnevol.txt";
inline constexpr const char* kBatchName = "kelotemp.bat";

// The players the set-up offers, numbered 1 to 3.
inline constexpr std::array<std::string_view, 3> kPlayerTable{
    "play", "plany", "nusound /v:10"};

// What the key wait gives: the key string, its key code (the last
// character's) and its numeric value (the digit of a digit key, else 0).
struct WaitedKey {
  std::string key;
  int code = 0;
  int value = 0;
};

// At start-up; throws OperationFailed when the file yields no item.
void readPlayerChoice(Context& ctx);
// Continues with the information text.
Step playerSetup(Context& ctx);
// Continues with the second start-up stage.
Step informationText(Context& ctx);
// Enter or button 1: Exit, Play, Replay or a new play list line.
Step selectAction(Context& ctx);
// The file list recovery point's way on when the select action could not
// write the play list: says what failed on the bottom row and continues
// with the reload, the cursor to come back on the entry chosen.
Step failedChoice(Context& ctx, const OperationFailed& failure);
// Play or Replay as the play mode says; continues with the redraw.
Step playListRun(Context& ctx);
// Empties waiting keys (32 reads), then waits for the next and gives it.
WaitedKey keyWait(Context& ctx);

}  // namespace soundmenu
