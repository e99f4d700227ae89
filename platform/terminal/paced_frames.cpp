#include "platform/terminal/paced_frames.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/frame_times.h"
#include "platform/terminal/posix_clock.h"

namespace soundmenu {

void PacedFrames::queue(const Screen& screen) {
  std::vector<RenderedPart> parts;
  const long now = posix::monotonicMs();
  // The first gap counts from what left last (a clear, say).
  int gap = -static_cast<int>(std::min<long>(now - terminal_.lastSentMs(), kPacingPauseMs));
  for (const PlannedPart& planned : planner_.plan(screen)) {
    // A part that sends nothing waits for nothing: its gap goes on to the
    // next. Parts without a gap between them leave in one write.
    RenderedPart part{std::max(0, gap + planned.gapMs), ""};
    renderer_.renderPart(screen, planned, part.bytes);
    gap = part.bytes.empty() ? gap + planned.gapMs : 0;
    if (part.bytes.empty()) continue;
    if (part.gapMs == 0 && !parts.empty())
      parts.back().bytes += part.bytes;
    else
      parts.push_back(std::move(part));
  }
  pacer_.start(std::move(parts), now);
}

void PacedFrames::sendDue(bool all) {
  for (const RenderedPart& part : pacer_.takeDue(posix::monotonicMs(), all))
    terminal_.send(part.bytes);
}

long PacedFrames::msUntilNext() const { return pacer_.msUntilNext(posix::monotonicMs()); }

}  // namespace soundmenu
