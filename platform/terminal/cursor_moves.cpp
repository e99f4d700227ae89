#include "platform/terminal/cursor_moves.h"

#include <string_view>

namespace soundmenu {

// From a known place, CR LF and a move right may reach the next row's
// column in fewer bytes than its address, and a move right or a carriage
// return a cell of the same row; the address otherwise.
std::string shortestMove(const TerminalCapabilities& caps, Position from, Position to) {
  std::string best(caps.moveTo(to.row, to.column));
  if (from.column > kColumns) return best;
  const auto consider = [&](std::string_view start, int right) {
    if (right >= kColumns || (right > 0 && caps.columnsRight[right].empty())) return;
    std::string move(start);
    if (right > 0) move += caps.columnsRight[right];
    if (move.size() < best.size()) best = move;
  };
  if (to.row == from.row + 1 && from.row < kRows) consider("\r\n", to.column - 1);
  if (to.row == from.row && to.column > from.column) consider("", to.column - from.column);
  if (to.row == from.row && to.column < from.column) consider("\r", to.column - 1);
  return best;
}

}  // namespace soundmenu
