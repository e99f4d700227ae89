// The key dispatch: which action a key string starts and with which announce
// flag. The tests compare codes only, never the length of the key string, so
// a typed character that shares a scan code's value ("H" and Up arrow, both
// 72) is dispatched like that key.
#pragma once

#include <string>
#include <string_view>

#include "core/state.h"

namespace soundmenu {

enum class CodeOf { LastCharacter, FirstCharacter };

struct KeyTest {
  int code;
  CodeOf readFrom;
  bool announce;  // the announce flag that the action runs with
  Step (*action)(Context&);
};

/// The first test that `key` matches, or nullptr when none does and the key
/// goes to type-ahead.
const KeyTest* matchKey(std::string_view key);

/// Runs the action that `key` (never empty) calls for, with the announce
/// flag of the test that matched (set for type-ahead).
Step dispatchKey(Context& ctx, const std::string& key);

/// Enter: the select action for the cursor entry.
Step selectCursorEntry(Context& ctx);
/// The centre key: shows and announces the cursor entry again.
Step redrawAlone(Context& ctx);

}  // namespace soundmenu
