/*
 * Finds an entry's last column, cut off at kColumns.
 */
#include "platform/frame.h"

#include <algorithm>

#include "text/width.h"

namespace soundmenu {

int FrameEntry::lastColumn() const {
  return std::min(kColumns, nameColumn + textCells(text) - 1);
}

}  // namespace soundmenu
