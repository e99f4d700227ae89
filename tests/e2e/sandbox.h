// One scenario's world: the directory of sounds the program starts in, and
// beside it a bin/ directory put first on PATH for stand-in players and the
// log they keep. Only the sound directory is the program's: nothing the
// stand-ins write shows up in its listing.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/pty_terminal.h"
#include "tests/support/temp_directory.h"

namespace soundmenu::e2e {

using harness::PtyOptions;
using harness::PtyTerminal;

// The program under test, from SOUNDMENU_BINARY; "" outside ctest.
std::string programPath();

// The bytes of a file, "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

class Sandbox {
 public:
  Sandbox();

  const std::filesystem::path& sounds() const { return sounds_; }

  // Empty files: the program only lists and names its sounds.
  void addFiles(std::initializer_list<std::string_view> names) const;
  // `name` in the sound directory holding exactly `bytes`.
  void write(std::string_view name, std::string_view bytes) const;
  std::string read(std::string_view name) const;

  // A /bin/sh player `name` on PATH. It appends "[arg][arg]...\n" to the
  // log and its process id to the pid list, says "stand-in player, playing
  // now: <args>" on its standard error (which reaches the screen, as the
  // play list sends standard output to nul), then runs `then`.
  void addPlayer(std::string_view name, std::string_view then = "") const;
  std::string playerLog() const;
  std::vector<pid_t> playerPids() const;

  // This user said y to `command` as a player before (the answer kept in
  // the state directory that program() gives the program).
  void acceptPlayer(std::string_view command) const;

  // The program started in the sound directory with `arguments`, the
  // stand-ins first on PATH and no joystick, whatever the machine has.
  PtyOptions program(std::vector<std::string> arguments = {},
                     std::string term = "xterm-256color") const;

  // Where a test's stand-in joystick (PipeJoystick) is made: js0 beside the
  // sound directory.
  std::filesystem::path joystickDevice() const { return root_ / "js0"; }
  // program() reading the joystick at joystickDevice().
  PtyOptions programWithJoystick() const;

 private:
  testing::TempDirectory directory_;  // removed with everything in it
  std::filesystem::path root_{directory_.path()};
  std::filesystem::path sounds_;
  std::filesystem::path bin_;
};

}  // namespace soundmenu::e2e
