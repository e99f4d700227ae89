// The directory lock of the terminal backend: an exclusive flock() on the
// directory itself, held for the whole run. No file is made for it, and
// the system lets go of it on every way out (a crash or a kill included),
// so it is never stale. Its descriptor is closed in every program started,
// so a player that outlives the program does not keep the directory.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/terminal/posix_io.h"

namespace soundmenu {

class PosixDirectoryLock : public DirectoryLock {
 public:
  // Tries to take the lock on `directory`, without waiting. One that this
  // process may not read is locked through a stand-in file in
  // `standIns` (made when missing; "" for none).
  explicit PosixDirectoryLock(const std::string& directory,
                              const std::string& standIns = standInDirectory());
  // Where the stand-ins go: $XDG_RUNTIME_DIR/soundmenu, else the user's
  // state directory.
  static std::string standInDirectory();

  // False when another process holds the directory. A directory that
  // cannot be locked at all (a file system without locks) stops nothing.
  bool held() const override { return !busy_; }
  // True when nothing could be locked at all, so that another copy is not
  // stopped either.
  bool unlocked() const override { return unlocked_; }
  // The process that holds it, when another does and the system tells.
  std::optional<pid_t> holder() const { return holder_; }
  // "another soundmenu is using this directory (process N)", the number
  // left out when it cannot be found.
  std::string refusal() const override;

 private:
  posix::Fd fd_;
  bool busy_ = false;
  bool unlocked_ = false;
  std::optional<pid_t> holder_;
};

// A flock() that a process holds, as /proc/locks shows it.
struct HeldFlock {
  pid_t pid = 0;
  unsigned major = 0, minor = 0;  // the device of the file system
  unsigned long inode = 0;
  bool operator==(const HeldFlock&) const = default;
};

// The flock()s held, from the text of /proc/locks. Processes that only
// wait for one hold none, and neither does one this process cannot see
// (shown with the id 0); other kinds of lock are left out.
std::vector<HeldFlock> heldFlocks(std::string_view procLocks);

}  // namespace soundmenu
