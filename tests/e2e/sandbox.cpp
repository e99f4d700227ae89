#include "tests/e2e/sandbox.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "playback/trust.h"

namespace soundmenu::e2e {

namespace {

// Single quotes for sh: the temporary paths hold no quote of their own.
std::string shQuoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace

std::string programPath() {
  const char* path = std::getenv("SOUNDMENU_BINARY");
  return path != nullptr ? path : "";
}

// A file that cannot be opened gives the same "" as an empty one, so the player log reads as empty
// before any player has run.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The root is declared before both paths and so is ready when they are built from it.
Sandbox::Sandbox() : sounds_(root_ / "sounds"), bin_(root_ / "bin") {
  std::filesystem::create_directory(sounds_);
  std::filesystem::create_directory(bin_);
}

void Sandbox::addFiles(std::initializer_list<std::string_view> names) const {
  for (std::string_view name : names) write(name, "");
}

void Sandbox::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(sounds_ / name, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + std::string(name));
}

std::string Sandbox::read(std::string_view name) const { return readFile(sounds_ / name); }

void Sandbox::addPlayer(std::string_view name, std::string_view then) const {
  const auto player = bin_ / name;
  // Arguments a and b are logged as "[a][b]" and the echo ends the line; no arguments leave an
  // empty line. Log and pid are written before `then` runs, so a player that lingers there is
  // already on record.
  std::ofstream(player) << "#!/bin/sh\n"
                        << "for a in \"$@\"; do printf '[%s]' \"$a\"; done >> "
                        << shQuoted(root_ / "played.log") << "\n"
                        << "echo >> " << shQuoted(root_ / "played.log") << "\n"
                        << "echo $$ >> " << shQuoted(root_ / "players.pid") << "\n"
                        << "echo \"stand-in player, playing now: $*\" >&2\n"
                        << then << "\n";
  // The temporary stream closed at the end of the statement above, so the script is complete
  // before it becomes executable.
  chmod(player.c_str(), 0755);
}

std::string Sandbox::playerLog() const { return readFile(root_ / "played.log"); }

std::vector<pid_t> Sandbox::playerPids() const {
  std::istringstream in(readFile(root_ / "players.pid"));
  std::vector<pid_t> pids;
  for (pid_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

void Sandbox::acceptPlayer(std::string_view command) const {
  // Must match the XDG_STATE_HOME that program() sets, or the stored answer is not found.
  const std::filesystem::path state = root_ / "state" / "soundmenu";
  std::filesystem::create_directories(state);
  std::ofstream(state / "trusted", std::ios::app) << playerCommandHash(command) << " y\n";
}

PtyOptions Sandbox::program(std::vector<std::string> arguments, std::string term) const {
  PtyOptions options;
  options.argv = {programPath()};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.workingDirectory = sounds_;
  options.term = std::move(term);
  const char* path = std::getenv("PATH");
  options.environment = {
      {"PATH", bin_.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")},
      {"SOUNDMENU_JOYSTICK", (root_ / "no-joystick").string()},
      // The answers about files the program did not write stay the test's.
      {"XDG_STATE_HOME", (root_ / "state").string()}};
  return options;
}

PtyOptions Sandbox::programWithJoystick() const {
  PtyOptions options = program();
  // Changes the entry program() put there, so the name stays unique in the list.
  for (auto& [name, value] : options.environment)
    if (name == "SOUNDMENU_JOYSTICK") value = joystickDevice().string();
  return options;
}

}  // namespace soundmenu::e2e
