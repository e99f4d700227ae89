// Navigation over the menu list: entries 1 to 3 are the control entries,
// 4 to the entry count the file names. Names are compared by whole UTF-8
// characters: an initial is a name's first character, its code the code
// point (a byte that begins no character is a character of its own, coded
// by its byte value). The cursor stays between 1 and the larger of 4 and the
// entry count. While the type-ahead count is above 0 the buffer holds the
// keys typed so far, each a whole character (an extended key: NUL and its
// scan code); at 0 the next key starts a new buffer at entry 4.
#include "menu/navigation.h"

#include <cassert>

#include "text/ascii.h"
#include "text/utf8.h"

namespace soundmenu {

namespace {

constexpr int kPageSize = 22;
constexpr char32_t kLowestGroupCode = 32;
constexpr char32_t kHighestGroupCode = 128;

std::string_view initial(std::string_view entry) {
  assert(!entry.empty() && "menu entries are never empty");
  return firstCharacters(entry, 1);
}

char32_t initialCode(std::string_view entry) {
  const std::string_view first = initial(entry);
  if (scanUtf8(first).kind != Utf8Scan::Character)
    return static_cast<unsigned char>(first.front());
  std::size_t i = 0;
  return decodeUtf8(first, i);
}

// True when `entry` begins with the `characters` characters of `prefix`:
// the same bytes, ending where one of the entry's characters ends.
bool beginsWith(std::string_view entry, std::string_view prefix,
                std::size_t characters) {
  return entry.starts_with(prefix) &&
         firstCharacters(entry, characters).size() == prefix.size();
}

// The first entry from `from` up to the entry count that begins with
// `prefix`, or 0.
int findPrefix(const State& s, int from, std::string_view prefix) {
  const std::size_t characters = characterCount(prefix);
  for (int i = from; i <= s.entryCount; ++i)
    if (beginsWith(s.entry(i), prefix, characters)) return i;
  return 0;
}

enum class Prefer { Lowest, Highest };

// The first entry from `from` up to the entry count whose initial has the
// lowest (or highest) code in [low, high]; 0 for none. One pass serves
// every code a jump would try in turn.
int nearestInitial(const State& s, int from, char32_t low, char32_t high,
                   Prefer prefer) {
  int found = 0;
  char32_t foundCode = 0;
  for (int i = from; i <= s.entryCount; ++i) {
    const char32_t code = initialCode(s.entry(i));
    if (code < low || code > high) continue;
    const bool nearer = prefer == Prefer::Lowest ? code < foundCode : code > foundCode;
    if (found == 0 || nearer) {
      found = i;
      foundCode = code;
    }
  }
  return found;
}

// A group found: its first entry, and its initial as a one-key buffer.
Step landOnGroup(State& s, int entry) {
  s.cursor = entry;
  s.typeAheadCount = 1;
  s.typeAhead.assign(initial(s.entry(entry)));
  return Step::Redraw;
}

Step noGroup(State& s) {
  s.cursor = s.savedCursor;
  s.typeAheadCount = 0;
  return Step::Redraw;
}

// On a control entry a group jump starts from the first file entry.
char32_t groupStartCode(State& s) {
  if (s.cursor < kFirstFileEntry) s.cursor = kFirstFileEntry;
  s.savedCursor = s.cursor;
  return initialCode(s.entry(s.cursor));
}

}  // namespace

Step lineUp(Context& ctx) {
  State& s = ctx.state;
  s.cursor = s.cursor - 1 < kExitEntry ? kExitEntry : s.cursor - 1;
  return Step::Redraw;
}

Step lineDown(Context& ctx) {
  State& s = ctx.state;
  s.cursor = s.cursor + 1 > s.entryCount ? kExitEntry : s.cursor + 1;
  return Step::Redraw;
}

Step pageUp(Context& ctx) {
  State& s = ctx.state;
  s.cursor = s.cursor - kPageSize < kExitEntry ? kExitEntry : s.cursor - kPageSize;
  return Step::Redraw;
}

Step pageDown(Context& ctx) {
  State& s = ctx.state;
  s.cursor = s.cursor + kPageSize > s.entryCount ? s.entryCount
                                                 : s.cursor + kPageSize;
  return Step::Redraw;
}

// The nearest lower code, down to 32, looked for from the first file entry.
Step groupBack(Context& ctx) {
  State& s = ctx.state;
  const char32_t code = groupStartCode(s);
  if (code <= kLowestGroupCode) return noGroup(s);
  const int found = nearestInitial(s, kFirstFileEntry, kLowestGroupCode, code - 1, Prefer::Highest);
  return found != 0 ? landOnGroup(s, found) : noGroup(s);
}

// The next code is looked for only from the cursor on; every code after it,
// up to 128, from the first file entry.
Step groupForward(Context& ctx) {
  State& s = ctx.state;
  const char32_t code = groupStartCode(s);
  if (code + 1 > kHighestGroupCode) return noGroup(s);
  if (const int next = nearestInitial(s, s.cursor, code + 1, code + 1, Prefer::Lowest))
    return landOnGroup(s, next);
  if (code + 2 > kHighestGroupCode) return noGroup(s);
  const int found =
      nearestInitial(s, kFirstFileEntry, code + 2, kHighestGroupCode, Prefer::Lowest);
  return found != 0 ? landOnGroup(s, found) : noGroup(s);
}

Step goToTop(Context& ctx) {
  ctx.state.cursor = kExitEntry;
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
  // What this key adds is taken out again, whole, when it finds nothing.
  const std::size_t before = s.typeAhead.size();
  s.typeAheadCount += 1;
  s.typeAhead += lowerAscii(key);
  if (const int found = findPrefix(s, s.cursor, s.typeAhead)) {
    s.cursor = found;
    return Step::Redraw;
  }
  s.cursor = s.savedCursor;
  s.typeAheadCount -= 1;
  s.typeAhead.resize(before);
  return Step::Redraw;
}

}  // namespace soundmenu
