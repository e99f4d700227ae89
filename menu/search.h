// Search (F2), repeat search (F3) and the help screen (F1).
#pragma once

#include "core/state.h"

namespace soundmenu {

// Each continues with the redraw.
Step searchAction(Context& ctx);
Step repeatSearch(Context& ctx);
Step helpScreen(Context& ctx);

}  // namespace soundmenu
