#include "tests/reliability/flood_memory.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace soundmenu::reliability {

long residentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) != 0) continue;
    std::istringstream fields(line.substr(6));
    long kb = -1;
    fields >> kb;
    return kb;
  }
  return -1;
}

#ifdef SOUNDMENU_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::pair<std::string, std::string> floodEnvironment() {
  const char* given = std::getenv("ASAN_OPTIONS");
  std::string options = given != nullptr ? std::string(given) + ":" : "";
  return {"ASAN_OPTIONS", options + "quarantine_size_mb=1"};
}

::testing::AssertionResult memoryBounded(pid_t pid, long settledKb) {
  const long now = residentKb(pid);
  if (now < 0) return ::testing::AssertionFailure() << "no VmRSS for process " << pid;
  const long held = kSanitized ? now - settledKb : now;
  if (held < kFloodBoundKb) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << (kSanitized ? "grew by " : "resident ") << held << " kB (" << now
         << " kB now, " << settledKb << " kB when the menu had settled), bound "
         << kFloodBoundKb << " kB";
}

}  // namespace soundmenu::reliability
