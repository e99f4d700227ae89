// Files are opened by their resolved name in the one directory; a stream
// owns its descriptor and closes it when it goes.
#include "platform/terminal/posix_files.h"

#include <cstring>
#include <unistd.h>

#include "platform/terminal/posix_io.h"

namespace soundmenu {

namespace {

// Takes the error number as an argument, so callers can pass one that a helper returned as well as
// errno.
[[noreturn]] void fail(std::string_view what, std::string_view name, int error) {
  throw OperationFailed(std::string(what) + " " + std::string(name) + ": " +
                        std::strerror(error));
}

// Called before a name is resolved, so one that leads out of the directory is refused without a
// lookup.
void checkName(std::string_view what, std::string_view name) {
  if (!posix::staysInDirectory(name))
    throw OperationFailed(std::string(what) + " \"" + std::string(name) +
                          "\": not a file name of this directory");
}

class PosixReadStream : public ReadStream {
 public:
  PosixReadStream(posix::Fd fd, std::string name)
      : fd_(std::move(fd)), name_(std::move(name)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const long n = posix::readSome(fd_.get(), buffer, size);
    // readSome() gives a failure as a negative error number, turned positive here for the message.
    if (n < 0) fail("cannot read", name_, static_cast<int>(-n));
    return static_cast<std::size_t>(n);
  }

 private:
  posix::Fd fd_;
  std::string name_;
};

class PosixWriteStream : public WriteStream {
 public:
  PosixWriteStream(posix::Fd fd, std::string name)
      : fd_(std::move(fd)), name_(std::move(name)) {}
  void writeLine(std::string_view text) override {
    std::string line(text);
    line += "\r\n";
    // Where the descriptor cannot seek (a pipe, say) this is -1, and a failed write is then not
    // taken back. Cutting the file does not move the offset: with a start of 10 and 4 bytes
    // written it would stay at 14, and the next line would leave 4 zero bytes before it, hence the
    // second seek.
    const off_t start = ::lseek(fd_.get(), 0, SEEK_CUR);
    if (const int error = posix::writeAll(fd_.get(), line)) {
      // A line cut short (the disk is full) is taken back, so that the file
      // holds whole lines only and a later line starts where this one did.
      if (start >= 0 && ::ftruncate(fd_.get(), start) == 0) ::lseek(fd_.get(), start, SEEK_SET);
      // The error was saved from writeAll(), so the calls that take the line back cannot change
      // what is reported.
      fail("cannot write", name_, error);
    }
  }

 private:
  posix::Fd fd_;
  std::string name_;
};

}  // namespace

PosixFiles::PosixFiles(std::string directory) : directory_(std::move(directory)) {}

// Gives the name as it stands on disk, or nothing when no entry matches; reading and deleting
// treat that as ENOENT, while writing goes on with the name it was given.
std::optional<std::string> PosixFiles::resolve(std::string_view name) const {
  return posix::resolveName(directory_, name);
}

std::unique_ptr<ReadStream> PosixFiles::openRead(std::string_view name) {
  checkName("cannot open", name);
  const std::optional<std::string> onDisk = resolve(name);
  if (!onDisk) fail("cannot open", name, ENOENT);
  const int fd = posix::openForReading(posix::pathIn(directory_, *onDisk));
  if (fd < 0) fail("cannot open", name, -fd);
  // The stream takes over the descriptor and keeps the name on disk, so a later read error shows
  // that name, while the errors above show the caller's.
  return std::make_unique<PosixReadStream>(posix::Fd(fd), *onDisk);
}

std::unique_ptr<WriteStream> PosixFiles::openWrite(std::string_view name) {
  checkName("cannot create", name);
  // An existing entry is written under its own name, so that no second file appears beside it.
  const std::string onDisk = resolve(name).value_or(std::string(name));
  posix::WriteOpen file = posix::openForWriting(posix::pathIn(directory_, onDisk), false);
  if (!file.opened())
    throw OperationFailed("cannot create " + std::string(name) + ": " + file.reason());
  return std::make_unique<PosixWriteStream>(std::move(file.fd), onDisk);
}

void PosixFiles::remove(std::string_view name) {
  checkName("cannot delete", name);
  const std::optional<std::string> onDisk = resolve(name);
  if (!onDisk) fail("cannot delete", name, ENOENT);
  // Removes the resolved entry, which may be spelled differently from the name in the message.
  if (::unlink(posix::pathIn(directory_, *onDisk).c_str()) != 0)
    fail("cannot delete", name, errno);
}

}  // namespace soundmenu
