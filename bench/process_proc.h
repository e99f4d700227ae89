// What the kernel tells about a running process, read from /proc/PID.
// Each reading is one snapshot; a field that cannot be read is -1.
#pragma once

#include <sys/types.h>

namespace soundmenu::bench {

struct ProcessReading {
  long peakResidentKb = -1;        // VmHWM
  long residentKb = -1;            // VmRSS
  long anonymousKb = -1;           // RssAnon: the process's own pages
  long fileKb = -1;                // RssFile: mapped files, libraries among them
  double processorSeconds = -1;    // utime + stime, in clock ticks
  double runSeconds = -1;          // time on a processor, from schedstat (ns)
  long wakeups = -1;               // voluntary context switches
};

ProcessReading readProcess(pid_t pid);

}  // namespace soundmenu::bench
