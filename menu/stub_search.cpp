// Stand-in until search and help land.
#include "menu/search.h"
namespace soundmenu {
Step searchAction(Context&) { return Step::Redraw; }
Step repeatSearch(Context&) { return Step::Redraw; }
Step helpScreen(Context&) { return Step::Redraw; }
}  // namespace soundmenu
