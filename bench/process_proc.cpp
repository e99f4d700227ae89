/*
 * Takes one reading of a process's memory, processor time and context switches from its /proc
 * files. The status fields come from a single read; the two processor times are read after it, so
 * they can be slightly later.
 */
#include "bench/process_proc.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/harness/proc_files.h"

namespace soundmenu::bench {

namespace {

// Fields 14 and 15 (utime, stime) of /proc/PID/stat.
double statProcessorSeconds(pid_t pid) {
  const std::vector<std::string> fields = harness::statFields(pid);  // from field 3 on
  // Counting from field 3, field 14 is index 11 and field 15 index 12, so 13 entries are needed.
  // At 100 ticks a second, 7 + 3 ticks give 0.1 s.
  if (fields.size() < 13) return -1;
  const long ticks = std::atol(fields[11].c_str()) + std::atol(fields[12].c_str());
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The first number of /proc/PID/schedstat: time on a processor, in ns.
double schedstatRunSeconds(pid_t pid) {
  const std::string schedstat = harness::procFile(pid, "schedstat");
  if (schedstat.empty()) return -1;
  // atoll stops at the first blank, so the numbers after it are ignored.
  return static_cast<double>(std::atoll(schedstat.c_str())) / 1e9;
}

}  // namespace

ProcessReading readProcess(pid_t pid) {
  ProcessReading r;
  const std::string status = harness::procFile(pid, "status");  // one snapshot
  r.peakResidentKb = harness::fieldOf(status, "VmHWM");
  r.residentKb = harness::fieldOf(status, "VmRSS");
  r.anonymousKb = harness::fieldOf(status, "RssAnon");
  r.fileKb = harness::fieldOf(status, "RssFile");
  r.wakeups = harness::fieldOf(status, "voluntary_ctxt_switches");
  r.processorSeconds = statProcessorSeconds(pid);
  r.runSeconds = schedstatRunSeconds(pid);
  return r;
}

}  // namespace soundmenu::bench
