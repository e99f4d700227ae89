#include "bench/process_proc.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace soundmenu::bench {

namespace {

std::string procPath(pid_t pid, const char* file) {
  return "/proc/" + std::to_string(pid) + "/" + file;
}

// A "Name:   value" line of /proc/PID/status, as its leading number.
long statusField(const std::string& status, const std::string& name) {
  const auto at = status.find("\n" + name + ":");
  if (at == std::string::npos) return -1;
  return std::stol(status.substr(at + name.size() + 2));
}

// Fields 14 and 15 (utime, stime) of /proc/PID/stat. The command name,
// field 2, may hold blanks, so counting starts after its closing bracket.
double statProcessorSeconds(pid_t pid) {
  std::ifstream in(procPath(pid, "stat"));
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));  // from field 3 on
  std::string skip;
  for (int field = 3; field < 14; ++field) fields >> skip;
  long utime = 0, stime = 0;
  if (!(fields >> utime >> stime)) return -1;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double schedstatRunSeconds(pid_t pid) {
  std::ifstream in(procPath(pid, "schedstat"));
  long long ns = -1;
  if (!(in >> ns)) return -1;
  return static_cast<double>(ns) / 1e9;
}

}  // namespace

ProcessReading readProcess(pid_t pid) {
  ProcessReading r;
  std::ifstream in(procPath(pid, "status"));
  std::string status = "\n";  // so that every field follows a line end
  status.append(std::istreambuf_iterator<char>(in), {});
  r.peakResidentKb = statusField(status, "VmHWM");
  r.residentKb = statusField(status, "VmRSS");
  r.anonymousKb = statusField(status, "RssAnon");
  r.fileKb = statusField(status, "RssFile");
  r.wakeups = statusField(status, "voluntary_ctxt_switches");
  r.processorSeconds = statProcessorSeconds(pid);
  r.runSeconds = schedstatRunSeconds(pid);
  return r;
}

}  // namespace soundmenu::bench
