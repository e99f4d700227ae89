// Navigation over the menu list: entries 1 to 3 are the control entries,
// 4 to the entry count the file names, each compared by exact byte codes
// (read as 0..255). The cursor stays between 1 and the larger of 4 and the
// entry count. While the type-ahead count is above 0 the buffer holds the
// keys typed so far; at 0 the next key starts a new buffer at entry 4.
#include "menu/navigation.h"

#include <array>
#include <cassert>

#include "text/ascii.h"

namespace soundmenu {

namespace {

constexpr int kFirstFileEntry = 4;
constexpr int kPageSize = 22;
constexpr int kLowestGroupCode = 32;
constexpr int kHighestGroupCode = 128;

int firstCode(const std::string& entry) {
  assert(!entry.empty() && "menu entries are never empty");
  return static_cast<unsigned char>(entry.front());
}

// The first entry from `from` up to the entry count that begins with
// `prefix`, or 0.
int findPrefix(const State& s, int from, std::string_view prefix) {
  for (int i = from; i <= s.entryCount; ++i)
    if (std::string_view(s.entry(i)).starts_with(prefix)) return i;
  return 0;
}

// Indexed by byte code: an entry number, 0 for none.
using FirstEntries = std::array<int, 256>;

// For each code, the first entry from `from` up to the entry count whose
// initial has that code.
FirstEntries firstEntriesFrom(const State& s, int from) {
  FirstEntries first{};
  for (int i = s.entryCount; i >= from; --i) first[firstCode(s.entry(i))] = i;
  return first;
}

// Tries the codes after `code` in steps of `direction` up to `lastCode`
// (inclusive): the first code where `firstTry` says, every later one where
// `later` says. One pass over the entries serves every code tried.
Step jumpToGroup(State& s, int code, int direction, int lastCode,
                 const FirstEntries& firstTry, const FirstEntries& later) {
  s.typeAheadCount = 1;
  const FirstEntries* where = &firstTry;
  for (code += direction; direction < 0 ? code >= lastCode : code <= lastCode;
       code += direction) {
    s.typeAhead.assign(1, static_cast<char>(code));
    if (const int found = (*where)[code]) {
      s.cursor = found;
      return Step::Redraw;
    }
    where = &later;
  }
  s.cursor = s.savedCursor;
  s.typeAheadCount -= 1;
  return Step::Redraw;
}

// On a control entry a group jump starts from the first file entry.
int groupStartCode(State& s) {
  if (s.cursor < kFirstFileEntry) s.cursor = kFirstFileEntry;
  s.savedCursor = s.cursor;
  return firstCode(s.entry(s.cursor));
}

}  // namespace

Step lineUp(Context& ctx) {
  State& s = ctx.state;
  s.cursor = s.cursor - 1 < 1 ? 1 : s.cursor - 1;
  return Step::Redraw;
}

Step lineDown(Context& ctx) {
  State& s = ctx.state;
  s.cursor = s.cursor + 1 > s.entryCount ? 1 : s.cursor + 1;
  return Step::Redraw;
}

Step pageUp(Context& ctx) {
  State& s = ctx.state;
  s.cursor = s.cursor - kPageSize < 1 ? 1 : s.cursor - kPageSize;
  return Step::Redraw;
}

Step pageDown(Context& ctx) {
  State& s = ctx.state;
  s.cursor = s.cursor + kPageSize > s.entryCount ? s.entryCount
                                                 : s.cursor + kPageSize;
  return Step::Redraw;
}

Step groupBack(Context& ctx) {
  State& s = ctx.state;
  const int code = groupStartCode(s);
  // Every code is looked for from the first file entry, the first one too.
  const FirstEntries fromFirstFile = firstEntriesFrom(s, kFirstFileEntry);
  return jumpToGroup(s, code, -1, kLowestGroupCode, fromFirstFile,
                     fromFirstFile);
}

Step groupForward(Context& ctx) {
  State& s = ctx.state;
  const int code = groupStartCode(s);
  // The first code is looked for only from the cursor on.
  return jumpToGroup(s, code, +1, kHighestGroupCode,
                     firstEntriesFrom(s, s.cursor),
                     firstEntriesFrom(s, kFirstFileEntry));
}

Step goToTop(Context& ctx) {
  ctx.state.cursor = 1;
  ctx.state.typeAheadCount = 0;
  return Step::Redraw;
}

Step goToEnd(Context& ctx) {
  ctx.state.cursor = ctx.state.entryCount;
  ctx.state.typeAheadCount = 0;
  return Step::Redraw;
}

Step returnToLastSelected(Context& ctx) {
  ctx.state.cursor = ctx.state.lastSelected;
  return Step::Redraw;
}

Step typeAhead(Context& ctx, std::string_view key) {
  assert(!key.empty() && "type-ahead needs a key");
  State& s = ctx.state;
  s.savedCursor = s.cursor;
  if (s.typeAheadCount == 0) {
    s.cursor = kFirstFileEntry;
    s.typeAhead.clear();
  }
  s.typeAheadCount += 1;
  s.typeAhead += lowerAscii(key);
  if (const int found = findPrefix(s, s.cursor, s.typeAhead)) {
    s.cursor = found;
    return Step::Redraw;
  }
  s.cursor = s.savedCursor;
  s.typeAheadCount -= 1;
  s.typeAhead.resize(s.typeAheadCount);
  return Step::Redraw;
}

}  // namespace soundmenu
