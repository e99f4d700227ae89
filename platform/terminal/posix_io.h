// The system calls that the real files and the real interpreter host share.
// Every call reports failure by its result (an errno value, a descriptor
// below 0, nullopt); the callers decide whether that is a failure of the
// program (PosixFiles throws) or a message (the interpreter host).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soundmenu::posix {

// A descriptor closed when the object goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();
  void reset();

 private:
  int fd_ = -1;
};

// True for a name of the directory itself: not empty, no "/" or NUL byte,
// not "." or "..".
bool staysInDirectory(std::string_view name);

// Names of `directory`'s entries ("." and ".." left out), in the order the
// system gives them; empty when it cannot be read.
std::vector<std::string> listDirectory(const std::string& directory);

// The name on disk for `name` in any case of A to Z: an exact match first,
// else the first in byte order of those that differ only in case.
std::optional<std::string> resolveName(const std::string& directory,
                                       std::string_view name);

std::string pathIn(const std::string& directory, std::string_view name);

// open() with O_CLOEXEC added, retried when interrupted; -errno on failure.
int openFile(const std::string& path, int flags, int mode = 0644);

// A regular file opened for reading (a directory, a named pipe or a device
// is refused); the descriptor or -errno.
int openForReading(const std::string& path);

// A file opened for writing, or why it was not.
struct WriteOpen {
  Fd fd;                        // valid when opened
  int error = 0;                // the errno value of a failed open
  const char* kind = nullptr;   // what stands there instead of a regular file
  bool opened() const { return fd.valid(); }
  // Why it was not opened: "it is a symbolic link", or the system's words.
  std::string reason() const;
};

// Made afresh (an existing file's name is unlinked first, never truncated,
// so its other links keep their content), or appended to (created when
// missing). Only a regular file of the directory itself is ever written: a
// symbolic link (even one that points nowhere), a named pipe, a device or
// a directory in its place is refused, and left as it was, byte for byte.
WriteOpen openForWriting(const std::string& path, bool append);

// openForWriting's open, after it has looked at the name: it follows no
// link and looks again at what it opened, for a name that has changed since.
WriteOpen openLookedAt(const std::string& path, bool append);

// Writes all of `bytes`, partial writes and interruptions retried; 0 or
// the errno value of the failure.
int writeAll(int fd, std::string_view bytes);

// read() retried when interrupted; -errno on failure.
long readSome(int fd, char* buffer, std::size_t size);

}  // namespace soundmenu::posix
