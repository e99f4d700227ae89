#include "platform/terminal/paced_frames.h"

#include <utility>
#include <vector>

#include "platform/terminal/posix_clock.h"

namespace soundmenu {

void PacedFrames::queue(const Screen& screen) {
  std::vector<RenderedPart> parts;
  int gap = 0;
  for (const PlannedPart& planned : planner_.plan(screen)) {
    // A gap parts what this frame sent; a part that sends nothing waits
    // for nothing, and its gap goes on to the next.
    RenderedPart part{parts.empty() ? 0 : gap + planned.gapMs, ""};
    renderer_.renderPart(screen, planned, part.bytes);
    gap = part.bytes.empty() ? gap + planned.gapMs : 0;
    if (!part.bytes.empty()) parts.push_back(std::move(part));
  }
  pacer_.start(std::move(parts), posix::monotonicMs());
}

void PacedFrames::sendDue(bool all) {
  for (const RenderedPart& part : pacer_.takeDue(posix::monotonicMs(), all))
    terminal_.send(part.bytes);
}

long PacedFrames::msUntilNext() const { return pacer_.msUntilNext(posix::monotonicMs()); }

}  // namespace soundmenu
