// One copy of the program per directory: a lock on the directory, taken
// without waiting before anything is touched and held for the whole run,
// that the system lets go of on every way out (a crash or a kill
// included), so it is never stale. Each backend takes it its own way and
// hands it out through its lockDirectory().
#pragma once

#include <string>

namespace soundmenu {

class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
  /// False when another copy of the program holds the directory.
  virtual bool held() const = 0;
  /// True when nothing could be locked at all, so that a second copy is
  /// not stopped either.
  virtual bool unlocked() const { return false; }
  /// Why this copy may not run here, for when it is not held.
  virtual std::string refusal() const = 0;
};

}  // namespace soundmenu
