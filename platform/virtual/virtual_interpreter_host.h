// The command interpreter's host over the virtual platform: its files in
// memory, its screen, and outside programs that are recorded instead of
// started (VirtualPlatform::spawned, onSpawn, missingPrograms,
// programOutput, programErrors, programStatus, stopRequested).
#pragma once

#include "platform/command_interpreter.h"
#include "platform/virtual/virtual_platform.h"

namespace soundmenu {

class VirtualInterpreterHost : public InterpreterHost {
 public:
  explicit VirtualInterpreterHost(VirtualPlatform& platform) : p_(platform) {}

  std::vector<std::string> listDirectory() override;
  std::optional<std::string> resolve(std::string_view name) override;
  std::optional<std::string> readFile(std::string_view name) override;
  bool writeFile(std::string_view name, std::string_view bytes,
                 bool append) override;
  SpawnResult spawn(const ProgramRun& run) override;
  void writeConsole(std::string_view text) override;
  void showFailure(std::string_view line) override;
  void clearScreen() override;
  bool stopRequested() override { return p_.stopRequested; }

 private:
  VirtualPlatform& p_;
};

}  // namespace soundmenu
