/*
 * Starts a program through the prompt in a pseudo console, feeds it key records and reads its
 * screen back as pictures. The constructor makes the pipes, the console, a thread that drains the
 * output and a suspended prompt held in a job, then attaches this process to the new console. From
 * then on keys go straight into CONIN$ and pictures come from CONOUT$; the waits poll these two
 * until a condition holds or a deadline passes. The output text is shared with the draining thread
 * under a lock. Closing undoes the steps in a fixed order, after a failed start as well as at the
 * end.
 */
#include "tests/e2e_windows/pseudo_console.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cwctype>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace soundmenu::e2e_windows {

namespace {

// The pause between two looks in each polling loop here; a wait can overrun its deadline by about
// this much.
constexpr auto kPoll = std::chrono::milliseconds(20);

// The code reported is the one GetLastError holds when this runs, so an API call made in between
// can replace it.
std::runtime_error lastError(const std::string& what) {
  return std::runtime_error(what + " failed: error " + std::to_string(GetLastError()));
}

// Variable names compare without case, as Windows looks them up.
struct NoCase {
  // "Path" and "PATH" are neither less than the other, so a map ordered by this holds them as one
  // variable.
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) {
                                          return std::towupper(x) < std::towupper(y);
                                        });
  }
};

// The harness's environment with `changes`, as a sorted block for
// CreateProcessW.
std::wstring environmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& changes) {
  // The map gives both the replacement and the sorted order. A change named "PATH" overwrites the
  // value under an existing "Path" and leaves that spelling.
  std::map<std::wstring, std::wstring, NoCase> variables;
  if (wchar_t* all = GetEnvironmentStringsW(); all != nullptr) {
    // The system's block is a run of null-terminated strings ended by an empty one, so each step
    // skips the text and its null.
    for (const wchar_t* entry = all; *entry != L'\0'; entry += wcslen(entry) + 1) {
      const std::wstring_view line(entry);
      // Entries such as "=C:=C:\dir" name a drive's directory: kept as they are.
      const auto equals = line.find(L'=', 1);
      if (equals == std::wstring_view::npos) continue;
      variables[std::wstring(line.substr(0, equals))] = line.substr(equals + 1);
    }
    FreeEnvironmentStringsW(all);
  }
  // Applied after the harness's own variables so that a change wins; of two changes to one name,
  // the later one stays.
  for (const auto& [name, value] : changes) variables[name] = value;
  std::wstring block;
  // Each entry carries its own null and one more ends the block: A=1 and B=2 give "A=1\0B=2\0\0".
  for (const auto& [name, value] : variables) block += name + L"=" + value + L'\0';
  block += L'\0';
  return block;
}

INPUT_RECORD keyRecord(const Key& key, bool down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = key.virtualKey;
  record.Event.KeyEvent.wVirtualScanCode = key.scanCode;
  record.Event.KeyEvent.uChar.UnicodeChar = key.character;
  record.Event.KeyEvent.dwControlKeyState = key.controlState;
  return record;
}

// A modifier key of its own, pressed before a key and released after it,
// as a keyboard gives them.
struct Modifier {
  DWORD state;
  Key key;
};
// Pressed in this order and released in reverse. Only the left Ctrl and Alt are listed: a
// right-hand bit in a key's state stays in that key's records but adds no modifier record.
constexpr Modifier kModifiers[] = {
    {SHIFT_PRESSED, {VK_SHIFT, 0x2a, 0}},
    {LEFT_CTRL_PRESSED, {VK_CONTROL, 0x1d, 0}},
    {LEFT_ALT_PRESSED, {VK_MENU, 0x38, 0}},
};

// Wraps the key's down and up records in those of its modifiers. Shift+Ctrl and a key give six:
// Shift down, Ctrl down, key down, key up, Ctrl up, Shift up.
std::vector<INPUT_RECORD> keyRecords(const Key& key) {
  std::vector<INPUT_RECORD> records;
  DWORD held = 0;
  for (const Modifier& m : kModifiers) {
    if ((key.controlState & m.state) == 0) continue;
    // Set before the record is made, so a modifier's own press already shows its bit: for
    // Shift+Ctrl, Shift goes down with Shift alone, Ctrl with both.
    held |= m.state;
    Key down = m.key;
    down.controlState = held;
    records.push_back(keyRecord(down, true));
  }
  records.push_back(keyRecord(key, true));
  records.push_back(keyRecord(key, false));
  for (auto m = std::rbegin(kModifiers); m != std::rend(kModifiers); ++m) {
    if ((key.controlState & m->state) == 0) continue;
    // Cleared before the record is made, so a release no longer shows its own bit and the last one
    // carries no modifier bit.
    held &= ~m->state;
    Key up = m->key;
    up.controlState = held;
    records.push_back(keyRecord(up, false));
  }
  return records;
}

