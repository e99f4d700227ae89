#include "platform/terminal/posix_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "text/ascii.h"

namespace soundmenu::posix {

Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    reset();
    fd_ = other.release();
  }
  return *this;
}

int Fd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Fd::reset() {
  // close() is not retried: on Linux the descriptor is gone even on EINTR.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool staysInDirectory(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::vector<std::string> listDirectory(const std::string& directory) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()),
                                                ::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

std::string pathIn(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

std::optional<std::string> resolveName(const std::string& directory,
                                       std::string_view name) {
  if (!staysInDirectory(name)) return std::nullopt;
  struct stat st{};
  if (::lstat(pathIn(directory, name).c_str(), &st) == 0) return std::string(name);
  const std::vector<std::string> names = listDirectory(directory);
  const std::optional<std::string_view> found = findIgnoringCase(names, name);
  if (!found) return std::nullopt;
  return std::string(*found);
}

int openFile(const std::string& path, int flags, int mode) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EINTR) return -errno;
  }
}

namespace {

void clearNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

// Both open without waiting, as a named pipe would block for ever; the
// descriptor blocks again afterwards.
int openForReading(const std::string& path) {
  const int fd = openFile(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return fd;
  Fd owned(fd);
  struct stat st{};
  if (::fstat(fd, &st) != 0) return -errno;
  if (S_ISDIR(st.st_mode)) return -EISDIR;
  if (!S_ISREG(st.st_mode)) return -EINVAL;
  clearNonBlocking(fd);
  return owned.release();
}

namespace {

// What a kind of file is called in a message; nullptr for a regular file.
const char* notRegular(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a regular file";
}

WriteOpen refused(const char* kind) {
  WriteOpen result;
  result.kind = kind;
  return result;
}

WriteOpen failed(int error) {
  WriteOpen result;
  result.error = error;
  return result;
}

}  // namespace

std::string WriteOpen::reason() const {
  if (kind != nullptr) return std::string("it is ") + kind;
  return std::strerror(error);
}

// Looked at before it is opened, so that a pipe or a device is never
// opened at all; the open itself (openLookedAt) follows no link, and what
// it opened is looked at again, as the name may have changed in between. A
// file that is replaced is never truncated in place: its name is unlinked
// and a new file made with O_EXCL, so that another (hard) link to the old
// one elsewhere keeps every byte, and a name planted in between makes the
// open fail instead of being written through.
WriteOpen openForWriting(const std::string& path, bool append) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0) {
    if (const char* kind = notRegular(st.st_mode)) return refused(kind);
    if (!append && ::unlink(path.c_str()) != 0) return failed(errno);
  }
  return openLookedAt(path, append);
}

WriteOpen openLookedAt(const std::string& path, bool append) {
  const int flags = O_CREAT | O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY |
                    (append ? O_APPEND : O_EXCL);
  const int fd = openFile(path, flags, 0644);
  if (fd == -ELOOP) return refused(notRegular(S_IFLNK));
  if (fd < 0) return failed(-fd);
  WriteOpen result;
  result.fd = Fd(fd);
  struct stat st{};
  if (::fstat(fd, &st) != 0) return failed(errno);
  if (const char* kind = notRegular(st.st_mode)) return refused(kind);
  clearNonBlocking(fd);
  return result;
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

long readSome(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return n;
    if (errno != EINTR) return -errno;
  }
}

}  // namespace soundmenu::posix
