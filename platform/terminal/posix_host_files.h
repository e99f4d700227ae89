// The file side of the interpreter's host on the real machine: the entries
// of PosixFiles' directory, found in any case, read whole and written, and
// never a name that would leave the directory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/posix_files.h"

namespace soundmenu {

class PosixHostFiles {
 public:
  explicit PosixHostFiles(PosixFiles& files) : files_(files) {}

  std::vector<std::string> listDirectory() const;
  std::optional<std::string> resolve(std::string_view name) const;
  std::optional<std::string> readFile(std::string_view name) const;
  // Read as it goes; a read that fails ends the data.
  std::unique_ptr<ReadStream> openFile(std::string_view name) const;
  // As InterpreterHost::writeFile: throws OperationFailed when something
  // other than a regular file stands at the name.
  bool writeFile(std::string_view name, std::string_view bytes,
                 bool append) const;
  const std::string& directory() const { return files_.directory(); }

 private:
  std::string pathOf(const std::string& name) const;

  PosixFiles& files_;
};

}  // namespace soundmenu