// Writes one argument so that the C runtime's parser gives back the same text: `a b\` becomes `"a
// b\\"`, and `a"b` becomes `"a\"b"`.
void appendQuoted(std::wstring& line, std::wstring_view argument) {
  // An empty argument needs the quotes, or it would vanish from the line. Without blanks or
  // quotes, backslashes are literal and the text goes in unchanged.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring_view::npos) {
    line += argument;
    return;
  }
  line += L'"';
  // Backslashes are held back until the next character shows whether they stand before a quote.
  // One backslash and a quote come out as three backslashes and the quote.
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: doubled there, and the quote escaped.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  // The closing quote follows these, so they are doubled too; otherwise an odd number of them
  // would escape it and the argument would run on.
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

std::wstring commandLine(const std::filesystem::path& program,
                         const std::vector<std::wstring>& arguments) {
  std::wstring line;
  appendQuoted(line, program.wstring());
  for (const std::wstring& argument : arguments) {
    line += L' ';
    appendQuoted(line, argument);
  }
  return line;
}

// --- Picture -------------------------------------------------------------------

Picture::Picture(std::vector<Cell> cells, int cursorRow, int cursorColumn, bool cursorVisible)
    : cells_(std::move(cells)),
      cursorRow_(cursorRow),
      cursorColumn_(cursorColumn),
      cursorVisible_(cursorVisible) {}

