/*
 * Finds, reads and writes files by name in the PosixFiles directory. Both ways of reading first
 * turn the name into its spelling on disk and then open that path; writing takes the name exactly
 * as given. Nothing is kept between calls, and posix::Fd closes the descriptor on every way out.
 */
#include "platform/terminal/posix_host_files.h"

#include "platform/platform.h"
#include "platform/terminal/posix_io.h"

#include <utility>

namespace soundmenu {

namespace {

class FdStream : public ReadStream {
 public:
  explicit FdStream(posix::Fd fd) : fd_(std::move(fd)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const long n = posix::readSome(fd_.get(), buffer, size);
    // A failed read comes back as a negative errno value, which the cast alone would turn into a
    // huge size; 0 makes it look like the end of the data.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

 private:
  posix::Fd fd_;
};

}  // namespace

std::vector<std::string> PosixHostFiles::listDirectory() const {
  return posix::listDirectory(files_.directory());
}

std::optional<std::string> PosixHostFiles::resolve(std::string_view name) const {
  return files_.resolve(name);
}

std::optional<std::string> PosixHostFiles::readFile(std::string_view name) const {
  const std::optional<std::string> onDisk = files_.resolve(name);
  if (!onDisk) return std::nullopt;
  const posix::Fd fd(posix::openForReading(pathOf(*onDisk)));
  if (!fd.valid()) return std::nullopt;
  std::string data;
  char buffer[8192];
  for (;;) {
    const long n = posix::readSome(fd.get(), buffer, sizeof buffer);
    // Drops what was gathered so far, so a partial file is never returned as a whole one.
    if (n < 0) return std::nullopt;
    if (n == 0) return data;
    data.append(buffer, static_cast<std::size_t>(n));
  }
}

std::unique_ptr<ReadStream> PosixHostFiles::openFile(std::string_view name) const {
  const std::optional<std::string> onDisk = files_.resolve(name);
  if (!onDisk) return nullptr;
  posix::Fd fd(posix::openForReading(pathOf(*onDisk)));
  if (!fd.valid()) return nullptr;
  return std::make_unique<FdStream>(std::move(fd));
}

bool PosixHostFiles::writeFile(std::string_view name, std::string_view bytes,
                               bool append) const {
  // The interpreter has resolved the name already: looking again would
  // scan the directory a second time for every new file.
  if (!posix::staysInDirectory(name)) return false;
  const posix::WriteOpen file = posix::openForWriting(pathOf(std::string(name)), append);
  // Only a refusal for the kind of file throws; a failed open, with just an errno value, returns
  // false below.
  if (file.kind != nullptr)
    throw OperationFailed("cannot create " + std::string(name) + ": " + file.reason());
  return file.opened() && posix::writeAll(file.fd.get(), bytes) == 0;
}

std::string PosixHostFiles::pathOf(const std::string& name) const {
  return posix::pathIn(files_.directory(), name);
}

}  // namespace soundmenu
