// A fresh directory on the real file system for one test, removed with
// everything in it when the test ends; and small helpers to fill it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#ifdef _WIN32
#include <random>
#else
#include <sys/stat.h>
#endif

namespace soundmenu::testing {

class TempDirectory {
 public:
#ifdef _WIN32
  TempDirectory() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("soundmenu-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) {
        path_ = candidate.string();
        return;
      }
    }
    std::abort();
  }
#else
  TempDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/soundmenu-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    // Without links on the way, as a program started in it sees its path.
    path_ = std::filesystem::canonical(pattern).string();
  }
#endif
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(*this / name, std::ios::binary) << bytes;
  }
  // The file's bytes; "<missing>" when it cannot be read.
  std::string read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  bool has(const std::string& name) const {
#ifdef _WIN32
    std::error_code ignored;
    return std::filesystem::symlink_status(*this / name, ignored).type() !=
           std::filesystem::file_type::not_found;
#else
    struct stat st{};
    return ::lstat((*this / name).c_str(), &st) == 0;
#endif
  }

 private:
  std::string path_;
};

}  // namespace soundmenu::testing
