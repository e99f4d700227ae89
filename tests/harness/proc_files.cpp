/*
 * Turns the contents of /proc into plain values for watching a process. The readers build on one
 * another: procFile fetches a whole file, fieldOf picks a number out of labelled lines, and
 * processState and childrenOf take single words from what statFields splits. Nothing is cached, so
 * two calls may see different moments of the same process.
 */
#include "tests/harness/proc_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace soundmenu::harness {

std::string procFile(pid_t pid, std::string_view name) {
  std::string path = "/proc/";
  path += std::to_string(pid);
  path += '/';
  path += name;
  std::ifstream in(path);
  std::ostringstream text;
  // Copied until the stream ends, since files under /proc usually report a size of 0.
  text << in.rdbuf();
  return text.str();
}

long fieldOf(std::string_view text, std::string_view name) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    // The colon must follow the name at once, so a name that is only the start of a longer one
    // does not match. In "VmRSS:  1234 kB", strtol skips the blanks and stops at the unit, giving
    // 1234.
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':')
      return std::strtol(std::string(line.substr(name.size() + 1)).c_str(), nullptr, 10);
    at = end + 1;
  }
  return -1;
}

long procField(pid_t pid, std::string_view file, std::string_view name) {
  return fieldOf(procFile(pid, file), name);
}

std::vector<std::string> statFields(pid_t pid) {
  const std::string stat = procFile(pid, "stat");
  // For "42 (a) b) S 7" the words start after the second ')', so fields[0] is "S" and fields[1] is
  // "7".
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream words(stat.substr(close + 1));
  std::vector<std::string> fields;
  for (std::string word; words >> word;) fields.push_back(word);
  return fields;
}

char processState(pid_t pid) {
  const std::vector<std::string> fields = statFields(pid);
  return fields.empty() || fields.front().empty() ? '\0' : fields.front().front();
}

std::vector<pid_t> childrenOf(pid_t parent) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::atoi(name.c_str());
    // The state, then the parent's id.
    const std::vector<std::string> fields = statFields(pid);
    // A process that ended after it was listed has no fields and is passed over.
    if (fields.size() > 1 && std::atoi(fields[1].c_str()) == parent) found.push_back(pid);
  }
  return found;
}

int openDescriptors(pid_t pid) {
  int count = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator fd("/proc/" + std::to_string(pid) + "/fd", error), end;
       !error && fd != end; fd.increment(error))
    ++count;
  return count;
}

}  // namespace soundmenu::harness
