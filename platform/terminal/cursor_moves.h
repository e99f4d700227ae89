// The bytes that take the terminal's cursor from a cell where it is known
// to stand to another: the shortest of the cell's address and the moves the
// terminal has (line feeds, a row up, the row's address, a carriage
// return, tabs, a move left or right, the column's address, blanks written
// again). Output translation is off while the program runs, so what is
// counted here is what leaves. Pure.
#pragma once

#include <span>
#include <string>

#include "platform/terminal/terminal_capabilities.h"

namespace soundmenu {

// The cells the terminal shows on the row moved to, and the attribute in
// force (-1: unknown): a blank in that attribute may be passed by writing
// it again, which changes nothing that is seen or heard.
struct RowShown {
  std::span<const Cell> cells;  // empty: none may be written again
  int attribute = -1;
};

std::string shortestMove(const TerminalCapabilities& caps, Position from, Position to,
                         RowShown shown = {});

}  // namespace soundmenu
