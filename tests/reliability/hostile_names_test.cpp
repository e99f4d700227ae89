// File names that try to be more than names: every byte from 1 to 255 but
// "/", blanks, shell and interpreter characters, quotes, a leading dash,
// 255 bytes, invalid UTF-8 and terminal controls. Each one is either left
// out of the menu or, chosen and played, reaches the player as exactly its
// own name; and nothing else in the directory is made or changed.
//
// Every entry of the menu is chosen in turn: Space from Exit to the first
// file, Enter, then back slash (back to the entry chosen last), Space and
// Enter for each next one, and Enter on Play at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::settlesOn;

struct HostileName {
  std::string name;
  bool shown;  // in the menu, so chosen and played
};

// Names of up to 16 bytes each from `bytes`, each with its own start.
std::vector<HostileName> namesOfBytes(const std::string& start, const std::string& bytes,
                                      bool shown) {
  std::vector<HostileName> names;
  for (std::size_t i = 0; i < bytes.size(); i += 16)
    names.push_back({start + std::to_string(i) + bytes.substr(i, 16) + ".wav", shown});
  return names;
}

std::string bytesFrom(int first, int last, const std::string& except = "") {
  std::string bytes;
  for (int b = first; b <= last; ++b)
    if (except.find(static_cast<char>(b)) == std::string::npos) bytes += static_cast<char>(b);
  return bytes;
}

// What a test does with a directory of such names: start, choose every
// shown one, play, exit.
void chooseAndPlayEveryName(const std::vector<HostileName>& names) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  for (const HostileName& n : names) box.write(n.name, "sound " + n.name);
  box.write("tarnevol.cfg", "play\r\n");
  addRecordingPlayer(box);
  const DirectorySnapshot before = snapshot(box.sounds());
  std::multiset<std::string> wanted;
  for (const HostileName& n : names)
    if (n.shown) wanted.insert(n.name);
  ASSERT_FALSE(wanted.empty());

  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));
  std::string keys = "   \r";  // the first file
  for (std::size_t i = 1; i < wanted.size(); ++i) keys += "\\ \r";
  keys += "\r";  // Play
  typeAhead(t, keys);
  // Each key is one redraw with its pause of 0.3 seconds.
  const auto deadline = std::chrono::seconds(30) + std::chrono::milliseconds(1500) * keys.size();
  ASSERT_TRUE(t.waitFor(
      [&](const PtyTerminal&) { return recordedRuns(box).size() >= wanted.size(); },
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline)))
      << recordedRuns(box).size() << " of " << wanted.size() << " played\n" << t.dump();
  ASSERT_TRUE(menuIsBack(t));
  EXPECT_TRUE(t.alternateScreenActive()) << "no name may switch the terminal's screen";

  std::multiset<std::string> played;
  for (const std::vector<std::string>& run : recordedRuns(box)) {
    EXPECT_EQ(run.size(), 1u) << "one argument per name, got " << run.size();
    played.insert(run.begin(), run.end());
  }
  EXPECT_EQ(played, wanted);

  t.send("\r");  // Exit
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);

  // Only the program's own files may have changed.
  DirectorySnapshot after = snapshot(box.sounds());
  EXPECT_EQ(after.count("a.fls"), 0u);
  EXPECT_EQ(after.erase("all.fls"), 1u);
  EXPECT_EQ(after.erase("kelotemp.bat"), 1u);
  DirectorySnapshot expected = before;
  expected.erase("all.fls");
  EXPECT_TRUE(after == expected) << "files were made or changed in the directory";
  for (const auto& [name, content] : after)
    if (!expected.count(name)) ADD_FAILURE() << "made: [" << name << "]";
}

TEST(HostileNames, PrintableBytesBlanksAndCommandCharactersAreOnlyNames) {
  std::vector<HostileName> names = {
      {" leading blank.wav", true},
      {"trailing blank .wav", true},
      {"two  blanks.wav", true},
      {"blank.wa ", true},  // a blank in the extension
      {";semi;colon.wav", true},
      {"and&and.wav", true},
      {"pipe|pipe.wav", true},
      {"$(touch made-by-dollar).wav", true},
      {"`touch made-by-backquote`.wav", true},
      {"<less.wav", true},
      {">greater.wav", true},
      {"x >>appended.wav", true},
      {"%path%.wav", true},
      {"'single' quotes.wav", true},
      {"-leading-dash.wav", true},
      {"--help.wav", true},
      {"caret^.wav", true},
      {"@at.wav", true},
      {":label.wav", true},
      {"MIXED&Case.WAV", true},
      // A double quote would end the quoted name in the play list line.
      {"a\" >made-by-quote \"b.wav", false},
      {"\"quoted\".wav", false},
      {"two.dots.wav", false},
  };
  // Every printable byte but "/", the dot and the double quote.
  const std::vector<HostileName> printable = namesOfBytes("p", bytesFrom(32, 126, "/.\""), true);
  names.insert(names.end(), printable.begin(), printable.end());
  chooseAndPlayEveryName(names);
}

TEST(HostileNames, ControlBytesAreLeftOutAndHighBytesAreOnlyNames) {
  std::vector<HostileName> names;
  // One control byte in each name: every one keeps its name out of the menu.
  for (int b : bytesFrom(1, 31) + "\x7f") names.push_back({"c" + std::string(1, char(b)) + "x.wav", false});
  names.push_back({"esc\x1b[?1049l.wav", false});
  const std::vector<HostileName> high = namesOfBytes("h", bytesFrom(128, 255), true);
  names.insert(names.end(), high.begin(), high.end());
  chooseAndPlayEveryName(names);
}

TEST(HostileNames, LongNamesInvalidUtf8AndTerminalControlsAreOnlyNames) {
  chooseAndPlayEveryName({
      {"L" + std::string(250, 'x') + ".wav", true},  // 255 bytes, the most a name may have
      {std::string(200, 'y') + " blank.wav", true},
      {"\xff\xfe.wav", true},
      {"cut\xc3.wav", true},          // a sequence cut short
      {"\xed\xa0\x80half.wav", true},  // a UTF-16 surrogate
      {"\xc0\xafover.wav", true},      // "/" written long
      {"\xc2\x9b?1049l.wav", true},    // CSI as a C1 control: would leave the screen
      {"\xc2\x9d" "0;title\x07.wav", false},  // OSC, ended by a BEL
      {"\xe2\x80\xaeright-to-left.wav", true},
      {"wide\xe6\xbc\xa2\xe5\xad\x97.wav", true},
  });
}

}  // namespace
}  // namespace soundmenu::reliability
