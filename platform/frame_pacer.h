// Paces the parts of a plan: each falls due its gap after the part before,
// counted from when the plan starts. A backend starts the parts when its
// pause begins (as planned, or as it has rendered them, without those that
// send nothing), takes what is due whenever it wakes, and waits no longer
// than msUntilNext(); before keys are read everything left goes out.
#pragma once

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/frame_plan.h"

namespace soundmenu {

/// `Part` has `int gapMs`, after the part before.
template <class Part>
class Pacer {
 public:
  /// Replaces anything still waiting (which the caller has sent).
  void start(std::vector<Part> parts, long nowMs) {
    parts_.clear();
    long due = nowMs;
    for (Part& part : parts) {
      due += part.gapMs;
      parts_.push_back({std::move(part), due});
    }
  }
  bool empty() const { return parts_.empty(); }
  /// The parts due by `nowMs` (all of them when `all`), in order, taken out.
  std::vector<Part> takeDue(long nowMs, bool all = false) {
    std::vector<Part> due;
    while (!parts_.empty() && (all || parts_.front().dueMs <= nowMs)) {
      due.push_back(std::move(parts_.front().part));
      parts_.pop_front();
    }
    return due;
  }
  /// Milliseconds until the next part falls due; -1 when none waits.
  long msUntilNext(long nowMs) const {
    if (parts_.empty()) return -1;
    return std::max(0l, parts_.front().dueMs - nowMs);
  }
  /// When the next part falls due; only while one waits.
  long nextDueMs() const { return parts_.front().dueMs; }

 private:
  struct Due {
    Part part;
    long dueMs;
  };
  std::deque<Due> parts_;
};

using FramePacer = Pacer<PlannedPart>;

}  // namespace soundmenu
