/*
 * Finds an outside program, starts it without a command shell and stays with it until it ends.
 * runProgram opens the child's standard handles, starts it suspended inside a job, then closes its
 * own copies of the write ends, so that the pipes can report their end. watchProgram sleeps on the
 * process, both pipes, the console input and the stop event, and hands each wake to a PipeReader
 * or to the ProgramWatch. Standard output flows through ProgramOutput to the Screen as it comes;
 * standard error gathers in ProgramErrors and is asked for its last line only after a failure.
 */
#include "platform/windows/windows_program.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <functional>

#include "platform/platform.h"
#include "platform/program_output.h"
#include "platform/windows/windows_handle.h"
#include "platform/windows/windows_text.h"
#include "text/ascii.h"

namespace soundmenu::windows {

namespace {

// A directory called play.exe is turned down too, so the search goes on to the next candidate.
bool isProgramFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool hasProgramExtension(std::string_view name) {
  const std::string lower = lowerAscii(name);
  return lower.ends_with(".exe") || lower.ends_with(".com");
}

// `base` itself when it names a .exe or .com, else base.exe, then base.com.
std::optional<std::wstring> tryProgram(const std::wstring& base, std::string_view name) {
  // An extension given by the caller is final: when play.exe is missing, play.exe.com is not
  // tried.
  if (hasProgramExtension(name)) {
    if (isProgramFile(base)) return base;
    return std::nullopt;
  }
  // Any other ending counts as part of the name: play.bat is tried as play.bat.exe and
  // play.bat.com.
  for (const wchar_t* extension : {L".exe", L".com"}) {
    const std::wstring candidate = base + extension;
    if (isProgramFile(candidate)) return candidate;
  }
  return std::nullopt;
}

// GetFullPathNameW returns 0 on failure and the size it needs when the buffer is too small; in
// both cases the path comes back as it was given.
std::wstring fullPath(const std::wstring& path) {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 4, buffer, nullptr);
  return n > 0 && n < MAX_PATH * 4 ? std::wstring(buffer, n) : path;
}

// An empty directory adds no separator, since a leading backslash would turn the name into a path
// from the drive's root.
std::wstring joined(std::wstring_view directory, std::string_view name) {
  std::wstring out(directory);
  if (!out.empty() && out.back() != L'\\' && out.back() != L'/') out += L'\\';
  return out + widen(name);
}

// Also true for \play and C:play, which are not complete paths; they must not be put behind a
// directory, and fullPath lets Windows complete them.
bool isAbsolute(std::string_view name) {
  return name.starts_with('\\') || name.starts_with('/') ||
         (name.size() >= 2 && name[1] == ':');
}

// The error code is a parameter so that callers fetch it before the message is built, as the calls
// made in building it could replace the thread's last error.
[[noreturn]] void cannotRun(std::string_view what, DWORD error) {
  throw OperationFailed("cannot run the command interpreter: " + std::string(what) + ": " +
                        errorText(error));
}

SECURITY_ATTRIBUTES inheritable() {
  SECURITY_ATTRIBUTES sa{};
  sa.nLength = sizeof sa;
  sa.bInheritHandle = TRUE;
  return sa;
}

Handle openInheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES sa = inheritable();
  return Handle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// A pipe whose read end we wait on (overlapped) and whose write end the
// program inherits.
struct OutputPipe {
  Handle read, write;
};

// Anonymous pipes cannot do overlapped reads, hence a named one. The read end must exist before
// CreateFileW can open the write end by name. Only the write end is inheritable; the child gets no
// handle to the read end.
OutputPipe makePipe() {
  // Keeps names apart within one process: a run makes two pipes, ending for instance in -0 and -1.
  static std::atomic<unsigned> serial{0};
  wchar_t name[96];
  std::swprintf(name, 96, L"\\\\.\\pipe\\soundmenu-%lu-%u", GetCurrentProcessId(),
                serial.fetch_add(1));
  OutputPipe pipe;
  pipe.read = Handle(CreateNamedPipeW(name, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED |
                                                FILE_FLAG_FIRST_PIPE_INSTANCE,
                                      PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr));
  if (!pipe.read.valid()) cannotRun("pipe", GetLastError());
  SECURITY_ATTRIBUTES sa = inheritable();
  pipe.write = Handle(CreateFileW(name, GENERIC_WRITE, 0, &sa, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!pipe.write.valid()) cannotRun("pipe", GetLastError());
  return pipe;
}

// A job that ends every process in it when it is closed or stopped.
Handle makeJob() {
  // On failure the invalid handle goes back to the caller, and the program then runs without a
  // job.
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (!job.valid()) return job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

// Reads a pipe as its bytes come, handing each piece to `take`.
class PipeReader {
 public:
  using Take = std::function<void(std::string_view)>;
  // The first read starts here, so `take` may be called before the constructor returns; whatever
  // it captures must already exist.
  PipeReader(HANDLE pipe, Take take)
      : pipe_(pipe), take_(std::move(take)), event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    start();
  }
  // Windows may write into buffer_ and overlapped_ until the read has ended, so the cancelled read
  // is waited for before they go. CancelIo reaches only reads issued by the calling thread, so a
  // reader must be destroyed on the thread that used it.
  ~PipeReader() {
    if (pending_) {
      CancelIo(pipe_);
      DWORD n = 0;
      GetOverlappedResult(pipe_, &overlapped_, &n, TRUE);
    }
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  HANDLE event() const { return event_.get(); }
  bool open() const { return open_; }

  // The read that event() signalled has ended: take it, start the next.
  void finished() {
    // Call only once the event is signalled: the result is fetched without waiting, and an
    // unfinished read would be taken for the pipe's end.
    DWORD n = 0;
    pending_ = false;
    if (!GetOverlappedResult(pipe_, &overlapped_, &n, FALSE)) {
      open_ = false;
      return;
    }
    take_(std::string_view(buffer_, n));
    start();
  }
  // Once the program has ended: whatever its pipe still holds.
  void drain() {
    while (open_ && pending_ && WaitForSingleObject(event_.get(), 0) == WAIT_OBJECT_0) finished();
  }

 private:
  // Loops because ReadFile may finish at once; such bytes are taken here, and the loop goes on
  // until a read stays pending or fails. A read of 0 bytes is not the end, only a failure is.
  void start() {
    while (open_) {
      ResetEvent(event_.get());
      overlapped_ = OVERLAPPED{};
      overlapped_.hEvent = event_.get();
      DWORD n = 0;
      if (ReadFile(pipe_, buffer_, sizeof buffer_, &n, &overlapped_)) {
        take_(std::string_view(buffer_, n));
        continue;
      }
      if (GetLastError() == ERROR_IO_PENDING) {
        pending_ = true;
        return;
      }
      open_ = false;  // the write ends are all closed
    }
  }

  HANDLE pipe_;
  Take take_;
  Handle event_;
  OVERLAPPED overlapped_{};
  char buffer_[4096];
  bool pending_ = false;
  bool open_ = true;
};

// Waits for the program's end, showing its output and keeping its errors;
// true when the user stopped it.
bool watchProgram(HANDLE process, HANDLE job, PipeReader& output, PipeReader& errors,
                  ProgramWatch& watch) {
  bool stopped = false;
  for (;;) {
    HANDLE waits[5];
    DWORD count = 0;
    waits[count++] = process;
    // Slots are given out afresh in each pass, as a closed pipe drops out: with output closed,
    // errors get 1, input 2 and stop 3. MAXDWORD marks a handle that has no slot.
    const auto add = [&](HANDLE h) -> DWORD {
      if (h == nullptr) return MAXDWORD;
      waits[count] = h;
      return count++;
    };
    const DWORD outputIndex = add(output.open() ? output.event() : nullptr);
    const DWORD errorsIndex = add(errors.open() ? errors.event() : nullptr);
    const DWORD inputIndex = add(watch.inputHandle());
    const DWORD stopIndex = add(watch.stopEvent());
    const long tickMs = watch.msUntilTick();
    const DWORD which =
        WaitForMultipleObjects(count, waits, FALSE, tickMs < 0 ? INFINITE : static_cast<DWORD>(tickMs)) -
        WAIT_OBJECT_0;
    // The lowest signalled slot is reported, so the process's end wins over output that is ready
    // in the same moment; the drains after the loop fetch that output.
    if (which == 0) break;
    // tick() is called only when the wait timed out, not in a pass that a handle woke.
    bool stop = which == WAIT_TIMEOUT - WAIT_OBJECT_0 && watch.tick();
    if (which == outputIndex) output.finished();
    if (which == errorsIndex) errors.finished();
    if (which == inputIndex) stop = watch.inputReady();
    if (which == stopIndex) {
      ResetEvent(watch.stopEvent());
      stop = true;
    }
    // A stop is carried out once, and the loop still runs until the process handle is signalled,
    // so output is read up to the real end.
    if (stop && !stopped) {
      stopped = true;
      if (job != nullptr) TerminateJobObject(job, 1);
      else TerminateProcess(process, 1);
    }
  }
  // Draining takes only reads that have already finished. It does not wait for the pipe to close,
  // which a process started by the program could hold open.
  output.drain();
  errors.drain();
  return stopped;
}

// "exit status 2", or a crash's status in hexadecimal as Windows names it.
std::string howItEnded(DWORD code) {
  // 2 gives "exit status 2"; 0xC0000005 gives "ended with status 0xC0000005", whose 28 characters
  // fit the buffer.
  if (code < 0xC0000000u) return "exit status " + std::to_string(code);
  char text[32];
  std::snprintf(text, sizeof text, "ended with status 0x%08lX", static_cast<unsigned long>(code));
  return text;
}

ProgramResult outcome(SpawnOutcome outcome) {
  ProgramResult result;
  result.outcome = outcome;
  return result;
}

// An unset or oversized PATH becomes empty. findProgram reads that as one empty entry, so a bare
// word is still looked for in the program directory.
std::wstring pathVariable() {
  std::wstring path(32767, L'\0');
  const DWORD size = GetEnvironmentVariableW(L"PATH", path.data(), 32767);
  path.resize(size < 32767 ? size : 0);
  return path;
}

}  // namespace

std::wstring quoteArgument(std::wstring_view argument) {
  // Backslashes alone need no quotes: C:\tools\play.exe passes unchanged.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
    return std::wstring(argument);
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') {
      // Backslashes are special only before a quote: one backslash and a quote become three
      // backslashes and the quote, which parse back to the original two characters.
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

std::wstring commandLine(const std::vector<std::string>& argv) {
  std::wstring line;
  for (const std::string& argument : argv) {
    // Works for an empty first argument too, since that is written as two quotes and leaves the
    // line non-empty.
    if (!line.empty()) line += L' ';
    line += quoteArgument(widen(argument));
  }
  return line;
}

std::optional<std::wstring> findProgram(std::string_view name, const std::string& directory,
                                        std::wstring_view path) {
  if (name.empty()) return std::nullopt;
  const std::wstring here = widen(directory);
  if (name.find_first_of("\\/:") != std::string_view::npos) {
    const std::wstring base = isAbsolute(name) ? widen(name) : joined(here, name);
    if (std::optional<std::wstring> found = tryProgram(base, name)) return fullPath(*found);
    return std::nullopt;
  }
  for (;;) {
    // Without a semicolon, substr up to npos takes the whole rest. C:\a;;C:\b gives C:\a, then
    // `directory` for the empty entry, then C:\b.
    const std::size_t semicolon = path.find(L';');
    std::wstring entry(path.substr(0, semicolon));
    // An entry may stand in quotes, for a directory with a ';' in its name.
    if (entry.size() >= 2 && entry.front() == L'"' && entry.back() == L'"')
      entry = entry.substr(1, entry.size() - 2);
    if (std::optional<std::wstring> found =
            tryProgram(joined(entry.empty() ? here : entry, name), name))
      return fullPath(*found);
    if (semicolon == std::wstring_view::npos) return std::nullopt;
    path.remove_prefix(semicolon + 1);
  }
}

bool programInstalled(std::string_view name, const std::string& directory) {
  return findProgram(name, directory, pathVariable()).has_value();
}

ProgramResult runProgram(const ProgramRun& run, const WindowsFiles& files, Screen& screen,
                         ProgramWatch& watch) {
  // run.argv must not be empty, as its first element names the program.
  const std::optional<std::wstring> program =
      findProgram(run.argv.front(), files.directory(), pathVariable());
  if (!program) return outcome(SpawnOutcome::NotFound);

  Handle input;
  if (run.input.kind == ProgramStream::Kind::File) {
    input = openInheritable(files.pathOf(run.input.name), GENERIC_READ, OPEN_EXISTING);
    if (!input.valid()) return outcome(SpawnOutcome::CannotOpenInput);
  } else {
    // A program that reads its standard input meets the end of file at once and cannot take keys
    // from the console.
    input = openInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  }
  // Made even when output goes to a file or to NUL, so that watchProgram handles every run alike.
  OutputPipe pipe = makePipe();
  OutputPipe errorPipe = makePipe();
  Handle output;
  if (run.output.kind == ProgramStream::Kind::Null) {
    output = openInheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
  } else if (run.output.kind == ProgramStream::Kind::File) {
    // With append access alone, writes land at the end of the file; OPEN_ALWAYS creates a missing
    // file and keeps what an existing one holds.
    output = openInheritable(files.pathOf(run.output.name), FILE_APPEND_DATA, OPEN_ALWAYS);
    if (!output.valid()) return outcome(SpawnOutcome::CannotStart);
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output.valid() ? output.get() : pipe.write.get();
  startup.hStdError = errorPipe.write.get();
  // Not const, because CreateProcessW may write into the command line's buffer.
  std::wstring line = commandLine(run.argv);
  const std::wstring directory = widen(files.directory());
  PROCESS_INFORMATION process{};
  const Handle job = makeJob();
  // Suspended until it is in its job, so that nothing it starts escapes.
  if (!CreateProcessW(program->c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT,
                      nullptr, directory == L"." ? nullptr : directory.c_str(), &startup,
                      &process)) {
    const DWORD error = GetLastError();
    // A shortage of memory or system resources is thrown; other failures to start come back as an
    // outcome.
    if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ||
        error == ERROR_NO_SYSTEM_RESOURCES)
      cannotRun(run.argv.front(), error);
    // The file was there during the search but may have gone since.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return outcome(SpawnOutcome::NotFound);
    return outcome(SpawnOutcome::CannotStart);
  }
  const Handle processHandle(process.hProcess);
  const Handle thread(process.hThread);
  if (job.valid()) AssignProcessToJobObject(job.get(), process.hProcess);
  ResumeThread(process.hThread);
  // Only the program holds the write ends now, so its end closes the pipe.
  pipe.write.reset();
  errorPipe.write.reset();
  output.reset();
  input.reset();
  // Declared before the readers, whose callbacks use both, possibly from the constructor on. The
  // pipes stand earlier still, so the readers end their pending reads before the pipe handles
  // close.
  ProgramOutput shown;
  ProgramErrors errors;
  PipeReader outputReader(pipe.read.get(), [&](std::string_view bytes) {
    const std::string text = shown.take(bytes);
    if (text.empty()) return;
    screen.writeConsole(text);
    watch.outputShown();
  });
  PipeReader errorReader(errorPipe.read.get(), [&](std::string_view bytes) { errors.take(bytes); });
  ProgramResult result;
  result.stopped = watchProgram(process.hProcess, job.valid() ? job.get() : nullptr, outputReader,
                                errorReader, watch);
  // Both pipes have been drained by now, so this text follows everything already written, and
  // programEnded() comes after it.
  if (const std::string rest = shown.rest(); !rest.empty()) screen.writeConsole(rest);
  watch.programEnded();
  // The process has ended once watchProgram returns, so the code read here is its final one.
  DWORD code = 0;
  // A stop is the user's wish, not a failure.
  if (!result.stopped && GetExitCodeProcess(process.hProcess, &code) && code != 0) {
    result.failed = true;
    result.lastError = errors.lastLine();
    result.howItEnded = howItEnded(code);
  }
  return result;
}

}  // namespace soundmenu::windows
