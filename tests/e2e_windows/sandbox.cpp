/*
 * Makes a scenario's directories, fills them, and turns them into the options a console program
 * starts with. The constructor creates a fresh root with the sound and player directories in it,
 * and the destructor removes the whole tree. Players and tests share state only through files
 * there: the hold file, the log and the process ids, which are read from disk again on each call.
 */
#include "tests/e2e_windows/sandbox.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace soundmenu::e2e_windows {

namespace {

// The process id keeps parallel test programs apart and the counter keeps sandboxes of one process
// apart: process 1234 gets soundmenu-e2e-1234-0, then -1. Ids are reused by the system, so a
// directory left by an earlier process is emptied first.
std::filesystem::path makeRoot() {
  static std::atomic<int> count{0};
  const auto root = std::filesystem::temp_directory_path() /
                    ("soundmenu-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(count++));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root;
}

}  // namespace

std::filesystem::path programPath() {
  const char* value = std::getenv("SOUNDMENU_BINARY");
  if (value == nullptr || *value == '\0') return {};
  std::string path = value;
  // Only a path with a leading slash is translated: /b/soundmenu.exe becomes Z:\b\soundmenu.exe.
  if (path.front() == '/') {
    std::replace(path.begin(), path.end(), '/', '\\');
    path = "Z:" + path;
  }
  return std::filesystem::path(widen(path));
}

std::filesystem::path standIn(std::string_view name) {
  std::wstring self(MAX_PATH, L'\0');
  // The call returns the length without the terminator, so the resize drops the unused rest of the
  // buffer.
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return std::filesystem::path(self).parent_path() / (widen(name) + L".exe");
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// root_ must stay declared before the other two members, as their paths are built from it.
Sandbox::Sandbox() : root_(makeRoot()), sounds_(root_ / "sounds"), bin_(root_ / "bin") {
  std::filesystem::create_directory(sounds_);
  std::filesystem::create_directory(bin_);
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  // With the error code, a file that cannot be deleted does not throw out of the destructor.
  std::filesystem::remove_all(root_, ignored);
}

void Sandbox::addFiles(std::initializer_list<std::string_view> names) const {
  for (std::string_view name : names) write(name, "");
}

void Sandbox::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(sounds_ / widen(name), std::ios::binary);
  out << bytes;
  // A failed open leaves the stream failed as well, so this check covers it too.
  if (!out) throw std::runtime_error("cannot write " + std::string(name));
}

std::string Sandbox::read(std::string_view name) const { return readFile(sounds_ / widen(name)); }

void Sandbox::addPlayer(std::string_view name, bool holds) const {
  std::filesystem::copy_file(standIn("e2e_windows_player"),
                             bin_ / (widen(name) + L".exe"),
                             std::filesystem::copy_options::overwrite_existing);
  if (holds) std::ofstream(bin_ / "hold") << "";
}

// The directory has one hold file for all its players, so this lets them all go at once; without
// the file it does nothing.
void Sandbox::releasePlayers() const { std::filesystem::remove(bin_ / "hold"); }

std::string Sandbox::playerLog() const { return readFile(bin_ / "played.log"); }

std::vector<DWORD> Sandbox::playerIds() const {
  std::istringstream in(readFile(bin_ / "players.pid"));
  std::vector<DWORD> ids;
  // Stops at the first text that is no number; a missing file reads as "" and gives no ids.
  for (DWORD id; in >> id;) ids.push_back(id);
  return ids;
}

ConsoleOptions Sandbox::program(std::vector<std::wstring> arguments, WORD attribute) const {
  ConsoleOptions options;
  options.prompt = standIn("e2e_windows_prompt");
  options.attribute = attribute;
  options.program = programPath();
  options.arguments = std::move(arguments);
  options.workingDirectory = sounds_;
  const wchar_t* path = _wgetenv(L"PATH");
  options.environment = {{L"PATH", bin_.wstring() + L";" + (path != nullptr ? path : L"")}};
  return options;
}

}  // namespace soundmenu::e2e_windows
