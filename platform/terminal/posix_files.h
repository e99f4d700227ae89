// DOS-style files in a real directory. Names are case-insensitive: an
// existing file is opened whatever the case of its name on disk (an exact
// match first, else a name that differs only in the letters A to Z); new
// files are created with the name as given. Every line written reaches the
// file with one write() before writeLine() returns.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace soundmenu {

class PosixFiles {
 public:
  explicit PosixFiles(std::string directory = ".");

  std::unique_ptr<ReadStream> openRead(std::string_view name);
  std::unique_ptr<WriteStream> openWrite(std::string_view name);
  void remove(std::string_view name);
  // The name as it stands on disk for `name` in any case, if one exists.
  std::optional<std::string> resolve(std::string_view name) const;
  const std::string& directory() const { return directory_; }

 private:
  std::string directory_;
};

}  // namespace soundmenu