// Cells lie row after row: row 2, column 3 is index 80 + 2 = 82. A place outside the screen, or
// any place in a picture never read, gives a blank with attribute 0; that cell is static so the
// reference stays valid.
const Cell& Picture::at(int row, int column) const {
  static const Cell kOutside{};
  if (row < 1 || row > kRows || column < 1 || column > kColumns || cells_.empty()) return kOutside;
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

// From column 75 a length of 10 gives the six cells 75 to 80. The length counts cells, so the
// UTF-8 result can have more bytes than that.
std::string Picture::text(int row, int column, int length) const {
  std::wstring cells;
  for (int c = column; c < column + length && c <= kColumns; ++c) cells += at(row, c).character;
  return narrow(cells);
}

WORD Picture::attribute(int row, int column) const { return at(row, column).attribute; }

// Each row is searched by itself, so text that wraps from one row to the next is not found.
bool Picture::contains(std::string_view wanted) const {
  for (int row = 1; row <= kRows; ++row)
    if (rowText(row).find(wanted) != std::string::npos) return true;
  return false;
}

std::string Picture::dump() const {
  std::ostringstream out;
  out << "cursor at " << cursorRow_ << "," << cursorColumn_
      << (cursorVisible_ ? " visible" : " hidden") << "\n";
  for (int row = 1; row <= kRows; ++row) {
    out << (row < 10 ? " " : "") << row << "|" << rowText(row) << "|\n";
  }
  for (int row = 1; row <= 2; ++row) {
    out << "attributes of row " << row << ":";
    for (int c = 1; c <= 30; ++c) {
      // Exactly enough for a blank, two hex digits and the null; the mask to the low byte keeps
      // the number to two digits.
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02x", attribute(row, c) & 0xff);
      out << hex;
    }
    out << "\n";
  }
  return out.str();
}

// --- ConsoleProgram ------------------------------------------------------------

struct ConsoleProgram::Impl {
  // Handles start as null or INVALID_HANDLE_VALUE, whichever their API uses for none, and close()
  // tells from that how far the start got.
  HPCON console = nullptr;
  HANDLE input = INVALID_HANDLE_VALUE;   // ours to write the pseudo console's input
  HANDLE output = INVALID_HANDLE_VALUE;  // ours to read what it sends
  HANDLE reader = nullptr;
  // The prompt and everything it starts: a program left running ends with it.
  HANDLE job = nullptr;
  // The prompt's process, not the program's; its exit is taken as the program's, since the prompt
  // waits for the program and passes its code on.
  PROCESS_INFORMATION process{};
  bool attached = false;
  // The input buffer of the attached console, which can be opened only after attaching; key
  // writes, the count of waiting records and the input mode go through it.
  HANDLE conin = INVALID_HANDLE_VALUE;
  std::wstring programName;  // the file name of the program the prompt starts
  // Guards `sent`, which the reader thread appends to while the test's thread copies it.
  mutable std::mutex outputLock;
  std::string sent;
  // The latest successful reading, handed out again when the screen can no longer be read.
  Picture last;

  // Runs on the reader thread until the pipe breaks or a read is cancelled. It uses this object
  // throughout, so close() waits for it before the object goes.
  static DWORD WINAPI readOutput(void* self) {
    auto* impl = static_cast<Impl*>(self);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(impl->output, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      // Taken after ReadFile returns, so a read that blocks for long never holds up a caller who
      // wants the text.
      std::lock_guard lock(impl->outputLock);
      impl->sent.append(buffer, got);
    }
    return 0;
  }

  // What the pseudo console has passed on, once it has sent nothing more
  // for a while.
  std::string sentOnceQuiet() {
    const auto end = Clock::now() + kDefaultDeadline;
    // No real size equals this, so the first pass always starts the quiet period, even when
    // nothing has been sent.
    std::size_t seen = std::string::npos;
    auto still = Clock::now();
    for (;;) {
      const auto now = Clock::now();
      std::unique_lock lock(outputLock);
      if (sent.size() != seen) {
        seen = sent.size();
        still = now + harness::kOutputQuiet;
      }
      // The copy is made while the lock is still held. The overall deadline ends the wait for a
      // console that never falls quiet.
      if (now > still || now > end) return sent;
      lock.unlock();
      std::this_thread::sleep_for(kPoll);
    }
  }

  void start(const ConsoleOptions& options);
  void attach();
  void close();
  void write(const std::vector<INPUT_RECORD>& records);
  DWORD programId();
  DWORD pending();
  std::optional<Picture> read();
};

void ConsoleProgram::Impl::start(const ConsoleOptions& options) {
  HANDLE consoleInput = INVALID_HANDLE_VALUE;
  HANDLE consoleOutput = INVALID_HANDLE_VALUE;
  // We keep the write end of this pipe and the read end of the next; the other two go to the
  // pseudo console.
  if (!CreatePipe(&consoleInput, &input, nullptr, 0)) throw lastError("CreatePipe");
  if (!CreatePipe(&output, &consoleOutput, nullptr, 0)) throw lastError("CreatePipe");
  const HRESULT made = CreatePseudoConsole(COORD{kColumns, kRows}, consoleInput, consoleOutput, 0,
                                           &console);
  // The pseudo console keeps its own copies.
  CloseHandle(consoleInput);
  // With our copy of the write end left open, the reader's ReadFile would not see the pipe end
  // once the console closes.
  CloseHandle(consoleOutput);
  if (FAILED(made)) throw std::runtime_error("CreatePseudoConsole failed: " + std::to_string(made));
  // Started before the prompt exists, so the console's output is drained from its first byte.
  reader = CreateThread(nullptr, 0, &Impl::readOutput, this, 0, nullptr);
  if (reader == nullptr) throw lastError("CreateThread");

  SIZE_T size = 0;
  // This call fails by design and only reports the size the list needs.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributes(size);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  // The attribute's value is the console handle itself, not a pointer to it. The buffer behind the
  // list must live until the list is deleted after the start.
  if (!InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size) ||
      !UpdateProcThreadAttribute(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE,
                                 console, sizeof console, nullptr, nullptr))
    throw lastError("the pseudo console's attribute");
  wchar_t attribute[8];
  std::swprintf(attribute, 8, L"%02x", options.attribute & 0xff);
  // The prompt drops its own name and the attribute and runs the rest as it stands, so the rest is
  // quoted as a complete command line: `prompt.exe 07 soundmenu.exe`.
  std::wstring line = commandLine(options.prompt, {attribute}) + L" " +
                      commandLine(options.program, options.arguments);
  std::wstring environment = environmentBlock(options.environment);
  const std::wstring directory = options.workingDirectory.wstring();
  // Wine now and then fails a start under load with an internal error
  // (1359); another try starts it.
  BOOL started = FALSE;
  for (int tries = 0; !started && tries < 3; ++tries) {
    // Suspended, so the prompt cannot start the program before it is in the job; a child started
    // earlier would stay outside it. The line is passed as writable memory because CreateProcessW
    // may change it.
    started = CreateProcessW(options.prompt.wstring().c_str(), line.data(), nullptr, nullptr,
                             FALSE,
                             EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT |
                                 CREATE_SUSPENDED,
                             environment.data(), directory.empty() ? nullptr : directory.c_str(),
                             &startup.StartupInfo, &process);
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  DeleteProcThreadAttributeList(startup.lpAttributeList);
  if (!started) throw lastError("CreateProcessW of " + options.prompt.string());
  programName = options.program.filename().wstring();
  job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  // If the harness dies without cleaning up, the system closes its job handle, and that ends the
  // prompt and the program as well.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job == nullptr ||
      !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
      !AssignProcessToJobObject(job, process.hProcess)) {
    // Ended here because a prompt that is not in the job is out of reach of the TerminateJobObject
    // in close().
    TerminateProcess(process.hProcess, 1);
    throw lastError("the prompt's job");
  }
  ResumeThread(process.hThread);
}

