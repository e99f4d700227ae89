/*
 * Looks up and records yes-or-no answers by content hash in one small text file. Both operations
 * read the file whole and search it line by line; recording drops the old line for the hash, adds
 * the new one at the end and swaps the result in through a temporary file beside it. Nothing is
 * cached between calls.
 */
#include "platform/terminal/trust_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/terminal/posix_io.h"

namespace soundmenu {

namespace {

constexpr const char* kFileName = "trusted";
constexpr std::size_t kHashLength = 64;

std::optional<std::string> readWhole(const std::string& path) {
  const posix::Fd fd(posix::openForReading(path));
  if (!fd.valid()) return std::nullopt;
  std::string data;
  char buffer[4096];
  for (;;) {
    const long n = posix::readSome(fd.get(), buffer, sizeof buffer);
    if (n < 0) return std::nullopt;
    if (n == 0) return data;
    data.append(buffer, static_cast<std::size_t>(n));
  }
}

// Every directory of `path` made, private to the user, where missing.
bool makeDirectories(const std::string& path) {
  // Starting at 1 skips the root slash: "/a/b" makes "/a" and then, with no slash left, the whole
  // path.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// The line for `hash`, without its line end; npos when none.
std::size_t lineOf(std::string_view data, std::string_view hash) {
  for (std::size_t at = 0; at < data.size();) {
    const std::size_t end = std::min(data.find('\n', at), data.size());
    // Only a line of exactly 66 bytes counts: 64 of hash, a space and the letter. A cut-off line
    // is passed over, so answer() can index the letter without a further check.
    if (data.substr(at, end - at).starts_with(hash) && end - at == kHashLength + 2) return at;
    at = end + 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string TrustStore::defaultDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/soundmenu";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/soundmenu";
  return "";
}

std::string TrustStore::path() const { return posix::pathIn(directory_, kFileName); }

std::optional<bool> TrustStore::answer(std::string_view hash) const {
  if (directory_.empty() || hash.size() != kHashLength) return std::nullopt;
  const std::optional<std::string> data = readWhole(path());
  if (!data) return std::nullopt;
  const std::size_t at = lineOf(*data, hash);
  if (at == std::string_view::npos) return std::nullopt;
  // Offset 65 is past the hash and the space; a letter other than 'y' reads as no.
  return (*data)[at + kHashLength + 1] == 'y';
}

bool TrustStore::remember(std::string_view hash, bool yes) const {
  if (directory_.empty() || hash.size() != kHashLength) return false;
  if (!makeDirectories(directory_)) return false;
  std::string data = readWhole(path()).value_or("");
  if (const std::size_t at = lineOf(data, hash); at != std::string::npos)
    data.erase(at, kHashLength + 3);
  // Without this, an unfinished last line and the new one would join into a single line that
  // lineOf() matches for neither.
  if (!data.empty() && data.back() != '\n') data += '\n';
  data += std::string(hash) + (yes ? " y\n" : " n\n");
  // A name of this process's own, made with O_EXCL: nothing planted there
  // is written through.
  const std::string temporary = path() + "." + std::to_string(::getpid());
  ::unlink(temporary.c_str());
  const int fd = posix::openFile(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  posix::Fd file(fd);
  // The steps stop at the first failure, and since the rename comes last, the old file is still in
  // place then.
  if (posix::writeAll(fd, data) != 0 || ::fsync(fd) != 0 ||
      ::rename(temporary.c_str(), path().c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace soundmenu
