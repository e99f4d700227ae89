// A menu list as the load builds it, for tests that start in the menu.
#pragma once

#include <string>
#include <vector>

#include "core/state.h"

namespace soundmenu::testing {

// Control entries, `names` (already lower-case, with extensions), 23 blank
// entries; cursor and last selected 1, the traps to be armed at the next
// hand-over, type-ahead count 0.
inline void setMenu(State& s, const std::vector<std::string>& names) {
  s.menu = {"Exit    .zok", "Play    .zok", "Replay  .zok"};
  s.menu.insert(s.menu.end(), names.begin(), names.end());
  s.entryCount = static_cast<int>(s.menu.size());
  s.menu.resize(s.menu.size() + kBlankEntries, "        ");
  s.cursor = s.lastSelected = 1;
  s.buttonEvent = ButtonEvent::None;
  s.armTrapsAtHandOver = true;
  s.typeAheadCount = 0;
}

}  // namespace soundmenu::testing
