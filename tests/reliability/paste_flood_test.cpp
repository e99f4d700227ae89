// Pastes of eight megabytes into the menu, bracketed (as a terminal sends a
// paste when asked to) and not. Keys wait in a keyboard buffer of 16, as on
// a PC, and those beyond it are dropped with the bell, which rings at most
// once a second; so the program's memory stays flat, and once the 16 are
// worked off (0.3 seconds each) Home and Enter end it. A bracketed paste is
// one key of its first 256 bytes, its line ends and tabs dropped, so the
// paste selects nothing and drops nothing with the bell.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/flood_memory.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::settlesOn;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kPasteBytes = 8 * 1024 * 1024;

// Written a piece at a time with the program's output read in between, so
// that neither side waits for the other to read.
void sendWhileReading(PtyTerminal& t, const std::string& bytes) {
  constexpr std::size_t kPiece = 4096;
  for (std::size_t at = 0; at < bytes.size() && t.running(); at += kPiece) {
    t.send(std::string_view(bytes).substr(at, kPiece));
    t.waitFor([](const PtyTerminal&) { return false; }, std::chrono::milliseconds(1));
  }
}

std::string repeated(std::string_view line, std::size_t size) {
  std::string text;
  text.reserve(size + line.size());
  while (text.size() < size) text += line;
  return text;
}

TEST(PasteFloods, EightMegabytesCostNoMemoryAndExitIsReachedSoonAfter) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const struct {
    const char* name;
    std::string paste;
    bool bell;  // keys were dropped
  } cases[] = {
      {"bracketed, with line ends and tabs",
       "\x1b[200~" + repeated("play every song\r\n\tagain\r\n", kPasteBytes) + "\x1b[201~",
       false},
      {"not bracketed, letters only", repeated("qwertyuiopasdfghjkl", kPasteBytes), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.addFiles({"again.wav", "every.wav", "play.wav", "song.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    addRecordingPlayer(box);
    PtyOptions options = box.program();
    options.environment.push_back(floodEnvironment());
    PtyTerminal t(options);
    ASSERT_TRUE(settlesOn(t, kExit));
    ASSERT_TRUE(t.waitUntilIdle());
    const long settled = residentKb(t.pid());
    const std::size_t outputBefore = t.output().size();

    const auto start = Clock::now();
    sendWhileReading(t, c.paste);
    // The 16 keys the buffer kept are worked off; then the menu waits.
    ASSERT_TRUE(t.waitUntilIdle()) << t.dump();
    EXPECT_TRUE(memoryBounded(t.pid(), settled));
    EXPECT_TRUE(e2e::exitsFromTheTop(t));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);

    const std::string output = t.output().substr(outputBefore);
    const auto bells = std::count(output.begin(), output.end(), '\a');
    EXPECT_GE(bells, c.bell ? 1 : 0) << "dropped keys ring the bell";
    EXPECT_LE(bells, 2 + seconds.count()) << "at most once a second";
    EXPECT_TRUE(recordedRuns(box).empty()) << "the paste played nothing";
    EXPECT_EQ(box.read("kelotemp.bat"), "") << "and chose nothing";
  }
}

}  // namespace
}  // namespace soundmenu::reliability
