// A stand-in player for the Windows backend's tests: writes the arguments
// the C runtime gave it, one per line in UTF-8, to the file that
// SOUNDMENU_RECORD names, and its standard output "played"; with the
// first argument "--wait" it then sleeps for a minute, so that a test can
// stop it; with "--fail" it writes two lines to its standard error and
// ends with status 3.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  wchar_t record[MAX_PATH * 4];
  if (GetEnvironmentVariableW(L"SOUNDMENU_RECORD", record, MAX_PATH * 4) == 0) return 2;
  FILE* out = _wfopen(record, L"wb");
  if (out == nullptr) return 3;
  for (int i = 1; i < argc; ++i) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text.data(), n, nullptr, nullptr);
    text.pop_back();  // the NUL
    std::fprintf(out, "%s\n", text.c_str());
  }
  std::fclose(out);
  std::printf("played\n");
  std::fflush(stdout);
  if (argc > 1 && std::wstring(argv[1]) == L"--wait") Sleep(60000);
  if (argc > 1 && std::wstring(argv[1]) == L"--fail") {
    std::fprintf(stderr, "opening the device\ncannot play: no sound device\n");
    return 3;
  }
  return 0;
}
