#include "platform/frame_plan.h"

#include <algorithm>
#include <cstdlib>

#include "platform/frame_times.h"
#include "platform/key_codes.h"

namespace soundmenu {

using Kind = PlannedPart::Kind;

void FramePlanner::frameBegins(const Frame& frame) { pending_ = frame; }

void FramePlanner::keyRead(std::string_view key) {
  keySeen_ = true;
  const int scan = key.size() == 2 && key[0] == '\0' ? keyCode(key) : 0;
  if (scan == code(ScanCode::Up) || scan == code(ScanCode::Down))
    lastKey_ = KeyKind::Line;
  else if (scan == code(ScanCode::PageUp) || scan == code(ScanCode::PageDown))
    lastKey_ = KeyKind::Page;
  else
    lastKey_ = KeyKind::Other;
}

void FramePlanner::consoleWritten(const ConsoleWrite& write) {
  if (write.scrolls > 0) {
    // Sent at once, as written: nothing of it waits for a plan.
    fields_.clear();
    lastWriteOneRow_ = false;
    return;
  }
  if (write.cells.empty()) return;
  const int row = write.cells.front().at.row;
  lastWriteOneRow_ = true;
  for (const ConsoleCell& c : write.cells) {
    if (c.at.row != row) lastWriteOneRow_ = false;
    const auto [field, added] = fields_.try_emplace(c.at.row, c.at.column, c.at.column);
    field->second.first = std::min(field->second.first, c.at.column);
    field->second.second = std::max(field->second.second, c.at.column);
  }
}

void FramePlanner::shownAll(const Screen& screen) {
  fields_.clear();
  lastWriteOneRow_ = false;
  clears_ = screen.clearCount();
}

FramePlan FramePlanner::plan(const Screen& screen) {
  // After a clear everything is new: nothing to empty, no gaps.
  const bool fresh = screen.clearCount() != clears_;
  clears_ = screen.clearCount();
  if (fresh) last_.reset();
  FramePlan parts;
  if (pending_) {
    parts = planFrame(*pending_, fresh);
    last_ = std::move(pending_);
    pending_.reset();
  } else {
    parts = planLines(fresh);
  }
  fields_.clear();
  lastWriteOneRow_ = false;
  return parts;
}

FramePlan FramePlanner::planFrame(const Frame& frame, bool fresh) {
  const FrameEntry& e = frame.entry;
  // An announcement is its field's console text, blanks and name; a quiet
  // entry is its name.
  PlannedPart entry{Kind::Entry, 0, e.row, e.announced ? e.fieldColumn : e.nameColumn,
                    e.lastColumn()};
  entry.cursor = Position{e.row, e.nameColumn};
  PlannedPart list{Kind::List, 0, 0, frame.firstRow + 1, frame.lastRow};
  const PlannedPart rest{Kind::Rest};
  // After a clear the whole screen is new: it leaves at once, in reading
  // order (header, entry, list), and a reader takes it as one new screen.
  if (fresh) return {rest};
  if (!last_) return {entry, list, rest};

  // The list below the entry moved by as many rows as its place did, when
  // some of it is still on the screen.
  const int shift = frame.listPlace - last_->listPlace;
  if (std::abs(shift) <= frame.lastRow - frame.firstRow - 1) list.shift = shift;
  list.gapMs = kEntryGapMs;
  switch (lastKey_) {
    case KeyKind::Line:
      // After a line key a reader may read the cursor's line at the first
      // change it sees: the entry leaves first, whole, over the one before
      // (its longer tail blanked in the same write), nothing emptied
      // before it. A reader that reads the line when the caret's offset
      // moves reads it once, from this write.
      entry.to = std::max(entry.to, last_->entry.lastColumn());
      entry.movesCaretOffset = true;
      return {entry, list, rest};
    case KeyKind::Page:
      // A reader that reads the caret's line after a page key reads the
      // entry once, when its write moves the caret's offset; text that
      // ended at the cursor would be spoken as well.
      entry.movesCaretOffset = true;
      break;
    case KeyKind::Other:
      // While the list moves, the cursor waits after the entry until the
      // list has moved: a reader that speaks text ending at the cursor
      // speaks the entry, and the list's rows, which leave with the
      // cursor's way back, never end there.
      if (frame.listPlace != last_->listPlace)
        entry.cursor.column = std::min(kColumns, e.lastColumn() + 1);
      break;
  }
  const PlannedPart clear{Kind::ClearField, 0, e.row, e.fieldColumn, e.lastColumn()};
  entry.gapMs = kClearedFieldGapMs;
  return {clear, entry, list, rest};
}

FramePlan FramePlanner::planLines(bool fresh) {
  // Lines on a cleared screen that a key led to (the help, the set-up asked
  // again) leave a gap after the clear, so that a reader takes the clear and
  // the text as two changes and the text as new. The first screen, which
  // the command that started the program led to, leaves whole at once.
  if (fresh && !fields_.empty() && keySeen_)
    return {PlannedPart{Kind::Lines, kClearedFieldGapMs}, PlannedPart{Kind::Rest, kEntryGapMs}};
  if (fresh || fields_.empty() || !lastWriteOneRow_) return {PlannedPart{Kind::Rest}};
  FramePlan parts;
  for (const auto& [row, columns] : fields_)
    parts.push_back(PlannedPart{Kind::ClearField, 0, row, columns.first, columns.second});
  parts.push_back(PlannedPart{Kind::Lines, kClearedFieldGapMs});
  parts.push_back(PlannedPart{Kind::Rest, kEntryGapMs});
  return parts;
}

}  // namespace soundmenu
