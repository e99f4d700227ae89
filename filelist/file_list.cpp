// The menu list is a vector of texts numbered from 1: the three control
// entries, the names taken from "all.fls" in file order, lower-cased, and
// 23 blank entries, so that the window can always show 23 rows from any
// cursor up to the entry count + 1.
#include "filelist/file_list.h"

#include <algorithm>

#include "filelist/line_reader.h"
#include "filelist/name_filter.h"
#include "text/ascii.h"

namespace soundmenu {

namespace {

constexpr int kLastCountBeforeLimit = 4440;  // stop once the count exceeds it
constexpr const char* kBlankEntry = "        ";

void readNames(ReadStream& stream, State& s) {
  TextLineReader reader(stream, kFileListName);
  std::string line;
  do {
    reader.readLine(line);
    if (!isSoundFileName(line)) continue;
    for (char& c : line) c = lowerAscii(c);
    s.menu.add(line);
    if (++s.entryCount > kLastCountBeforeLimit) return;
  } while (!reader.atEnd());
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
  {
    // Closed here, or while unwinding when a read fails.
    const std::unique_ptr<ReadStream> stream = ctx.platform.openRead(kFileListName);
    readNames(*stream, s);
  }
  s.menu.add(kBlankEntry, kBlankEntries);
  s.cursor = 1;
  s.lastSelected = 1;
  if (!s.cursorEntryAfterLoad.empty()) {
    const auto names = s.menu.begin() + 3;
    const auto found = std::find(names, names + (s.entryCount - 3), s.cursorEntryAfterLoad);
    if (found != names + (s.entryCount - 3))
      s.cursor = s.lastSelected = static_cast<int>(found - s.menu.begin()) + 1;
    s.cursorEntryAfterLoad.clear();
  }
  s.buttonEvent = ButtonEvent::None;
  s.armTrapsAtHandOver = true;
  s.typeAheadCount = 0;
  return Step::Redraw;
}

}  // namespace soundmenu
