#include "platform/frame_plan.h"

#include <algorithm>
#include <cstdlib>

#include "platform/frame_times.h"

namespace soundmenu {

using Kind = PlannedPart::Kind;

void FramePlanner::frameBegins(const Frame& frame) { pending_ = frame; }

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
  // While the list moves, an announced entry has the cursor wait after it
  // until the list has moved: a reader that speaks text ending at the
  // cursor speaks the entry, and the list's rows, which leave with the
  // cursor's way back, never end there. A quiet move keeps the cursor on
  // the name, where such a reader, which reads the cursor's line after an
  // arrow key, would read the entry a second time when it came back.
  if (e.announced && frame.listPlace != last_->listPlace)
    entry.cursor.column = std::min(kColumns, e.lastColumn() + 1);
  const PlannedPart clear{Kind::ClearField, 0, e.row, e.fieldColumn, e.lastColumn()};
  entry.gapMs = kClearedFieldGapMs;
  list.gapMs = kEntryGapMs;
  return {clear, entry, list, rest};
}

FramePlan FramePlanner::planLines(bool fresh) {
  // Lines on a cleared screen leave a gap after the clear, so that a reader
  // takes the clear and the text as two changes and the text as new.
  if (fresh && !fields_.empty())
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
