// A sound player for the end-to-end tests, copied under each name the
// program may call (play.exe, plany.exe, nusound.exe). It appends its
// arguments as the C runtime parsed them, "[arg][arg]...\n" in UTF-8, to
// played.log beside itself, and says "stand-in player, playing now: ARGS"
// on its standard error, which reaches the console (the play list sends
// standard output to nul). Its process id goes to players.pid beside it.
// While a file "hold" stands beside it, it plays on, for a minute at most;
// it ends with status 0.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/windows/windows_text.h"

namespace {

std::wstring besideThis(const wchar_t* name) {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + name;
}

bool append(const wchar_t* name, const std::string& line) {
  HANDLE file = CreateFileW(besideThis(name).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::string line;
  std::wstring said;
  for (int i = 1; i < argc; ++i) {
    line += "[" + soundmenu::windows::narrow(argv[i]) + "]";
    said += (i > 1 ? L" " : L"") + std::wstring(argv[i]);
  }
  line += "\n";
  if (!append(L"played.log", line) ||
      !append(L"players.pid", std::to_string(GetCurrentProcessId()) + "\n"))
    return 3;
  DWORD written = 0;

  const std::wstring message = L"stand-in player, playing now: " + said + L"\r\n";
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(error, &mode)) {
    WriteConsoleW(error, message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
  } else {
    const std::string bytes = soundmenu::windows::narrow(message);
    WriteFile(error, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  const std::wstring hold = besideThis(L"hold");
  for (int i = 0; i < 600 && GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES; ++i)
    Sleep(100);
  return 0;
}
