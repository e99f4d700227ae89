// The menu list is a vector of texts numbered from 1: the three control
// entries, the names taken from "all.fls" in file order, lower-cased, and
// 23 blank entries, so that the window can always show 23 rows from any
// cursor up to the entry count + 1.
#include "filelist/file_list.h"

#include <algorithm>

#include "filelist/line_reader.h"
#include "filelist/name_filter.h"
#include "screen/notice.h"
#include "text/ascii.h"

namespace soundmenu {

namespace {

constexpr int kLastCountBeforeLimit = 4440;  // stop once the count exceeds it
constexpr const char* kBlankEntry = "        ";

// Lines with capitals, by entry number: the candidates for case twins.
using TakenAsWritten = std::vector<std::pair<int, std::string>>;

// Gives the number of sound file names past the limit, which are counted
// only, so that the menu can say how many it left out.
long readNames(ReadStream& stream, State& s, TakenAsWritten& withCapitals) {
  TextLineReader reader(stream, kFileListName);
  std::string line;
  long leftOut = 0;
  do {
    reader.readLine(line);
    if (!isSoundFileName(line)) continue;
    if (s.entryCount > kLastCountBeforeLimit) {
      ++leftOut;
      continue;
    }
    ++s.entryCount;
    bool capitals = false;
    for (const char c : line) capitals = capitals || lowerAscii(c) != c;
    if (capitals) withCapitals.emplace_back(s.entryCount, line);
    for (char& c : line) c = lowerAscii(c);
    s.menu.add(line);
  } while (!reader.atEnd());
  return leftOut;
}

// "4,438": the figure as the README and the manual write it.
std::string withThousands(long n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

void sayLeftOut(Screen& screen, long leftOut) {
  const long taken = kLastCountBeforeLimit + 1 - 3;
  writeNotice(screen, "soundmenu: " + withThousands(leftOut) + " sound file" +
                          (leftOut == 1 ? "" : "s") + " left out: the menu takes " +
                          withThousands(taken));
}

// Keeps the names as written of the entries that share their lower-case
// name with another entry; a name alone in its case keeps only its entry.
void keepCaseTwins(State& s, TakenAsWritten& withCapitals) {
  s.caseTwinNames.clear();
  if (withCapitals.empty()) return;
  std::vector<int> byName(static_cast<std::size_t>(s.entryCount - 3));
  for (std::size_t k = 0; k < byName.size(); ++k) byName[k] = static_cast<int>(k) + 4;
  std::stable_sort(byName.begin(), byName.end(),
                   [&s](int a, int b) { return s.entry(a) < s.entry(b); });
  std::vector<bool> twin(static_cast<std::size_t>(s.entryCount) + 1, false);
  for (std::size_t k = 1; k < byName.size(); ++k) {
    if (s.entry(byName[k]) != s.entry(byName[k - 1])) continue;
    twin[static_cast<std::size_t>(byName[k])] = true;
    twin[static_cast<std::size_t>(byName[k - 1])] = true;
  }
  for (auto& [number, name] : withCapitals)
    if (twin[static_cast<std::size_t>(number)]) s.caseTwinNames.emplace(number, std::move(name));
}

}  // namespace

Step rebuildFileList(Context& ctx) {
  Platform& p = ctx.platform;
  // Creating first means the delete cannot fail for want of the file.
  p.openWrite(kFileListName).reset();
  p.remove(kFileListName);
  p.runCommandLine(std::string("dir /b > ") + kListingName);
  p.runCommandLine(std::string("sort <") + kListingName + ">" + kFileListName);
  p.remove(kListingName);
  return Step::Load;
}

Step reloadMenuList(Context& ctx) {
  State& s = ctx.state;
  // Armed for the presence check only: a missing list is rebuilt, with
  // nothing armed after it, as at start-up.
  s.armed = RecoveryPoint::FileList;
  ctx.platform.openRead(kFileListName).reset();
  s.armed = RecoveryPoint::None;
  return Step::Load;
}

Step loadMenuList(Context& ctx) {
  State& s = ctx.state;
  s.menu = MenuList{"Exit    .zok", "Play    .zok", "Replay  .zok"};
  s.menu.reserve(kMaxEntries);
  s.entryCount = 3;
  TakenAsWritten withCapitals;
  long leftOut = 0;
  {
    // Closed here, or while unwinding when a read fails.
    const std::unique_ptr<ReadStream> stream = ctx.platform.openRead(kFileListName);
    leftOut = readNames(*stream, s, withCapitals);
  }
  keepCaseTwins(s, withCapitals);
  // Said once the list is in; a failed choice's line, on the same row, is
  // not written over by the reload after it.
  if (leftOut > 0 && s.cursorEntryAfterLoad.empty()) sayLeftOut(ctx.screen(), leftOut);
  s.menu.add(kBlankEntry, kBlankEntries);
  s.cursor = 1;
  s.lastSelected = 1;
  if (!s.cursorEntryAfterLoad.empty()) {
    for (int i = 4; i <= s.entryCount; ++i) {
      if (s.entry(i) != s.cursorEntryAfterLoad) continue;
      s.cursor = s.lastSelected = i;
      break;
    }
    s.cursorEntryAfterLoad.clear();
  }
  s.buttonEvent = ButtonEvent::None;
  s.armTrapsAtHandOver = true;
  s.typeAheadCount = 0;
  return Step::Redraw;
}

}  // namespace soundmenu
