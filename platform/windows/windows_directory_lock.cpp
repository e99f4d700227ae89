#include "platform/windows/windows_directory_lock.h"

#include <cstdint>
#include <cwchar>
#include <vector>

#include "platform/windows/windows_text.h"

namespace soundmenu {

namespace {

// The directory as the system names it in the end (links and junctions
// followed), else as its full path.
std::wstring fullPathOf(const std::string& directory) {
  const std::wstring wide = windows::widen(directory);
  const windows::Handle dir(CreateFileW(wide.c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
  if (dir.valid()) {
    std::vector<wchar_t> buffer(32768);
    const DWORD n = GetFinalPathNameByHandleW(dir.get(), buffer.data(),
                                              static_cast<DWORD>(buffer.size()), 0);
    if (n > 0 && n < buffer.size()) return std::wstring(buffer.data(), n);
  }
  std::vector<wchar_t> buffer(32768);
  const DWORD n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()),
                                   buffer.data(), nullptr);
  return n > 0 && n < buffer.size() ? std::wstring(buffer.data(), n) : wide;
}

}  // namespace

// A mutex's name may hold no \ and is short, so the path goes in as a
// 64-bit FNV-1a hash of its upper-cased UTF-16 code units.
std::wstring windows::lockName(std::wstring_view fullPath) {
  std::wstring folded(fullPath);
  while (folded.size() > 1 && (folded.back() == L'\\' || folded.back() == L'/')) folded.pop_back();
  for (wchar_t& c : folded) {
    if (c == L'/') c = L'\\';
  }
  if (!folded.empty())
    CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t c : folded) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211ull;
  }
  wchar_t name[64];
  std::swprintf(name, 64, L"soundmenu-directory-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

WindowsDirectoryLock::WindowsDirectoryLock(const std::string& directory) {
  const std::wstring name = windows::lockName(fullPathOf(directory));
  // Every session sees the global name; where it may not be made, the
  // session's own still keeps two copies of one user apart.
  for (const wchar_t* space : {L"Global\\", L"Local\\"}) {
    SetLastError(0);
    windows::Handle mutex(CreateMutexW(nullptr, FALSE, (space + name).c_str()));
    if (!mutex.valid()) continue;
    busy_ = GetLastError() == ERROR_ALREADY_EXISTS;
    mutex_ = std::move(mutex);
    return;
  }
}

std::string WindowsDirectoryLock::refusal() const {
  return "another soundmenu is using this directory";
}

}  // namespace soundmenu