// The program's console is ours once its process has come up in it.
void ConsoleProgram::Impl::attach() {
  // A process can be attached to one console only, so the harness gives up its own before it asks
  // for the prompt's.
  FreeConsole();
  const auto deadline = Clock::now() + kDefaultDeadline;
  while (!AttachConsole(process.dwProcessId)) {
    // Saved now, since GetExitCodeProcess below may replace it before the message is built.
    const DWORD error = GetLastError();
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code) && code != STILL_ACTIVE)
      throw std::runtime_error("the prompt ended with code " + std::to_string(code) +
                               " before the harness could attach; it said: " + sentOnceQuiet());
    if (Clock::now() > deadline)
      throw std::runtime_error("AttachConsole failed: error " + std::to_string(error));
    std::this_thread::sleep_for(kPoll);
  }
  // Set before the steps below that can throw, so close() detaches after a failure in them too.
  attached = true;
  // A Ctrl-C the program's console raises is the program's, not the harness's.
  SetConsoleCtrlHandler(nullptr, TRUE);
  // CONIN$ means the console this process is attached to at the moment of opening, hence after the
  // attach.
  conin = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (conin == INVALID_HANDLE_VALUE) throw lastError("opening CONIN$");
}

// Also cleans up a start that failed halfway, so each step checks that its handle was made. The
// order matters: first the processes, then the console, then the reader, and last the pipe end the
// reader uses.
void ConsoleProgram::Impl::close() {
  if (job != nullptr) {
    TerminateJobObject(job, 1);
    CloseHandle(job);
  }
  if (process.hProcess != nullptr) WaitForSingleObject(process.hProcess, 5000);
  if (conin != INVALID_HANDLE_VALUE) CloseHandle(conin);
  // Closing the pseudo console while attached to it would end this process.
  if (attached) FreeConsole();
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  // Closing can wait for the last output to be taken, so the reader must still be running here;
  // the close then ends the pipe and with it the reader's loop.
  if (console != nullptr) ClosePseudoConsole(console);
  if (reader != nullptr) {
    if (WaitForSingleObject(reader, 5000) == WAIT_TIMEOUT) {
      // Breaks off a ReadFile that is still blocked after five seconds, so the thread can end
      // before its pipe is closed.
      CancelSynchronousIo(reader);
      WaitForSingleObject(reader, 5000);
    }
    CloseHandle(reader);
  }
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
}

// The process in the prompt's job whose image is the program.
DWORD ConsoleProgram::Impl::programId() {
  // The list's header, then its ids: read as plain words, since its
  // declared array has one element.
  ULONG_PTR words[2 + 64] = {};
  if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, words, sizeof words, nullptr))
    throw lastError("QueryInformationJobObject");
  // The header is two DWORDs, 8 bytes, which is one word in a 64-bit build; the ids therefore
  // start at words + 1.
  static_assert(offsetof(JOBOBJECT_BASIC_PROCESS_ID_LIST, ProcessIdList) == 2 * sizeof(DWORD));
  // The second DWORD is the number of ids in the list; the first counts the processes assigned to
  // the job.
  const DWORD count = reinterpret_cast<const DWORD*>(words)[1];
  const ULONG_PTR* listed = words + 1;
  for (DWORD i = 0; i < count && i < 64; ++i) {
    const DWORD id = static_cast<DWORD>(listed[i]);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    // A process may have ended since the list was taken; it is passed over and the search goes on.
    if (process == nullptr) continue;
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    const bool named = QueryFullProcessImageNameW(process, 0, path, &length);
    CloseHandle(process);
    if (!named) continue;
    const std::wstring image = std::filesystem::path(std::wstring(path, length)).filename();
    if (_wcsicmp(image.c_str(), programName.c_str()) == 0) return id;
  }
  throw std::runtime_error("the program is not among the prompt's processes");
}

