// The navigation actions: line and page moves, group jumps, top, end, the
// last selected entry and type-ahead. Each changes only the cursor and the
// type-ahead state (buffer, count, saved cursor) and continues with the
// redraw; none writes to the screen or waits.
#pragma once

#include <string_view>

#include "core/state.h"

namespace soundmenu {

/// Cursor minus 1, not below 1.
Step lineUp(Context& ctx);
/// Cursor plus 1; past the entry count back to entry 1 (Exit).
Step lineDown(Context& ctx);
/// Cursor minus 22, not below 1.
Step pageUp(Context& ctx);
/// Cursor plus 22, not above the entry count.
Step pageDown(Context& ctx);

/// First entry of the nearest lower initial character (codes down to 32).
/// Finding a group leaves the type-ahead count at 1 with that initial as the
/// buffer; finding none puts the cursor back and leaves the count at 0.
Step groupBack(Context& ctx);
/// First entry of the nearest higher initial character (codes up to 128);
/// the first code is looked for only from the cursor on.
Step groupForward(Context& ctx);

/// Cursor 1, type-ahead count 0.
Step goToTop(Context& ctx);
/// Cursor at the entry count, type-ahead count 0.
Step goToEnd(Context& ctx);
/// Cursor at the last selected entry; the type-ahead state is kept.
Step returnToLastSelected(Context& ctx);

/// Appends `key` (lower-cased, A to Z only) to the type-ahead buffer and
/// moves to the first entry from the cursor on that begins with it; a new
/// type-ahead (count 0) starts at entry 4. A key that finds nothing changes
/// nothing.
Step typeAhead(Context& ctx, std::string_view key);

}  // namespace soundmenu
