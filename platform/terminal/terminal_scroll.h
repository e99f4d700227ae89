// The bytes that move rows of the terminal up or down: a scroll region and
// line feeds or a scroll by a count, or deleted and inserted lines, the
// cheaper the terminal has. Pure.
#pragma once

#include <optional>
#include <string>

#include "platform/terminal/terminal_capabilities.h"

namespace soundmenu {

// A scroll's bytes, where it leaves the cursor (nothing: unknown) and what
// it costs, the moves it saves the rows after it counted.
struct Scroll {
  std::string bytes;
  std::optional<Position> cursorAfter;
  int price = 0;
  bool erasesBelow = false;  // the rows below `bottom` erased as well (from the cursor's cell on)
};

bool canScroll(const TerminalCapabilities& caps);

/// Rows `top` to `bottom` moved up by `shift` rows (down when negative),
/// the rows below left where they are. `cursor` is where the terminal's
/// cursor stands, when known; `rowsFollow`: rows are drawn after it;
/// `blankBelow`: every row below `bottom` is blank in the colour in force,
/// so that a shift that leaves nothing may erase them as well;
/// `restOfRowBlank`: so are the cursor's cell and those after it on its row.
Scroll scrollSequence(const TerminalCapabilities& caps, std::optional<Position> cursor,
                      int top, int bottom, int shift, bool rowsFollow, bool blankBelow = false,
                      bool restOfRowBlank = false);

}  // namespace soundmenu
