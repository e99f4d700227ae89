// The one backend-neutral order of what leaves for the user and when. The
// planner hears of each frame the menu begins (frame.h) and of every
// console write, and when the backend is about to show the model it plans
// the parts:
//
//   a menu frame:  the entry's field emptied; after a gap the entry whole
//                  (an announced one from its field's first cell, as its
//                  console text goes), whatever the entry before shared
//                  with it; after a gap the list's shift and its new rows;
//                  the rest. A frame that keeps the entry says it again the
//                  same way. What readers make of it depends on the key
//                  that led to it (keyRead), so the plan follows the key:
//                  after Up or Down nothing is emptied and the entry
//                  leaves first; after those and PgUp or PgDn the caret's
//                  offset moves once the entry is whole (see planFrame).
//   console lines: each line's field emptied; after a gap the lines; after
//                  a gap the rest (a prompt offered again is new again).
//   otherwise:     the rest.
//
// The first frame after the screen was cleared is new as a whole: it
// leaves at once, in reading order, nothing emptied. Each backend renders the parts with
// its own means and paces them with FramePacer; the gaps come from
// frame_times.h.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/frame.h"
#include "screen/screen.h"

namespace soundmenu {

struct PlannedPart {
  enum class Kind {
    ClearField,  // row, columns from..to (and what the model leaves blank after)
    Entry,       // row, columns from..to: the entry, whole; then the cursor to `cursor`
    Lines,       // the console text written since the last plan
    List,        // rows from..to, moved up by `shift` rows (down when negative), then drawn
    Rest,        // everything else that differs, then the cursor as the model has it
  };
  Kind kind = Kind::Rest;
  int gapMs = 0;  // after the part before
  int row = 0, from = 0, to = 0;
  int shift = 0;
  Position cursor{};  // Entry: where the cursor stands after it
  // Entry: with it, the text before the cursor grows or shrinks by a blank
  // that nobody sees, so that a reader that follows the cursor by its
  // offset in the screen's text takes it as a move and reads the line.
  bool movesCaretOffset = false;
  bool operator==(const PlannedPart&) const = default;
};

using FramePlan = std::vector<PlannedPart>;

class FramePlanner {
 public:
  /// The menu begins a frame: the next plan is this frame's.
  void frameBegins(const Frame& frame);
  /// A console write the model has made (ConsoleWrite::cells, scrolls).
  void consoleWritten(const ConsoleWrite& write);
  /// The backend has handed the program a key. Readers judge what follows
  /// by the key they saw typed, so the next frames are planned for it.
  void keyRead(std::string_view key);
  /// A frame or console text waits to be planned.
  bool hasWork() const { return pending_.has_value() || !fields_.empty(); }
  /// What leaves now, for the model as `screen` shows it.
  FramePlan plan(const Screen& screen);
  /// The backend has shown everything some other way (a plain flush):
  /// console lines written so far are out.
  void shownAll(const Screen& screen);

 private:
  FramePlan planFrame(const Frame& frame, bool fresh);
  FramePlan planLines(bool fresh);

  // The keys readers treat apart: after a line key they read the cursor's
  // line (fenrir at the first change it sees, Orca when the caret's offset
  // moves), after a page key Orca does the same.
  enum class KeyKind { Line, Page, Other };
  KeyKind lastKey_ = KeyKind::Other;
  bool keySeen_ = false;
  std::optional<Frame> pending_;
  std::optional<Frame> last_;
  // Console text since the last plan: row -> first and last column.
  std::map<int, std::pair<int, int>> fields_;
  bool lastWriteOneRow_ = false;
  unsigned clears_ = ~0u;
};

}  // namespace soundmenu