// All records go in with one call, so a key and its modifiers stay together; a partial write
// counts as a failure.
void ConsoleProgram::Impl::write(const std::vector<INPUT_RECORD>& records) {
  DWORD written = 0;
  if (!WriteConsoleInputW(conin, records.data(), static_cast<DWORD>(records.size()), &written) ||
      written != records.size())
    throw lastError("WriteConsoleInputW");
}

// Records nobody has read yet. The waits take zero to mean the program has read all that was sent,
// not that it has acted on it.
DWORD ConsoleProgram::Impl::pending() {
  DWORD count = 0;
  if (!GetNumberOfConsoleInputEvents(conin, &count)) throw lastError("GetNumberOfConsoleInputEvents");
  return count;
}

// The active screen buffer, which the program may have switched.
std::optional<Picture> ConsoleProgram::Impl::read() {
  // Opened afresh for each reading: the name resolves to the buffer active at that moment, and a
  // kept handle would go on showing the old one.
  HANDLE conout = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (conout == INVALID_HANDLE_VALUE) return std::nullopt;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  CONSOLE_CURSOR_INFO cursor{};
  std::vector<CHAR_INFO> cells(kRows * kColumns);
  bool good = GetConsoleScreenBufferInfo(conout, &info) && GetConsoleCursorInfo(conout, &cursor);
  if (good) {
    // The corners are inclusive, hence the - 1: a window whose top is at buffer row 10 is read
    // from row 10 to row 34.
    SMALL_RECT region{info.srWindow.Left, info.srWindow.Top,
                      static_cast<SHORT>(info.srWindow.Left + kColumns - 1),
                      static_cast<SHORT>(info.srWindow.Top + kRows - 1)};
    good = ReadConsoleOutputW(conout, cells.data(), COORD{kColumns, kRows}, COORD{0, 0}, &region);
  }
  CloseHandle(conout);
  if (!good) return std::nullopt;
  std::vector<Cell> picture(cells.size());
  std::transform(cells.begin(), cells.end(), picture.begin(), [](const CHAR_INFO& c) {
    return Cell{c.Char.UnicodeChar, c.Attributes};
  });
  // The cursor comes in buffer coordinates from 0 and is turned into window coordinates from 1:
  // buffer row 12 with the window's top at 10 is row 3.
  return Picture(std::move(picture), info.dwCursorPosition.Y - info.srWindow.Top + 1,
                 info.dwCursorPosition.X - info.srWindow.Left + 1, cursor.bVisible != FALSE);
}

ConsoleProgram::ConsoleProgram(const ConsoleOptions& options) : impl_(std::make_unique<Impl>()) {
  try {
    impl_->start(options);
    impl_->attach();
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the cleanup has to
    // happen here.
    impl_->close();
    throw;
  }
}

ConsoleProgram::~ConsoleProgram() { impl_->close(); }

void ConsoleProgram::press(const Key& key) { impl_->write(keyRecords(key)); }

void ConsoleProgram::pressCtrlBreak() {
  HMODULE system = GetModuleHandleW(L"kernelbase.dll");
  FARPROC routine = system != nullptr ? GetProcAddress(system, "CtrlRoutine") : nullptr;
  if (routine == nullptr)
    routine = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CtrlRoutine");
  if (routine == nullptr) throw std::runtime_error("no CtrlRoutine in kernelbase or kernel32");
  // The system's DLLs stand at the same address in every process.
  HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                   PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ,
                               FALSE, impl_->programId());
  if (process == nullptr) throw lastError("OpenProcess");
  // The routine takes the event number as its thread parameter, passed by value in the pointer.
  HANDLE thread = CreateRemoteThread(process, nullptr, 0,
                                     reinterpret_cast<LPTHREAD_START_ROUTINE>(
                                         reinterpret_cast<void*>(routine)),
                                     reinterpret_cast<void*>(static_cast<ULONG_PTR>(CTRL_BREAK_EVENT)),
                                     0, nullptr);
  // Saved before CloseHandle, which could replace it.
  const DWORD error = GetLastError();
  CloseHandle(process);
  if (thread == nullptr)
    throw std::runtime_error("CreateRemoteThread failed: error " + std::to_string(error));
  // Nobody waits for the thread, so this returns while the program may still be handling the
  // event.
  CloseHandle(thread);
}

