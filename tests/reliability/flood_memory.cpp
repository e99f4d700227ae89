/*
 * Measures a process's resident memory and holds it to one bound, as a total or as growth since
 * the menu settled, depending on how the tests were built.
 */
#include "tests/reliability/flood_memory.h"

#include <cstdlib>

#include "tests/harness/proc_files.h"

namespace soundmenu::reliability {

long residentKb(pid_t pid) { return harness::procField(pid, "status", "VmRSS"); }

#ifdef SOUNDMENU_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::pair<std::string, std::string> floodEnvironment() {
  // Options already set are kept and come first, so that the small quarantine, read last, wins.
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string options = given != nullptr ? std::string(given) + ":" : "";
  return {"ASAN_OPTIONS", options + "quarantine_size_mb=1"};
}

::testing::AssertionResult memoryBounded(pid_t pid, long settledKb) {
  const long now = residentKb(pid);
  // Tested before the bound, because -1 would otherwise pass as below it.
  if (now < 0) return ::testing::AssertionFailure() << "no VmRSS for process " << pid;
  // Sanitized, 60000 kB settled and 68000 now gives 8000 and passes; exactly 8192 fails.
  const long held = kSanitized ? now - settledKb : now;
  if (held < kFloodBoundKb) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << (kSanitized ? "grew by " : "resident ") << held << " kB (" << now
         << " kB now, " << settledKb << " kB when the menu had settled), bound "
         << kFloodBoundKb << " kB";
}

}  // namespace soundmenu::reliability
