// Stand-in until the input loop lands.
#include "menu/input.h"
namespace soundmenu {
Step inputLoop(Context& ctx, bool) {
  for (;;) {
    if (!ctx.platform.readKey().empty()) return Step::Exit;
    ctx.platform.waitForInput();
  }
}
void calibrateJoystick(Context&) {}
void serveButtonPresses(Context&) {}
void armButtonTraps(Context&) {}
}  // namespace soundmenu
