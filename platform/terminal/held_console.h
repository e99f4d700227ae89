// Console-path cells that the renderer has not sent yet. They are held so
// that each leaves once, as real output at the cursor (what a screen
// reader follows), in the colours the screen path gives its cells
// meanwhile (the highlighted entry), and in the order written.
#pragma once

#include <cstddef>
#include <vector>

#include "screen/screen.h"

namespace soundmenu {

class HeldConsole {
 public:
  void hold(const ConsoleWrite& write);
  void drop() { cells_.clear(); }
  bool empty() const { return cells_.empty(); }
  /// Oldest first.
  const std::vector<ConsoleCell>& cells() const { return cells_; }

  /// How many held cells come before the first one in columns `from` to
  /// `to` of `row` (all of them when none is there).
  std::size_t countBefore(int row, int from, int to) const;
  void dropFirst(std::size_t count);
  void dropWithin(int row, int from, int to);

  /// What to draw for `held`: its character in the colours the model shows
  /// it in now, `rowShift` rows higher (a scroll since); as written where
  /// the model no longer has that character there.
  static Cell asShown(const Screen& screen, const ConsoleCell& held, int rowShift);

 private:
  std::vector<ConsoleCell> cells_;
};

}  // namespace soundmenu
