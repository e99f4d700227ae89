// Keyboard reads of the search and help screens. Keys already waiting are
// never discarded first: a key typed ahead ends the wait or joins the line.
// Joystick presses never end these waits; a caught press is served by the
// button routine between two reads and left to the redraw that follows.
#pragma once

#include <string>
#include <vector>

#include "core/state.h"

namespace soundmenu {

/// The next key string, blocking in the platform until one is typed.
std::string waitForKey(Context& ctx);

struct TypedLine {
  std::vector<std::string> characters;  // without the Enter
  int cells = 0;  // what its echo covers (see LineEditor::cells)
};

/// Reads a line at the screen path cursor with echo and line editing
/// (see LineEditor).
TypedLine readLine(Context& ctx);

}  // namespace soundmenu
