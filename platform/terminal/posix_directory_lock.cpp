#include "platform/terminal/posix_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <charconv>

#include "platform/terminal/trust_store.h"

namespace soundmenu {

namespace {

// The next blank-separated word of `line`, taken off its front.
std::string_view nextWord(std::string_view& line) {
  const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
  line.remove_prefix(start);
  const std::size_t end = std::min(line.find(' '), line.size());
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(end);
  return word;
}

template <typename Number>
bool parse(std::string_view text, Number& value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

// "08:01:1234567": the device's major and minor in hex, the inode in decimal.
bool parseFile(std::string_view text, HeldFlock& lock) {
  const std::size_t first = text.find(':');
  const std::size_t second = text.find(':', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return false;
  return parse(text.substr(0, first), lock.major, 16) &&
         parse(text.substr(first + 1, second - first - 1), lock.minor, 16) &&
         parse(text.substr(second + 1), lock.inode);
}

// "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234567 0 EOF"; a waiter's line
// has "->" after the number.
std::optional<HeldFlock> parseLine(std::string_view line) {
  if (nextWord(line).empty()) return std::nullopt;  // "1:"
  if (nextWord(line) != "FLOCK") return std::nullopt;
  nextWord(line);  // ADVISORY or MANDATORY
  nextWord(line);  // WRITE or READ
  HeldFlock lock;
  if (!parse(nextWord(line), lock.pid) || lock.pid <= 0) return std::nullopt;
  if (!parseFile(nextWord(line), lock)) return std::nullopt;
  return lock;
}

// Read with plain read(): a file stream would bring the C++ library's
// locale machinery into the binary, and with it 240 kB more to map.
std::string readProcLocks() {
  std::string text;
  const posix::Fd fd(posix::openFile("/proc/locks", O_RDONLY));
  if (!fd.valid()) return text;
  char buffer[4096];
  long n;
  while ((n = posix::readSome(fd.get(), buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// True when process `pid` has a descriptor open on the file `st` names.
bool holdsOpen(pid_t pid, const struct stat& wanted) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const std::string& fd : posix::listDirectory(fds)) {
    struct stat st{};
    if (::stat((fds + "/" + fd).c_str(), &st) == 0 && st.st_dev == wanted.st_dev &&
        st.st_ino == wanted.st_ino)
      return true;
  }
  return false;
}

// The holder of the lock on the directory `st` names. The device that
// /proc/locks shows is not always the one stat() gives (a btrfs subvolume,
// say): a lock on the same inode elsewhere counts only when its process has
// the directory open.
std::optional<pid_t> findHolder(const struct stat& st) {
  const std::vector<HeldFlock> locks = heldFlocks(readProcLocks());
  for (const HeldFlock& lock : locks)
    if (lock.inode == st.st_ino && lock.major == major(st.st_dev) &&
        lock.minor == minor(st.st_dev) && lock.pid != ::getpid())
      return lock.pid;
  for (const HeldFlock& lock : locks)
    if (lock.inode == st.st_ino && lock.pid != ::getpid() && holdsOpen(lock.pid, st))
      return lock.pid;
  return std::nullopt;
}

// A directory without read permission cannot be opened to be locked: a
// file of the user's own, named after the directory's device and inode,
// stands in for it, so that every copy this user starts there takes the
// same lock. Made private to the user, and never through a link.
int openStandIn(const std::string& directory, const std::string& standInDirectory) {
  struct stat st{};
  if (standInDirectory.empty() || ::stat(directory.c_str(), &st) != 0) return -EACCES;
  for (std::size_t slash = standInDirectory.find('/', 1);; slash = standInDirectory.find('/', slash + 1)) {
    const std::string part = standInDirectory.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return -errno;
    if (slash == std::string::npos) break;
  }
  const std::string name = "lock-" + std::to_string(major(st.st_dev)) + "-" +
                           std::to_string(minor(st.st_dev)) + "-" + std::to_string(st.st_ino);
  return posix::openFile(posix::pathIn(standInDirectory, name),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY, 0600);
}

}  // namespace

std::vector<HeldFlock> heldFlocks(std::string_view procLocks) {
  std::vector<HeldFlock> locks;
  while (!procLocks.empty()) {
    const std::size_t end = std::min(procLocks.find('\n'), procLocks.size());
    if (const std::optional<HeldFlock> lock = parseLine(procLocks.substr(0, end)))
      locks.push_back(*lock);
    procLocks.remove_prefix(std::min(end + 1, procLocks.size()));
  }
  return locks;
}

PosixDirectoryLock::PosixDirectoryLock(const std::string& directory, const std::string& standIns) {
  int fd = posix::openFile(directory, O_RDONLY | O_DIRECTORY);
  if (fd == -EACCES) fd = openStandIn(directory, standIns);
  if (fd < 0) {
    unlocked_ = true;  // nothing to lock with: nothing stops another copy
    return;
  }
  fd_ = posix::Fd(fd);
  struct stat st{};
  if (::fstat(fd, &st) != 0) return;
  // The holder may end between a refused lock and the look for its number:
  // then the lock is tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0 || errno != EWOULDBLOCK) {
      busy_ = false;
      unlocked_ = result != 0;  // a file system without locks
      return;
    }
    busy_ = true;
    holder_ = findHolder(st);
    if (holder_) return;
  }
}

std::string PosixDirectoryLock::standInDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/soundmenu";
  return TrustStore::defaultDirectory();
}

std::string PosixDirectoryLock::refusal() const {
  std::string text = "another soundmenu is using this directory";
  if (holder_) text += " (process " + std::to_string(*holder_) + ")";
  return text;
}

}  // namespace soundmenu
