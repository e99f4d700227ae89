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
  s.menu = MenuList{"Exit    .zok", "Play    .zok", "Replay  .zok"};
  for (const std::string& name : names) s.menu.add(name);
  s.entryCount = s.menu.size();
  s.menu.add("        ", kBlankEntries);
  s.cursor = s.lastSelected = 1;
  s.buttonEvent = ButtonEvent::None;
  s.armTrapsAtHandOver = true;
  s.typeAheadCount = 0;
}

}  // namespace soundmenu::testing
