// Files are opened by their name in the one directory; a stream owns its
// handle and closes it when it goes.
#include "platform/windows/windows_files.h"

#include <windows.h>

#include "platform/windows/windows_handle.h"
#include "platform/windows/windows_text.h"

namespace soundmenu {

namespace {

using windows::Handle;

// The error code is a parameter so that callers fetch it before the message is built, which could
// change the thread's last error.
[[noreturn]] void fail(std::string_view what, std::string_view name, DWORD error) {
  throw OperationFailed(std::string(what) + " " + std::string(name) + ": " +
                        windows::errorText(error));
}

// For the calls that report by exception; resolve, readFile and writeFile make the same test but
// return nothing or false.
void checkName(std::string_view what, std::string_view name) {
  if (!windows::staysInDirectory(name))
    throw OperationFailed(std::string(what) + " \"" + std::string(name) +
                          "\": not a file name of this directory");
}

// What stands at `path` instead of a regular file, or nullptr.
const char* notAFile(DWORD attributes) {
  // This value has every bit set, so it must be tested before the single bits. A missing path is
  // no objection: the file can be created.
  if (attributes == INVALID_FILE_ATTRIBUTES) return nullptr;
  // A junction carries the directory bit as well, so the link test comes first to name it rightly.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "it is a symbolic link or junction";
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a directory";
  return nullptr;
}

// A regular file opened for reading; a device (CON, a pipe) is refused,
// since reading one would wait for ever.
Handle openForReading(const std::wstring& path, DWORD& error) {
  Handle h(CreateFileW(path.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) {
    error = GetLastError();
    return h;
  }
  if (GetFileType(h.get()) != FILE_TYPE_DISK) {
    // The open itself succeeded, so there is no system error to pass on and one is chosen here.
    error = ERROR_ACCESS_DENIED;
    return Handle();
  }
  return h;
}

// The outcome of an open: a valid handle, or a refusal in kind, or a system error code. reason()
// prefers kind, since error is still 0 then.
struct WriteOpen {
  Handle handle;
  DWORD error = 0;
  const char* kind = nullptr;  // what stands there instead of a regular file
  std::string reason() const {
    return kind != nullptr ? kind : windows::errorText(error);
  }
};

// Created or truncated, or appended to (created when missing). A link is
// opened as itself, never followed, and refused; so is anything that is no
// file on a disk.
WriteOpen openForWriting(const std::wstring& path, bool append) {
  WriteOpen out;
  // Looked at before the open, because CREATE_ALWAYS would already have emptied an existing file.
  // The assignment inside the condition is intended.
  if ((out.kind = notAFile(GetFileAttributesW(path.c_str())))) return out;
  // Others may read the file while it is being written, but a second open for writing fails.
  out.handle = Handle(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  append ? OPEN_ALWAYS : CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr));
  if (!out.handle.valid()) {
    out.error = GetLastError();
    return out;
  }
  // The first look went by name; this one asks about what was really opened, which may have
  // changed in between.
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(out.handle.get()) != FILE_TYPE_DISK) {
    out.kind = "it is a device";
  } else if (GetFileInformationByHandle(out.handle.get(), &info) &&
             (out.kind = notAFile(info.dwFileAttributes))) {
  }
  if (out.kind != nullptr) {
    // Gives the handle up, so that callers who test only handle.valid() see a failure.
    out.handle = Handle();
    return out;
  }
  if (append) {
    // OPEN_ALWAYS leaves the position at 0, where writing would overwrite the old contents.
    LARGE_INTEGER zero{};
    SetFilePointerEx(out.handle.get(), zero, nullptr, FILE_END);
  }
  return out;
}

// Writes in chunks of at most 1 MiB, so 2.5 MiB takes three rounds if each is written whole. Empty
// input succeeds without a write. On failure the bytes already written stay in the file; undoing
// them is left to the caller.
bool writeAll(HANDLE h, std::string_view bytes, DWORD& error) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    // A write of no bytes counts as a failure, or the loop would not end.
    if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) {
      error = GetLastError();
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

class WindowsReadStream : public ReadStream {
 public:
  WindowsReadStream(Handle h, std::string name) : h_(std::move(h)), name_(std::move(name)) {}
  // May return less than asked, at most 1 MiB a call; 0 for a non-empty request means the end of
  // the file.
  std::size_t read(char* buffer, std::size_t size) override {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
    if (!ReadFile(h_.get(), buffer, want, &n, nullptr)) fail("cannot read", name_, GetLastError());
    return n;
  }

 private:
  Handle h_;
  std::string name_;
};

class WindowsWriteStream : public WriteStream {
 public:
  WindowsWriteStream(Handle h, std::string name) : h_(std::move(h)), name_(std::move(name)) {}
  void writeLine(std::string_view text) override {
    std::string line(text);
    line += "\r\n";
    LARGE_INTEGER zero{}, start{};
    // Moving by zero from the current position just reports it. If that fails, there is no known
    // place to cut back to.
    const bool known = SetFilePointerEx(h_.get(), zero, &start, FILE_CURRENT);
    DWORD error = 0;
    // If the line starts at byte 100 and 40 of its 60 bytes get written, the file is cut back to
    // 100. writeAll saved the error code first, so the cutting cannot replace it.
    if (!writeAll(h_.get(), line, error)) {
      // A line cut short (the disk is full) is taken back, so that the file
      // holds whole lines only.
      if (known && SetFilePointerEx(h_.get(), start, nullptr, FILE_BEGIN)) SetEndOfFile(h_.get());
      fail("cannot write", name_, error);
    }
  }

 private:
  Handle h_;
  std::string name_;
};

std::string nameOnDisk(const WIN32_FIND_DATAW& found) { return windows::narrow(found.cFileName); }

}  // namespace

