/*
 * Carries out the interpreter's file, screen and program requests on the virtual platform's public
 * tables. File names are matched without regard to case through resolve(), while the sets of
 * scripted failures are looked up by lower-cased name. A program run is a set of table look-ups:
 * whether it starts, how it ends and what it prints.
 */
#include "platform/virtual/virtual_interpreter_host.h"

#include "platform/platform.h"
#include "platform/program_output.h"
#include "screen/notice.h"
#include "text/ascii.h"

namespace soundmenu {

std::vector<std::string> VirtualInterpreterHost::listDirectory() {
  return p_.directory();
}

std::optional<std::string> VirtualInterpreterHost::resolve(std::string_view name) {
  const std::optional<std::string_view> found = findKeyIgnoringCase(p_.files, name);
  if (!found) return std::nullopt;
  return std::string(*found);
}

std::optional<std::string> VirtualInterpreterHost::readFile(std::string_view name) {
  const std::optional<std::string> onDisk = resolve(name);
  if (!onDisk || p_.failOpenRead.count(lowerAscii(name)) != 0) return std::nullopt;
  return p_.files.at(*onDisk);
}

bool VirtualInterpreterHost::writeFile(std::string_view name,
                                       std::string_view bytes, bool append) {
  const std::optional<std::string> onDisk = resolve(name);
  // Replacing a file counts as creating it, so failCreate stops an overwrite but not an append to
  // a file that exists.
  const bool creates = !append || !onDisk;
  if (p_.links.count(lowerAscii(name)) != 0)
    throw OperationFailed("cannot create " + std::string(name) + ": it is a symbolic link");
  if (p_.readOnly) return false;
  if (creates && p_.failCreate.count(lowerAscii(name)) != 0) return false;
  if (p_.diskFreeBytes) {
    // Checked before the old data is cleared: a write that does not fit leaves both the file and
    // the free count as they were.
    if (bytes.size() > *p_.diskFreeBytes) return false;
    *p_.diskFreeBytes -= bytes.size();
  }
  // An existing file keeps its stored spelling; the name as given is used only for a new one, so a
  // different case does not make a second entry.
  std::string& data = p_.files[onDisk.value_or(std::string(name))];
  if (!append) data.clear();
  data += bytes;
  return true;
}

SpawnResult VirtualInterpreterHost::spawn(const ProgramRun& run) {
  const std::string& name = run.argv.front();
  // A program that is not found, or whose input cannot be opened, returns before it is recorded,
  // so it does not appear in `spawned` and onSpawn does not run.
  if (p_.missingPrograms.count(name) != 0) return spawnResult(SpawnOutcome::NotFound);
  if (run.input.kind == ProgramStream::Kind::File &&
      p_.failOpenRead.count(lowerAscii(run.input.name)) != 0)
    return spawnResult(SpawnOutcome::CannotOpenInput);
  p_.spawned.push_back(run.argv);
  // Called before the status, error and output tables are read, so the callback may still fill
  // them in for this very run.
  if (p_.onSpawn) p_.onSpawn(run.argv);
  SpawnResult result;
  if (const auto status = p_.programStatus.find(name);
      status != p_.programStatus.end() && status->second != 0) {
    result.failed = true;
    result.howItEnded = "exit status " + std::to_string(status->second);
    if (const auto errors = p_.programErrors.find(name); errors != p_.programErrors.end()) {
      ProgramErrors kept;
      kept.take(errors->second);
      result.lastError = kept.lastLine();
    }
  }
  const auto output = p_.programOutput.find(name);
  if (output == p_.programOutput.end()) return result;
  ProgramOutput text;
  const std::string shown = text.take(output->second) + text.rest();
  switch (run.output.kind) {
    case ProgramStream::Kind::Console:
      // The flag has to be up for the whole write, because speech hears console text through the
      // screen's observer.
      p_.outsideProgramWrites(true);
      writeConsole(shown);
      p_.outsideProgramWrites(false);
      break;
    case ProgramStream::Kind::Null: break;
    // A program's writes are its own affair: a full disk only cuts them.
    case ProgramStream::Kind::File: writeFile(run.output.name, output->second, true); break;
  }
  return result;
}

void VirtualInterpreterHost::writeConsole(std::string_view text) {
  p_.screen().writeConsole(text);
}

void VirtualInterpreterHost::showFailure(std::string_view line) {
  showOnBottomRow(p_.screen(), line);
}

void VirtualInterpreterHost::clearScreen() { p_.clearInClsColour(); }

}  // namespace soundmenu
