// Stand-in until the file list unit lands.
#include "filelist/file_list.h"
namespace soundmenu {
Step rebuildFileList(Context&) { return Step::Load; }
Step loadMenuList(Context& ctx) {
  State& s = ctx.state;
  s.menu = {"Exit    .zok", "Play    .zok", "Replay  .zok"};
  s.entryCount = 3;
  s.menu.resize(3 + kBlankEntries, "        ");
  s.cursor = s.lastSelected = s.buttonEvent = 1;
  s.typeAheadCount = 0;
  return Step::Redraw;
}
}  // namespace soundmenu
