// Choosing a file and playing it, with a stand-in player on PATH that
// writes down what it was asked to play.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/keys.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/e2e/temp_dir.h"

namespace soundmenu::e2e {
namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A player named `name` in dir/bin that appends its arguments to dir/played.
void writeStandInPlayer(const TempDir& dir, const std::string& name) {
  std::filesystem::create_directory(dir.path() / "bin");
  const auto player = dir.path() / "bin" / name;
  std::ofstream(player) << "#!/bin/sh\necho \"$*\" >> '" << (dir.path() / "played").string()
                        << "'\n";
  chmod(player.c_str(), 0755);
}

bool settledOn(const PtyTerminal& t, const char* entry) {
  return t.textAt(2, 10, 9) == entry && t.cursor() == std::make_pair(2, 10);
}

TEST(Play, PlaysTheChosenFileWithThePlayerOnPath) {
  const char* program = std::getenv("SOUNDMENU_BINARY");
  ASSERT_NE(program, nullptr) << "SOUNDMENU_BINARY names the program; run through ctest";
  TempDir dir;
  for (const char* name : {"bell.wav", "zebra.wav"}) dir.write(name);
  dir.write("tarnevol.cfg", "standin\r\n");
  writeStandInPlayer(dir, "standin");

  PtyOptions options;
  options.argv = {program};
  options.workingDirectory = dir.path();
  options.environment = {
      {"PATH", (dir.path() / "bin").string() + ":" + std::getenv("PATH")},
      {"SOUNDMENU_JOYSTICK", (dir.path() / "no-joystick").string()}};
  PtyTerminal t(options);
  auto waitOn = [&t](const char* entry) {
    return t.waitFor([entry](const PtyTerminal& s) { return settledOn(s, entry); });
  };

  ASSERT_TRUE(waitOn("Exit     ")) << t.dump();
  t.send("z");  // type-ahead
  ASSERT_TRUE(waitOn("zebra    ")) << t.dump();
  t.send(keys::kEnter);  // onto the play list; the cursor goes to Play
  ASSERT_TRUE(waitOn("Play     ")) << t.dump();
  EXPECT_EQ(readAll(dir.path() / "kelotemp.bat"), "@echo off\r\nstandin zebra.wav > nul\r\n");

  t.send(keys::kEnter);  // Play: the menu comes back from its top
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return settledOn(s, "Exit     ") && s.textAt(1, 10, 9) == "File List";
  })) << t.dump();
  EXPECT_EQ(readAll(dir.path() / "played"), "zebra.wav\n");

  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
}

}  // namespace
}  // namespace soundmenu::e2e
