// The renderer's changes: when the menu list has moved by a few rows, the
// terminal scrolls the rows beneath the header first (a scroll region and
// line feeds, or deleted and inserted lines), so that only the rows that are
// new need drawing; then each row's changed stretch goes out whole.
#include <algorithm>
#include <cstdlib>

#include "platform/terminal/terminal_renderer.h"

namespace soundmenu {

namespace {

constexpr int kListTop = 2;      // the first row that moves with the list
constexpr int kListBottom = 24;  // the last; row 25 stays
constexpr int kBlankSource = 0;  // a row scrolled in: blank

// What one row costs to bring from `have` to the model's `row`, roughly in
// bytes: a cursor address and the stretch from the first to the last
// changed cell.
int rowCost(const Screen& screen, int row, const std::array<Cell, kColumns>& have) {
  int first = 0, last = 0;
  for (int c = 1; c <= kColumns; ++c) {
    if (screen.cell(row, c) == have[c - 1]) continue;
    if (first == 0) first = c;
    last = c;
  }
  return first == 0 ? 0 : 8 + (last - first + 1);
}

std::array<Cell, kColumns> modelRow(const Screen& screen, int row) {
  std::array<Cell, kColumns> cells;
  for (int c = 1; c <= kColumns; ++c) cells[c - 1] = screen.cell(row, c);
  return cells;
}

}  // namespace

// On a terminal of 24 rows the list's last row is not shown: the list
// moves on the terminal's rows 2 to 23.
int TerminalRenderer::listBottom() const { return shortScreen() ? kListBottom - 1 : kListBottom; }

// While the cursor stands where the model wants it, the changes go out
// between a saved and a restored cursor: the cursor comes back without being
// addressed, which a reader would take as a move to read that row again.
void TerminalRenderer::drawChanges(const Screen& screen, std::string& out,
                                   const PlannedPart* list) {
  const Position cursor = screen.hardwareCursor();
  const bool keepCursor = !caps_.saveCursor.empty() && atKnown_ &&
                          at_ == cursor && screen.cursorVisible() &&
                          cursorVisible_ == 1;
  if (!keepCursor) {
    drawChangedRows(screen, list, out);
    return;
  }
  const int attr = attribute_;
  std::string changes;
  drawChangedRows(screen, list, changes);
  if (changes.empty()) return;
  out += caps_.saveCursor;
  out += changes;
  // Restoring the cursor may restore the attribute as well; make both agree.
  if (attr >= 0) setAttribute(static_cast<std::uint8_t>(attr), out);
  out += caps_.restoreCursor;
  at_ = cursor;
  atKnown_ = true;
}

void TerminalRenderer::drawChangedRows(const Screen& screen, const PlannedPart* list,
                                       std::string& out) {
  const bool scroll = scrollAllowed_;
  scrollAllowed_ = true;
  if (list == nullptr) {
    if (scroll) scrollToMatch(screen, kListTop, listBottom(), true, 0, out);
    for (int r = 1; r <= kRows; ++r) drawRow(screen, r, out);
    return;
  }
  if (scroll)
    scrollToMatch(screen, list->from, std::min(list->to, listBottom()), false, list->shift, out);
  for (int r = list->from; r <= list->to; ++r) drawRow(screen, r, out);
}

void TerminalRenderer::drawRow(const Screen& screen, int row, std::string& out) {
  const Row want = modelRow(screen, row);
  const Row& have = shown_[row - 1];
  int first = 0, last = 0;
  for (int c = 1; c <= kColumns; ++c) {
    if (want[c - 1] == have[c - 1]) continue;
    if (first == 0) first = c;
    last = c;
  }
  if (first == 0) return;

  // Where the model's row turns blank up to its end, one erase may do
  // instead of the blanks.
  const std::uint8_t tailAttr = want[kColumns - 1].attr;
  int tail = kColumns + 1;
  while (tail > 1 && want[tail - 2] == Cell{U' ', tailAttr}) --tail;
  int eraseFrom = 0;
  if (tail <= last && canErase(tailAttr) && !caps_.eraseToEndOfLine.empty()) {
    const int from = std::max(tail, first);
    if (caps_.eraseToEndOfLine.size() < static_cast<std::size_t>(last - from + 1))
      eraseFrom = from;
  }
  const int end = eraseFrom != 0 ? eraseFrom - 1 : last;

  // The changed stretch goes out whole: an unchanged gap shorter than the
  // cursor address that would skip it is sent again.
  for (int c = first; c <= end;) {
    if (want[c - 1] != shown_[row - 1][c - 1]) {
      c = drawModelCell(want, row, c, out);
      continue;
    }
    int next = c;
    while (next <= end && want[next - 1] == shown_[row - 1][next - 1]) ++next;
    if (next > end) break;
    if (static_cast<std::size_t>(next - c) < shortestMove({row, c}, {row, next}).size())
      while (c < next) c = drawModelCell(want, row, c, out);
    c = next;
  }
  if (eraseFrom != 0) eraseToEnd(row, eraseFrom, tailAttr, out);
  // Writing over half of a wide character loses its other half: draw what
  // is still not as the model has it.
  for (int c = 1; c <= kColumns;)
    c = want[c - 1] != shown_[row - 1][c - 1] ? drawModelCell(want, row, c, out) : c + 1;
}

// Draws the model's cell at `column` (a wide character from its first
// cell); gives the column after it.
int TerminalRenderer::drawModelCell(const Row& want, int row, int column,
                                    std::string& out) {
  const Cell& cell = want[column - 1];
  if (cell.isContinuation()) {
    if (column > 1) drawCell(Position{row, column - 1}, want[column - 2], out);
    return column + 1;
  }
  drawCell(Position{row, column}, cell, out);
  return column + (cell.width == 2 && column < kColumns ? 2 : 1);
}

bool TerminalRenderer::canScroll() const {
  return caps_.scrollRegions ||
         (!caps_.deleteLine.empty() && !caps_.insertLine.empty());
}

// Finds the scroll of rows `top` to `bottom` by some rows that leaves the
// least to draw, comparing what the terminal shows with the model, and
// makes it when it saves bytes. With `alsoBelowTop`, the scroll may also
// leave row `top` to be drawn on its own and scroll from the row below it.
// `planned` is tried first and kept on a tie.
void TerminalRenderer::scrollToMatch(const Screen& screen, int top, int bottom,
                                     bool alsoBelowTop, int planned, std::string& out) {
  if (!canScroll() || bottom <= top) return;
  const std::uint8_t fill = fillAttribute(screen, bottom);
  Row blank;
  blank.fill(Cell{U' ', fill});
  std::array<std::array<int, kRows + 1>, kRows + 1> costs;
  for (auto& row : costs) row.fill(-1);
  const auto cost = [&](int row, int source) {
    int& known = costs[row][source];
    if (known < 0)
      known = rowCost(screen, row, source == kBlankSource ? blank : shown_[source - 1]);
    return known;
  };

  int best = 0;
  for (int r = top; r <= bottom; ++r) best += cost(r, r);
  int bestTop = 0, bestShift = 0, bestRows = 0;
  const auto tryScroll = [&](int from, int shift) {
    // A shift of the whole height scrolls every row out.
    if (shift == 0 || std::abs(shift) > bottom - from + 1) return;
    int rows = 0;
    for (int r = top; r < from; ++r) rows += cost(r, r);
    for (int r = from; r <= bottom && rows < best; ++r) {
      const int source = r + shift;
      rows += source >= from && source <= bottom ? cost(r, source) : cost(r, kBlankSource);
    }
    const int total = rows < best ? rows + scrollSequence(from, bottom, shift, rows > 0).price : rows;
    if (total < best) {
      best = total;
      bestRows = rows;
      bestTop = from;
      bestShift = shift;
    }
  };
  // A planned jump beyond the rows moves them all out.
  const int height = bottom - top + 1;
  tryScroll(top, std::clamp(planned, -height, height));
  for (int from = top; from <= (alsoBelowTop ? top + 1 : top); ++from)
    for (int shift = from - bottom - 1; shift <= bottom - from + 1; ++shift) tryScroll(from, shift);
  if (bestShift == 0) return;
  setAttribute(fill, out);
  const Scroll scroll = scrollSequence(bestTop, bottom, bestShift, bestRows > 0);
  out += scroll.bytes;
  atKnown_ = scroll.cursorAfter.has_value();
  if (atKnown_) at_ = *scroll.cursorAfter;
  shiftShown(bestTop, bottom, bestShift, fill);
}

// Rows `top` to `bottom` moved up by `shift` rows (down when negative), the
// rows below left where they are, the cheaper way the terminal has: in a
// scroll region (which loses the cursor), or by deleted and inserted lines
// from where the cursor stands (which leaves it on the first new row).
TerminalRenderer::Scroll TerminalRenderer::scrollSequence(int top, int bottom, int shift,
                                                          bool rowsFollow) const {
  const int count = std::abs(shift);
  // By the count, or one at a time, whichever is shorter.
  const auto times = [count](std::string& s, const TerminalCapabilities::ByCount& byCount,
                             const std::string& one) {
    std::string each;
    for (int i = 0; i < count; ++i) each += one;
    s += !byCount[count].empty() && (one.empty() || byCount[count].size() < each.size())
             ? byCount[count]
             : each;
  };
  std::optional<Scroll> region;
  if (caps_.scrollRegions) {
    std::string s = caps_.scrollRegion(top, bottom);
    // Scrolling by a count needs no cursor in the region's edge row.
    const TerminalCapabilities::ByCount& byCount =
        shift > 0 ? caps_.scrollUpBy : caps_.scrollDownBy;
    std::string lines(caps_.moveTo(shift > 0 ? bottom : top, 1));
    times(lines, {}, shift > 0 ? caps_.index : caps_.reverseIndex);
    s += !byCount[count].empty() && byCount[count].size() < lines.size() ? byCount[count]
                                                                              : lines;
    s += caps_.resetScrollRegion();
    // The first new row is then reached by its address, not a short move.
    const int price = static_cast<int>(s.size()) + (rowsFollow ? kLostCursorPrice : 0);
    region = Scroll{std::move(s), std::nullopt, price};
  }
  if (caps_.deleteLine.empty() || caps_.insertLine.empty()) return *region;
  // Deleting lines pulls the rows below up as well; inserting as many above
  // them pushes them back.
  const int gapRow = bottom + 1 - count;
  const Position deleteAt{shift > 0 ? top : gapRow, 1}, insertAt{shift > 0 ? gapRow : top, 1};
  std::string s = atKnown_ ? shortestMove(at_, deleteAt)
                           : std::string(caps_.moveTo(deleteAt.row, deleteAt.column));
  times(s, caps_.deleteLines, caps_.deleteLine);
  s += shortestMove(deleteAt, insertAt);
  times(s, caps_.insertLines, caps_.insertLine);
  const int price = static_cast<int>(s.size());
  if (region && region->price <= price) return *region;
  return Scroll{std::move(s), insertAt, price};
}

void TerminalRenderer::shiftShown(int top, int bottom, int shift,
                                  std::uint8_t fill) {
  Row blank;
  blank.fill(Cell{U' ', fill});
  if (shift > 0) {
    for (int r = top; r <= bottom; ++r)
      shown_[r - 1] = r + shift <= bottom ? shown_[r + shift - 1] : blank;
  } else {
    for (int r = bottom; r >= top; --r)
      shown_[r - 1] = r + shift >= top ? shown_[r + shift - 1] : blank;
  }
}

// The attribute that rows scrolled in on `row` are blank in: the model's
// colour there when the terminal erases in the colour set, else its own.
std::uint8_t TerminalRenderer::fillAttribute(const Screen& screen,
                                             int row) const {
  const std::uint8_t attr = screen.cell(row, kColumns).attr;
  return canErase(attr) ? attr : kPlainAttribute;
}

}  // namespace soundmenu
