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

struct NamesRead {
  long leftOut = 0;      // sound file names past the limit, counted only
  bool capitals = false;  // some name had a capital: case twins may exist
};

// Hands `take` each line of the file list that names a sound file, in file
// order, until it returns false: the one rule by which both readings number
// the entries.
template <typename Take>
void readSoundNames(ReadStream& stream, Take take) {
  TextLineReader reader(stream, kFileListName);
  std::string line;
  do {
    reader.readLine(line);
    if (isSoundFileName(line) && !take(line)) return;
  } while (!reader.atEnd());
}

// Lower-cases each sound file name into the menu; the names past the limit
// are counted only, so that the menu can say how many it left out.
NamesRead readNames(ReadStream& stream, State& s) {
  NamesRead read;
  readSoundNames(stream, [&](std::string& line) {
    if (s.entryCount > kLastCountBeforeLimit) {
      ++read.leftOut;
      return true;
    }
    ++s.entryCount;
    for (char& c : line) {
      const char lower = lowerAscii(c);
      read.capitals = read.capitals || lower != c;
      c = lower;
    }
    s.menu.add(line);
    return true;
  });
  return read;
}

// "4,438": the figure as the README and the manual write it.
std::string withThousands(long n) {
  const std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void sayLeftOut(Screen& screen, long leftOut) {
  const long taken = kLastCountBeforeLimit + 1 - kReplayEntry;
  writeNotice(screen, "soundmenu: " + withThousands(leftOut) + " sound file" +
                          (leftOut == 1 ? "" : "s") + " left out: the menu takes " +
                          withThousands(taken));
}

// By entry number: true for the entries whose lower-case name another
// entry shares; empty when none does.
std::vector<bool> findCaseTwins(const State& s) {
  std::vector<int> byName(static_cast<std::size_t>(s.entryCount - kReplayEntry));
  for (std::size_t k = 0; k < byName.size(); ++k) byName[k] = static_cast<int>(k) + kFirstFileEntry;
  std::stable_sort(byName.begin(), byName.end(),
                   [&s](int a, int b) { return s.entry(a) < s.entry(b); });
  std::vector<bool> twin;
  for (std::size_t k = 1; k < byName.size(); ++k) {
    if (s.entry(byName[k]) != s.entry(byName[k - 1])) continue;
    if (twin.empty()) twin.resize(static_cast<std::size_t>(s.entryCount) + 1);
    twin[static_cast<std::size_t>(byName[k])] = true;
    twin[static_cast<std::size_t>(byName[k - 1])] = true;
  }
  return twin;
}

// Keeps the names as written of the entries that share their lower-case
// name with another entry; a name alone in its case keeps only its entry.
// Twins are rare, so their names are read again rather than every name
// with a capital kept through the load.
void keepCaseTwins(Platform& p, State& s) {
  const std::vector<bool> twin = findCaseTwins(s);
  if (twin.empty()) return;
  const std::unique_ptr<ReadStream> stream = p.openRead(kFileListName);
  int number = kFirstFileEntry - 1;
  readSoundNames(*stream, [&](const std::string& line) {
    if (++number > s.entryCount) return false;
    if (twin[static_cast<std::size_t>(number)]) s.caseTwinNames.emplace(number, line);
    return true;
  });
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
  s.entryCount = kReplayEntry;
  s.caseTwinNames.clear();
  NamesRead read;
  {
    // Closed here, or while unwinding when a read fails.
    const std::unique_ptr<ReadStream> stream = ctx.platform.openRead(kFileListName);
    read = readNames(*stream, s);
  }
  if (read.capitals) keepCaseTwins(ctx.platform, s);
  // Said once the list is in; a failed choice's line, on the same row, is
  // not written over by the reload after it.
  if (read.leftOut > 0 && s.cursorEntryAfterLoad.empty())
    sayLeftOut(ctx.screen(), read.leftOut);
  s.menu.add(kBlankEntry, kBlankEntries);
  s.cursor = kExitEntry;
  s.lastSelected = kExitEntry;
  if (!s.cursorEntryAfterLoad.empty()) {
    for (int i = kFirstFileEntry; i <= s.entryCount; ++i) {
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
