// The process group of the outside program that runs now: what a program
// dying of a signal ends with it (terminal_signals), since a player that
// ignored SIGTERM would be left behind without its parent. The watch of a
// started program marks it from the start until just before the program is
// reaped, so the id is never one the system may have given to another.
// Nothing else reads it.
#pragma once

#include <sys/types.h>

namespace soundmenu::posix {

// The group marked now, 0 when none. Safe to read from a signal handler.
pid_t runningGroup();

// Marks `group` as the running one until clear() or the mark's end.
class RunningGroupMark {
 public:
  explicit RunningGroupMark(pid_t group);
  ~RunningGroupMark() { clear(); }
  RunningGroupMark(const RunningGroupMark&) = delete;
  RunningGroupMark& operator=(const RunningGroupMark&) = delete;
  void clear();
};

}  // namespace soundmenu::posix
