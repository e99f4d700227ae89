// The program under a reader: started through a small launcher that records
// its process id, and watched until it waits for input.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "tests/harness/proc_files.h"
#include "tests/harness/pty_terminal.h"

namespace soundmenu::readers {

// Writes a /bin/sh launcher to `path` that records its process id in
// `pidFile`, then becomes `program` in its directory, with its variables;
// `afterEnter`: once a line has been typed, as a user starts it from a shell.
void writeLauncher(const std::filesystem::path& path, const std::filesystem::path& pidFile,
                   const harness::PtyOptions& program, bool afterEnter = false);

// Seconds since the epoch.
double secondsNow();

class ProgramWatch {
 public:
  void watch(pid_t pid) { pid_ = pid; }
  pid_t pid() const { return pid_; }
  bool ended() const;
  // The program has slept, without waking, longer than the pacing pause:
  // it waits for input. Call it again and again.
  bool idle();

 private:
  pid_t pid_ = -1;
  long lastSleeps_ = -1;  // its sleeps when last looked at
  double sameSince_ = 0;  // and since when unchanged
};

}  // namespace soundmenu::readers
