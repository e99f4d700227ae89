// The bytes that take the terminal's cursor from a cell where it is known
// to stand to another: the shortest of the cell's address and the moves the
// terminal has. Output translation of line feeds is off while the program
// runs, so what is counted here is what leaves. Pure.
#pragma once

#include <string>

#include "platform/terminal/terminal_capabilities.h"

namespace soundmenu {

std::string shortestMove(const TerminalCapabilities& caps, Position from, Position to);

}  // namespace soundmenu
