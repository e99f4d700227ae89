#include "screen/notice.h"

#include <algorithm>

#include "text/width.h"

namespace soundmenu {

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 32 || u == 127) ? '?' : c;
  }
  return out;
}

std::string fittedRow(std::string_view text) {
  const std::string shown = printableText(text);
  int cells = 0;
  std::string fitted(firstCells(shown, kColumns - 1, cells));
  fitted.append(static_cast<std::size_t>(std::max(0, kColumns - 1 - cells)), ' ');
  return fitted;
}

void writeNoticeRow(Screen& screen, int row, std::string_view text) {
  screen.placeCursor(row, 1);
  screen.writeConsole(fittedRow(text));
}

}  // namespace soundmenu
