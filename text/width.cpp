/*
 * Measures UTF-8 text in terminal cells by looking up each decoded character in range tables.
 * textCells adds up the widths, while firstCells stops at a limit. Both must count a leading
 * zero-width character alike, because wrapToCells measures with one and cuts with the other.
 */
#include "text/width.h"

#include <algorithm>
#include <iterator>

#include "text/utf8.h"

namespace soundmenu {

namespace {

struct CodeRange {
  char32_t first;
  char32_t last;
};

#include "width_table.inc"

template <std::size_t N>
bool inTable(const CodeRange (&table)[N], char32_t ch) {
  // Finds the last range that starts at or before `ch`, so the table must be sorted and free of
  // overlaps.
  const auto* it = std::upper_bound(
      std::begin(table), std::end(table), ch,
      [](char32_t c, const CodeRange& r) { return c < r.first; });
  return it != std::begin(table) && ch <= std::prev(it)->last;
}

}  // namespace

int cellWidth(char32_t ch) {
  if (ch < 0x300) return 1;  // nothing below the combining diacritics is 0 or 2
  if (inTable(kZeroWidth, ch)) return 0;
  if (inTable(kDoubleWidth, ch)) return 2;
  return 1;
}

int textCells(std::string_view text) {
  int cells = 0;
  bool base = false;
  // decodeUtf8 advances `i`; the loop has no step of its own.
  for (std::size_t i = 0; i < text.size();) {
    const int width = cellWidth(decodeUtf8(text, i));
    cells += width == 0 && !base ? 1 : width;
    base = true;
  }
  return cells;
}

std::string_view firstCells(std::string_view text, int cells, int& counted) {
  std::size_t kept = 0;
  bool base = false;
  counted = 0;
  for (std::size_t i = 0; i < text.size();) {
    int width = cellWidth(decodeUtf8(text, i));
    if (width == 0 && base) {
      kept = i;  // a mark goes with the character before it
      continue;
    }
    if (width == 0) width = 1;  // shown on a blank of its own
    // Two wide characters in 3 cells: 2 + 2 > 3 stops at the second, leaving `counted` at 2.
    if (counted + width > cells) break;
    counted += width;
    kept = i;
    base = true;
  }
  return text.substr(0, kept);
}

}  // namespace soundmenu
