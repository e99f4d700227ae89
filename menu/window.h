// The menu window: rows 2 to 24, the cursor entry quiet or announced, the
// pacing pause and the hand-over to the input loop.
#pragma once

#include "core/state.h"
#include "menu/window_rows.h"

namespace soundmenu {

// Continues with the input loop (its trap-arming entry after a button event).
// `drawn` is what the window drew last; the caller keeps it from one redraw
// to the next.
Step redraw(Context& ctx, DrawnRows& drawn);

}  // namespace soundmenu
