// Stand-in until the menu window lands.
#include "menu/window.h"
namespace soundmenu {
Step redraw(Context&) { return Step::InputLoop; }
}  // namespace soundmenu