// Judges the spelling alone, without touching the disk. Refusing the colon keeps out drives and
// alternate streams; refusing * and ? keeps resolve's search from becoming a pattern.
bool windows::staysInDirectory(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // Where char is signed, bytes above 127 are negative and would pass for control characters
    // without the cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

WindowsFiles::WindowsFiles(std::string directory) : directory_(std::move(directory)) {}

// Does no checking of its own: the name must have passed staysInDirectory.
std::wstring WindowsFiles::pathOf(std::string_view name) const {
  return windows::widen(directory_ + "\\" + std::string(name));
}

std::unique_ptr<ReadStream> WindowsFiles::openRead(std::string_view name) {
  checkName("cannot open", name);
  DWORD error = 0;
  Handle h = openForReading(pathOf(name), error);
  if (!h.valid()) fail("cannot open", name, error);
  return std::make_unique<WindowsReadStream>(std::move(h), std::string(name));
}

std::unique_ptr<WriteStream> WindowsFiles::openWrite(std::string_view name) {
  checkName("cannot create", name);
  // An existing file is emptied here, before the first line is written.
  WriteOpen file = openForWriting(pathOf(name), false);
  if (!file.handle.valid())
    throw OperationFailed("cannot create " + std::string(name) + ": " + file.reason());
  return std::make_unique<WindowsWriteStream>(std::move(file.handle), std::string(name));
}

void WindowsFiles::remove(std::string_view name) {
  checkName("cannot delete", name);
  // On a link this deletes the link, not its target; on a directory it fails.
  if (!DeleteFileW(pathOf(name).c_str())) fail("cannot delete", name, GetLastError());
}

std::vector<std::string> WindowsFiles::listDirectory() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(windows::widen(directory_ + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already delivered the first entry, so the test comes last. Subdirectories
  // are listed too, and a directory that cannot be searched gives an empty list.
  do {
    const std::string name = nameOnDisk(found);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// The search returns the name as the directory stores it, so README.TXT can come back as
// ReadMe.txt. A subdirectory's name resolves as well.
std::optional<std::string> WindowsFiles::resolve(std::string_view name) const {
  if (!windows::staysInDirectory(name)) return std::nullopt;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(pathOf(name).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return nameOnDisk(found);
}

// An empty file gives an empty string, distinct from nullopt. A read that fails midway discards
// what was gathered, so partial contents are not returned.
std::optional<std::string> WindowsFiles::readFile(std::string_view name) const {
  if (!windows::staysInDirectory(name)) return std::nullopt;
  DWORD error = 0;
  const Handle h = openForReading(pathOf(name), error);
  if (!h.valid()) return std::nullopt;
  std::string data;
  char buffer[8192];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h.get(), buffer, sizeof buffer, &n, nullptr)) return std::nullopt;
    if (n == 0) return data;
    data.append(buffer, n);
  }
}

// Fails in two ways: something other than a regular file at the path throws, while a bad name, a
// failed open or a failed write returns false. After a failed write the file may hold part of the
// bytes.
bool WindowsFiles::writeFile(std::string_view name, std::string_view bytes, bool append) const {
  if (!windows::staysInDirectory(name)) return false;
  const WriteOpen file = openForWriting(pathOf(name), append);
  if (file.kind != nullptr)
    throw OperationFailed("cannot create " + std::string(name) + ": " + file.reason());
  DWORD error = 0;
  return file.handle.valid() && writeAll(file.handle.get(), bytes, error);
}

}  // namespace soundmenu
