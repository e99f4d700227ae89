// What a redraw of the menu window means, handed to the platform as data
// beside the screen model that shows it: the window's rows, the list's
// place, and the cursor entry with its place, its text and whether it is
// announced. The platform plans from it what leaves and when
// (frame_plan.h); speech takes the announced entry from it. No backend
// works out from a row, a column or a prefix which text is the entry.
#pragma once

#include <string>

#include "screen/screen.h"

namespace soundmenu {

struct FrameEntry {
  int row = 0;
  /// Where the entry's field starts: the blanks before the name, which an
  /// announcement writes through the console path with it.
  int fieldColumn = 0;
  /// Where the name starts; the frame ends with the cursor shown here.
  int nameColumn = 0;
  /// The name as the window shows it.
  std::string text;
  /// Also written through the console path, in the highlight colour.
  bool announced = false;

  /// The cells from fieldColumn to the name's last, counted in columns.
  int lastColumn() const;
  bool operator==(const FrameEntry&) const = default;
};

struct Frame {
  /// The window: rows firstRow to lastRow, the entry on firstRow.
  int firstRow = 0, lastRow = 0;
  /// The place in the list of the entry shown on firstRow; two frames'
  /// places give the list's shift between them.
  int listPlace = 0;
  FrameEntry entry;
  bool operator==(const Frame&) const = default;
};

}  // namespace soundmenu
