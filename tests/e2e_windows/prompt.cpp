// The command prompt the end-to-end tests start programs from, as a user
// does: it gives the screen the colour a "color" command would, then runs
// the program with the console as its standard input, output and error,
// waits for it and ends with its exit code.
//
//   prompt.exe ATTRIBUTE COMMAND-LINE
//
// ATTRIBUTE is two hex digits (background, foreground); COMMAND-LINE is
// passed on exactly as written. A program started straight into a pseudo
// console under wine would get the harness's handles instead.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string_view>

namespace {

// The rest of `line` after its first `count` words (blanks between words).
const wchar_t* afterWords(const wchar_t* line, int count) {
  for (int i = 0; i < count; ++i) {
    bool quoted = false;
    while (*line != L'\0' && (quoted || (*line != L' ' && *line != L'\t'))) {
      if (*line == L'"') quoted = !quoted;
      ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
  }
  return line;
}

HANDLE openInheritable(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, OPEN_EXISTING, 0, nullptr);
}

// Every cell in `attribute`, the cursor at the top: what "cls" after
// "color" leaves.
void colour(HANDLE screen, WORD attribute) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  SetConsoleTextAttribute(screen, attribute);
  FillConsoleOutputAttribute(screen, attribute, cells, COORD{0, 0}, &done);
  FillConsoleOutputCharacterW(screen, L' ', cells, COORD{0, 0}, &done);
  SetConsoleCursorPosition(screen, COORD{0, 0});
}

// Wine now and then fails a start under load with an internal error
// (1359); another try starts it.
bool start(wchar_t* command, STARTUPINFOW& startup, PROCESS_INFORMATION& process) {
  for (int tries = 0; tries < 3; ++tries) {
    if (CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process))
      return true;
    if (GetLastError() != ERROR_INTERNAL_ERROR) return false;
  }
  return false;
}

// A Ctrl-C or Ctrl-Break is the program's to handle, not the prompt's. A
// handler of the prompt's own, not SetConsoleCtrlHandler(nullptr, TRUE),
// whose "ignore Ctrl-C" the program would inherit (and wine's dispatch
// then withholds Ctrl-Break too).
BOOL WINAPI staysUp(DWORD) { return TRUE; }

}  // namespace

int main() {
  SetConsoleCtrlHandler(staysUp, TRUE);
  const wchar_t* line = GetCommandLineW();
  const wchar_t* attribute = afterWords(line, 1);
  wchar_t* command = const_cast<wchar_t*>(afterWords(line, 2));
  if (*command == L'\0') return 120;

  HANDLE input = openInheritable(L"CONIN$");
  HANDLE output = openInheritable(L"CONOUT$");
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) return 121;
  colour(output, static_cast<WORD>(std::wcstoul(attribute, nullptr, 16)));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  if (!start(command, startup, process)) {
    // Said on the screen, as a prompt would, for the test that fails to read.
    wchar_t said[64];
    const int length = std::swprintf(said, 64, L"prompt: cannot start it: error %lu\r\n",
                                     static_cast<unsigned long>(GetLastError()));
    DWORD written = 0;
    WriteConsoleW(output, said, static_cast<DWORD>(length), &written, nullptr);
    return 122;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}
