// Navigation over the menu list: entries 1 to 3 are the control entries,
// 4 to the entry count the file names, each compared by exact byte codes
// (read as 0..255). The cursor stays between 1 and the larger of 4 and the
// entry count. While the type-ahead count is above 0 the buffer holds the
// keys typed so far; at 0 the next key starts a new buffer at entry 4.
#include "menu/navigation.h"

#include <cassert>

#include "platform/text.h"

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

// Tries the codes after `code` in steps of `direction` up to `lastCode`
// (inclusive), each looked for from the cursor on; the cursor goes to the
// first file entry before every later code.
Step jumpToGroup(State& s, int code, int direction, int lastCode) {
  s.typeAheadCount = 1;
  for (code += direction; direction < 0 ? code >= lastCode : code <= lastCode;
       code += direction) {
    s.typeAhead.assign(1, static_cast<char>(code));
    if (const int found = findPrefix(s, s.cursor, s.typeAhead)) {
      s.cursor = found;
      return Step::Redraw;
    }
    s.cursor = kFirstFileEntry;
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
  // Unlike group forward, the first code too is looked for from entry 4.
  s.cursor = kFirstFileEntry;
  return jumpToGroup(s, code, -1, kLowestGroupCode);
}

Step groupForward(Context& ctx) {
  State& s = ctx.state;
  return jumpToGroup(s, groupStartCode(s), +1, kHighestGroupCode);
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
