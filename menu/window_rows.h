// The rows of the menu window. Row r (2 to 24) shows the displayed name of
// entry cursor + (r - 2) and seven blanks from column 10, cut so that it
// ends at column 80 at the latest. The window also remembers what its own
// text left on each row (DrawnRows), so that a shorter name drawn over a
// longer one blanks the longer one's tail; a clear of the screen forgets it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/state.h"
#include "screen/screen.h"

namespace soundmenu {

inline constexpr int kFirstMenuRow = 2;
inline constexpr int kLastMenuRow = 24;
inline constexpr int kNameColumn = 10;
inline constexpr int kRowCells = kColumns - kNameColumn + 1;
inline constexpr int kMenuRows = kLastMenuRow - kFirstMenuRow + 1;

/// What the window's own text showed on each row at the end of the last
/// redraw on `screen` since its last clear: `width` cells from column 10,
/// each as it stood, or a mark where another writer's text stood among
/// them. Not part of the shared model: whoever runs the redraws keeps one
/// from each to the next.
struct DrawnRows {
  const Screen* screen = nullptr;
  unsigned clears = 0;
  std::array<int, kMenuRows> width{};
  std::array<std::array<Cell, kRowCells>, kMenuRows> cells{};
  std::array<std::array<bool, kRowCells>, kMenuRows> othersText{};
};

/// The entry without its last four characters (the dot and extension, or
/// ".zok").
std::string_view displayedName(std::string_view entry);

/// The displayed name as the window shows it: cut to the cells from column
/// 10 to 80.
std::string_view shownName(std::string_view entry);

/// Writes rows 24 down to 2 through the screen path in the colour in force,
/// blanking what `drawn` says is left of the window's earlier text.
void drawMenuRows(Screen& screen, DrawnRows& drawn, const State& state);

/// Remembers in `drawn` what rows 2 to 24 show of the window's text; called
/// once the cursor entry has been marked.
void rememberMenuRows(const Screen& screen, DrawnRows& drawn);

}  // namespace soundmenu
