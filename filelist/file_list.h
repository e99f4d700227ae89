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
// The load of the file list as it stands, or, when it cannot be opened, the
// rebuild and the load.
Step reloadMenuList(Context& ctx);

}  // namespace soundmenu
