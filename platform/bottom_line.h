// One line on the bottom row, which the menu leaves alone: written through
// the console path, so that it is seen and heard, over whatever the row
// held; both cursors go back where they were. A line that stands there
// already is not written again, so that a failure repeated by every line of
// a play list is heard once.
#pragma once

#include <string_view>

#include "screen/screen.h"

namespace soundmenu {

void showOnBottomRow(Screen& screen, std::string_view line);

}  // namespace soundmenu
