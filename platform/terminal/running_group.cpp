/*
 * Keeps the running group's id in one process-wide atomic, so marks do not nest: a later one
 * overwrites an earlier.
 */
#include "platform/terminal/running_group.h"

#include <atomic>

namespace soundmenu::posix {

namespace {

std::atomic<pid_t> marked{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "a signal handler reads the running group");

}  // namespace

pid_t runningGroup() { return marked; }

RunningGroupMark::RunningGroupMark(pid_t group) { marked = group; }

// Empties the slot whichever mark set it; the destructor repeats this harmlessly after an explicit
// call.
void RunningGroupMark::clear() { marked = 0; }

}  // namespace soundmenu::posix
