// The menu window: rows 2 to 24, the cursor entry quiet or announced, the
// pacing pause and the hand-over to the input loop.
#pragma once

#include "core/state.h"

namespace soundmenu {

// Continues with the input loop (its trap-arming entry after a button event).
Step redraw(Context& ctx);

}  // namespace soundmenu
