// A directory of its own for one test, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace soundmenu::e2e {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "soundmenu-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = std::filesystem::canonical(pattern);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes `content` to `name` byte for byte (give DOS line ends yourself).
  void write(std::string_view name, std::string_view content = "") const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + std::string(name));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace soundmenu::e2e
