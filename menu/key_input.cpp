#include "menu/key_input.h"

#include "menu/input.h"
#include "menu/line_edit.h"

namespace soundmenu {

std::string waitForKey(Context& ctx) {
  Platform& platform = ctx.platform;
  for (;;) {
    std::string key = platform.readKey();
    if (!key.empty()) return key;
    // Served here, a caught press turns the traps off instead of waking the
    // wait again and again.
    serveButtonPresses(ctx);
    calibrateArrivedJoystick(ctx);
    platform.waitForInput();
  }
}

TypedLine readLine(Context& ctx) {
  LineEditor editor(ctx.screen());
  while (!editor.feed(waitForKey(ctx))) {
  }
  return {editor.characters(), editor.cells()};
}

}  // namespace soundmenu
