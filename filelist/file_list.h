// The file list rebuild ("dir /b" and "sort" into "all.fls") and the menu
// list load with its filter, limit and blank entries.
#pragma once

#include "core/state.h"

namespace soundmenu {

inline constexpr const char* kFileListName = "all.fls";
inline constexpr const char* kListingName = "a.fls";

// Continues with the load.
Step rebuildFileList(Context& ctx);
// Continues with the redraw.
Step loadMenuList(Context& ctx);

}  // namespace soundmenu
