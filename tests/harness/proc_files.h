// What the kernel tells of a running process, read from /proc/PID: each
// call is one reading, and what cannot be read (the process is gone) is ""
// or -1.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace soundmenu::harness {

/// The contents of /proc/PID/NAME; "" when the process is gone.
std::string procFile(pid_t pid, std::string_view name);

/// The number after "name:" at the start of a line of `text` (a status or
/// io file); -1 without one.
long fieldOf(std::string_view text, std::string_view name);

/// fieldOf the file NAME of /proc/PID ("status": VmRSS, VmHWM, in kB,
/// voluntary_ctxt_switches; "io": rchar).
long procField(pid_t pid, std::string_view file, std::string_view name);

/// The words of /proc/PID/stat after the command name, from the state
/// (field 3) on; empty when the process is gone. The name may hold blanks
/// and parentheses, so they are counted from its last ')'.
std::vector<std::string> statFields(pid_t pid);

/// The process's state ('R', 'S' asleep, 'Z' a zombie, ...); 0 when gone.
char processState(pid_t pid);

/// The processes whose parent is `parent` now (by the parent's id in each
/// process's stat).
std::vector<pid_t> childrenOf(pid_t parent);

/// How many descriptors `pid` holds open; 0 when the process is gone.
int openDescriptors(pid_t pid);

}  // namespace soundmenu::harness