void ConsoleProgram::type(std::string_view text) {
  // Goes by UTF-16 unit, so a character outside the basic plane is sent as two presses, one for
  // each surrogate.
  for (wchar_t c : widen(text)) {
    // Characters no US key types come as the character alone, as from an
    // input method.
    if (c < 0x80)
      press(keyFor(static_cast<char>(c)));
    else
      press(Key{0, 0, c});
  }
}

// A failed reading leaves `last` as it was; before any reading has succeeded that is an empty
// picture, which reads as blanks.
Picture ConsoleProgram::picture() {
  if (auto now = impl_->read()) impl_->last = std::move(*now);
  return impl_->last;
}

// The picture is tested before the clock, so even a zero deadline gets one look. Once the console
// can't be read, the test goes on against the last picture.
bool ConsoleProgram::waitFor(const Predicate& done, Clock::duration deadline) {
  const auto end = Clock::now() + deadline;
  for (;;) {
    if (done(picture())) return true;
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

bool ConsoleProgram::waitUntilReading(Clock::duration deadline) {
  INPUT_RECORD focus{};
  focus.EventType = FOCUS_EVENT;
  focus.Event.FocusEvent.bSetFocus = TRUE;
  // Records are read in order, so once this one is gone, all sent before it are gone too.
  impl_->write({focus});
  const auto end = Clock::now() + deadline;
  while (impl_->pending() != 0) {
    // An ended program will read nothing more, so there is no point in waiting out the deadline.
    if (!running() || Clock::now() > end) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

bool ConsoleProgram::waitUntilSettled(Clock::duration quiet, Clock::duration deadline) {
  // One end for all the steps below; each inner wait is given only what is left of it.
  const auto end = Clock::now() + deadline;
  // The records sent so far are taken first: a probe taken in the same
  // read as a key would be gone before that key is acted on.
  while (impl_->pending() != 0) {
    if (!running() || Clock::now() > end) return false;
    std::this_thread::sleep_for(kPoll);
  }
  while (Clock::now() < end) {
    // The program takes a probe only once the frame it draws is all out;
    // the picture then stays through `quiet`, in which a key still waiting
    // in the program would have been acted on.
    if (!waitUntilReading(end - Clock::now())) return false;
    const Picture seen = picture();
    const auto still = Clock::now() + quiet;
    bool changed = false;
    while (!changed && Clock::now() < still) {
      std::this_thread::sleep_for(kPoll);
      // Compares characters, attributes and the cursor, so a cursor that only moves counts as a
      // change.
      changed = picture() != seen;
    }
    // Starts over with a new probe and a full quiet period, since the change may be the first of
    // several frames.
    if (changed) continue;
    // The second probe shows that the program is reading again, and the equal picture that nothing
    // was drawn between the last look and then.
    if (waitUntilReading(end - Clock::now()) && picture() == seen) return true;
  }
  return false;
}

bool ConsoleProgram::waitForExit(Clock::duration deadline) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline).count();
  const bool ended = WaitForSingleObject(impl_->process.hProcess, static_cast<DWORD>(ms)) ==
                     WAIT_OBJECT_0;
  // Takes the final screen into `last`, whether or not the program ended in time.
  picture();
  return ended;
}

// A wait of zero only looks at the state. It is the prompt's process that is asked, and that ends
// just after the program.
bool ConsoleProgram::running() {
  return WaitForSingleObject(impl_->process.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ConsoleProgram::exitCode() {
  // Checked by waiting on the process rather than by the code, so a program that ends with 259
  // (STILL_ACTIVE) is still seen as ended.
  if (running()) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(impl_->process.hProcess, &code);
  return code;
}

DWORD ConsoleProgram::inputMode() {
  DWORD mode = 0;
  if (!GetConsoleMode(impl_->conin, &mode)) throw lastError("GetConsoleMode");
  return mode;
}

std::string ConsoleProgram::output() const {
  // The reader may be appending at this moment; the lock lasts until the copy is made.
  std::lock_guard lock(impl_->outputLock);
  return impl_->sent;
}

}  // namespace soundmenu::e2e_windows
