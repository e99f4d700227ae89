// The directory lock of the Windows backend: a named mutex whose name is made
// from the directory's full path (case ignored, as the file system does),
// held for the whole run. No file is made for it, and the system lets go
// of it on every way out (a crash or a kill included), so it is never
// stale; no program started inherits it.
#pragma once

#include <string>

#include "platform/directory_lock.h"
#include "platform/windows/windows_handle.h"

namespace soundmenu {

class WindowsDirectoryLock : public DirectoryLock {
 public:
  // Tries to take the lock on `directory`, without waiting.
  explicit WindowsDirectoryLock(const std::string& directory);

  // False when another process holds the directory. A lock that cannot be
  // made at all stops nothing.
  bool held() const override { return !busy_; }
  std::string refusal() const override;

 private:
  windows::Handle mutex_;
  bool busy_ = false;
};

namespace windows {
// The mutex's name for a directory's full path: the same for every
// spelling of the path that differs only in case or in / for \.
std::wstring lockName(std::wstring_view fullPath);
}  // namespace windows

}  // namespace soundmenu
