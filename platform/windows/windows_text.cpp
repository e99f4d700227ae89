/*
 * Carries text between the program's UTF-8 and the UTF-16 of the wide Windows calls, and puts
 * system error codes into words.
 */
#include "platform/windows/windows_text.h"

#include <windows.h>

namespace soundmenu::windows {

std::wstring widen(std::string_view utf8) {
  // The conversion call fails on a length of 0, so empty text returns before it.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  // Measures only; the explicit size keeps a terminator out of the count. A surrogate pair, 2
  // units, gives 4 bytes.
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::string errorText(unsigned long error) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer, hence the pointer's address here and LocalFree below.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : L"";
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  // A code without a message still yields text, such as "error 12345".
  if (text.empty()) return "error " + std::to_string(error);
  return narrow(text);
}

}  // namespace soundmenu::windows
