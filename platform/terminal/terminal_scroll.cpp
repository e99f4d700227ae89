#include "platform/terminal/terminal_scroll.h"

#include <cstdlib>

#include "platform/terminal/cursor_moves.h"

namespace soundmenu {

namespace {

// About what reaching a row by its address costs over a short move.
constexpr int kLostCursorPrice = 4;

// `one` `count` times, or the capability by the count where that is
// shorter.
void appendTimes(std::string& s, int count, const TerminalCapabilities::ByCount& byCount,
                 const std::string& one) {
  std::string each;
  for (int i = 0; i < count; ++i) each += one;
  s += !byCount[count].empty() && (one.empty() || byCount[count].size() < each.size())
           ? byCount[count]
           : each;
}

// In a scroll region, which loses the cursor.
Scroll inRegion(const TerminalCapabilities& caps, int top, int bottom, int shift,
                bool rowsFollow) {
  const int count = std::abs(shift);
  std::string s = caps.scrollRegion(top, bottom);
  // Scrolling by a count needs no cursor in the region's edge row.
  const TerminalCapabilities::ByCount& byCount = shift > 0 ? caps.scrollUpBy : caps.scrollDownBy;
  std::string lines(caps.moveTo(shift > 0 ? bottom : top, 1));
  appendTimes(lines, count, {}, shift > 0 ? caps.index : caps.reverseIndex);
  s += !byCount[count].empty() && byCount[count].size() < lines.size() ? byCount[count] : lines;
  s += caps.resetScrollRegion();
  // The first new row is then reached by its address, not a short move.
  const int price = static_cast<int>(s.size()) + (rowsFollow ? kLostCursorPrice : 0);
  return Scroll{std::move(s), std::nullopt, price};
}

// By deleted and inserted lines from where the cursor stands, which leaves
// it on the first new row: deleting lines pulls the rows below up as well,
// inserting as many above them pushes them back.
Scroll byLines(const TerminalCapabilities& caps, std::optional<Position> cursor, int top,
               int bottom, int shift) {
  const int count = std::abs(shift);
  const int gapRow = bottom + 1 - count;
  const Position deleteAt{shift > 0 ? top : gapRow, 1}, insertAt{shift > 0 ? gapRow : top, 1};
  std::string s = cursor ? shortestMove(caps, *cursor, deleteAt)
                         : std::string(caps.moveTo(deleteAt.row, deleteAt.column));
  appendTimes(s, count, caps.deleteLines, caps.deleteLine);
  s += shortestMove(caps, deleteAt, insertAt);
  appendTimes(s, count, caps.insertLines, caps.insertLine);
  const int price = static_cast<int>(s.size());
  return Scroll{std::move(s), insertAt, price};
}

// Every row from `top` on erased at once: no row of them stays. From the
// cursor where it stands, when that is on the row above with nothing after
// it and no row is drawn after (the cursor need not leave its row); else
// from the first cell of `top`.
Scroll erasedBelow(const TerminalCapabilities& caps, std::optional<Position> cursor, int top,
                   bool rowsFollow, bool restOfRowBlank) {
  if (cursor && cursor->row == top - 1 && restOfRowBlank && !rowsFollow)
    return Scroll{caps.eraseBelow, cursor, static_cast<int>(caps.eraseBelow.size()), true};
  const Position from{top, 1};
  std::string s = cursor ? shortestMove(caps, *cursor, from)
                         : std::string(caps.moveTo(from.row, from.column));
  s += caps.eraseBelow;
  const int price = static_cast<int>(s.size());
  return Scroll{std::move(s), from, price, true};
}

}  // namespace

bool canScroll(const TerminalCapabilities& caps) {
  return caps.scrollRegions || (!caps.deleteLine.empty() && !caps.insertLine.empty());
}

Scroll scrollSequence(const TerminalCapabilities& caps, std::optional<Position> cursor,
                      int top, int bottom, int shift, bool rowsFollow, bool blankBelow,
                      bool restOfRowBlank) {
  const bool lines = !caps.deleteLine.empty() && !caps.insertLine.empty();
  std::optional<Scroll> best;
  const auto keepCheaper = [&best](Scroll s) {
    if (!best || s.price < best->price) best = std::move(s);
  };
  if (caps.scrollRegions) keepCheaper(inRegion(caps, top, bottom, shift, rowsFollow));
  if (lines) keepCheaper(byLines(caps, cursor, top, bottom, shift));
  if (blankBelow && std::abs(shift) > bottom - top && !caps.eraseBelow.empty())
    keepCheaper(erasedBelow(caps, cursor, top, rowsFollow, restOfRowBlank));
  return std::move(*best);
}

}  // namespace soundmenu
