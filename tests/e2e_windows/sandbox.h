// One scenario's world on the Windows side: a directory of sounds the
// program starts in, and beside it a bin\ directory put first on PATH for
// the stand-in players and the log they keep. Only the sound directory is
// the program's: nothing the stand-ins write shows up in its listing.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e_windows/pseudo_console.h"

namespace soundmenu::e2e_windows {

// soundmenu.exe, from SOUNDMENU_BINARY, which ctest sets (a Linux path,
// which wine reaches through drive Z:); "" outside ctest.
std::filesystem::path programPath();
// One of the stand-ins built beside the test program (e2e_windows_prompt,
// e2e_windows_player, e2e_windows_key_echo).
std::filesystem::path standIn(std::string_view name);

// The bytes of a file, "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::filesystem::path& sounds() const { return sounds_; }

  // Empty files: the program only lists and names its sounds.
  void addFiles(std::initializer_list<std::string_view> names) const;
  // `name` (UTF-8) in the sound directory holding exactly `bytes`.
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;

  // The stand-in player as bin\NAME.exe: it logs "[arg][arg]...\n" and
  // its process id; a holding one plays on (for a minute at most) until
  // releasePlayers().
  void addPlayer(std::string_view name, bool holds = false) const;
  void releasePlayers() const;
  std::string playerLog() const;
  std::vector<DWORD> playerIds() const;

  // soundmenu.exe started from the prompt in the sound directory with
  // `arguments`, the stand-ins first on PATH, the screen in `attribute`.
  ConsoleOptions program(std::vector<std::wstring> arguments = {}, WORD attribute = 0x07) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path sounds_;
  std::filesystem::path bin_;
};

}  // namespace soundmenu::e2e_windows
