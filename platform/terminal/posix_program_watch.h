// Waiting for a started program: one poll over its output pipe, the
// terminal's input and its end, so the wait never spins.
#pragma once

#include <sys/types.h>

#include "platform/terminal/posix_interpreter.h"
#include "platform/terminal/posix_io.h"
#include "platform/terminal/posix_program.h"

namespace soundmenu::posix {

// Shows what the program `pid` writes to `output` (when valid) on `screen`
// and keeps what it writes to `errors` until it has ended, ends its process
// group when the watch says the user asked to stop, then reaps it. It is
// the running group (running_group.h) until just before it is reaped.
ProgramEnd watchProgram(pid_t pid, Fd& output, Fd& errors, Screen& screen,
                        ProcessWatch& watch);

}  // namespace soundmenu::posix
