// DOS-style files in a real directory, through the wide-character API with
// UTF-8 names inside. The file system itself ignores case, so an existing
// file is found whatever the case of its name. Only a regular file of the
// directory is ever written: a directory, a device, or a symbolic link or
// junction in its place is refused and left as it is. Every line written
// reaches the file with one WriteFile before writeLine() returns.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace soundmenu {

class WindowsFiles {
 public:
  explicit WindowsFiles(std::string directory = ".");

  // --- what the program does with its files ------------------------------
  std::unique_ptr<ReadStream> openRead(std::string_view name);
  std::unique_ptr<WriteStream> openWrite(std::string_view name);
  void remove(std::string_view name);

  // --- what the command interpreter does (see InterpreterHost) -------------
  std::vector<std::string> listDirectory() const;
  // The name as it stands on disk, if an entry of that name exists.
  std::optional<std::string> resolve(std::string_view name) const;
  std::optional<std::string> readFile(std::string_view name) const;
  bool writeFile(std::string_view name, std::string_view bytes, bool append) const;

  const std::string& directory() const { return directory_; }
  // The wide path of `name` in the directory.
  std::wstring pathOf(std::string_view name) const;

 private:
  std::string directory_;
};

namespace windows {
// True for a name of the directory itself: not empty, not "." or "..", and
// none of the characters that name another directory, a drive, a stream or
// a pattern (\ / : * ? " < > | and the control characters).
bool staysInDirectory(std::string_view name);
}  // namespace windows

}  // namespace soundmenu
