#include "tests/harness/proc_files.h"

#include <algorithm>
#include <cstdlib>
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
  text << in.rdbuf();
  return text.str();
}

long fieldOf(std::string_view text, std::string_view name) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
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

}  // namespace soundmenu::harness
