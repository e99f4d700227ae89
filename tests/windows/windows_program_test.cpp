// Outside programs on Windows: arguments quoted so that the C runtime gives
// them back exactly, the search for .exe and .com only, and a real program
// (record_arguments.exe, built beside this test) started, shown and stopped.
#include "platform/windows/windows_program.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <filesystem>

#include "platform/windows/windows_text.h"
#include "text/ascii.h"
#include "tests/support/temp_directory.h"

namespace soundmenu {
namespace {

using testing::TempDirectory;

// What the system's own parser (the C runtime's rules) makes of a line.
std::vector<std::wstring> parsed(const std::wstring& arguments) {
  int count = 0;
  // The parser reads the first word, the program's name, by rules of its own, without backslash
  // escapes. A dummy name in front makes the text under test go through the rules for arguments.
  const std::wstring line = L"program.exe " + arguments;
  wchar_t** argv = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> out(argv + 1, argv + count);
  // The array and its strings are one block, freed by a single call, so they are copied into `out`
  // first.
  LocalFree(argv);
  return out;
}

TEST(QuoteArgument, EveryArgumentComesBackAsItWasGiven) {
  const std::vector<std::wstring> cases = {
      L"plain",          L"two words",        L"",
      L"tab\there",      L"say \"hi\"",       L"\"",
      L"ends\\",         L"ends with blank\\", L"back\\\\slashes\\\"quote",
      L"C:\\Program Files\\Player\\", L"\\\\server\\share", L"ünïcode ♫ 名前",
  };
  for (const std::wstring& argument : cases) {
    SCOPED_TRACE(windows::narrow(argument));
    // Comparing with a list of one also catches an argument that was split in two or, like the
    // empty one, vanished.
    EXPECT_EQ(parsed(windows::quoteArgument(argument)), std::vector<std::wstring>{argument});
  }
  // Together, each stays one argument.
  EXPECT_EQ(windows::narrow(windows::commandLine({"play", "a b.wav", ""})),
            "play \"a b.wav\" \"\"");
}

// Quotes are added only where needed: a backslash inside a word is literal to the parser unless a
// quote follows it.
TEST(QuoteArgument, LeavesAPlainWordAsItIs) {
  EXPECT_EQ(windows::quoteArgument(L"/v:10"), L"/v:10");
  EXPECT_EQ(windows::quoteArgument(L"a\\b"), L"a\\b");
}

// Three directories play the parts of a search: `bin` holds the programs, `other` is an empty
// entry ahead of it on the path, and `here` stands for the current directory. The path is handed
// to findProgram directly, so the process's own PATH plays no part.
class FindProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"play.exe", "plany.com", "nusound.bat", "both.exe", "both.com",
                             "tool.cmd", "sub"}) {
      if (std::string(name) == "sub") {
        std::filesystem::create_directory(bin / "sub");
        std::filesystem::create_directory(bin / "sub/dir.exe");
      } else {
        bin.write(name, "");
      }
    }
    here.write("local.exe", "");
    // With `other` first, a lookup succeeds only if it goes on past an entry that has no match.
    path = windows::widen(other.path() + ";" + bin.path());
  }
  // Gives the file name alone, so a test tells which extension was chosen but not in which
  // directory it was found.
  std::optional<std::string> find(std::string_view name) {
    const std::optional<std::wstring> found = windows::findProgram(name, here.path(), path);
    if (!found) return std::nullopt;
    return std::filesystem::path(*found).filename().string();
  }
  TempDirectory bin, other, here;
  std::wstring path;
};

TEST_F(FindProgramTest, ABareWordIsAnExeOrAComOnPathNeverABatchFile) {
  const struct {
    const char* name;
    std::optional<std::string> found;
  } cases[] = {
      {"play", "play.exe"},       {"PLAY", "PLAY.exe"},   // the file system ignores case
      {"plany", "plany.com"},     {"both", "both.exe"},   // .exe before .com
      {"play.exe", "play.exe"},   {"nusound", std::nullopt},
      {"nusound.bat", std::nullopt}, {"tool", std::nullopt},
      {"tool.cmd", std::nullopt}, {"dir", std::nullopt},  // a directory is no program
      {"local", std::nullopt},    // the current directory is not searched
      {"missing", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> found = find(c.name);
    if (!c.found) {
      EXPECT_EQ(found, std::nullopt);
    } else {
      ASSERT_TRUE(found.has_value());
      // Both sides are lowered, so PLAY passes whether the result keeps the spelling asked for or
      // the one on the disk.
      EXPECT_EQ(lowerAscii(*found), lowerAscii(*c.found));
    }
  }
}

TEST_F(FindProgramTest, AnEmptyPathEntryAndAPathNameMeanTheDirectory) {
  // The leading semicolon makes an empty first entry, which stands for `here`, the one directory
  // that holds local.exe.
  path = L";" + path;
  EXPECT_EQ(find("local"), "local.exe");
  // The empty entry is gone again, so .\local can be found only by taking the name relative to
  // `here`.
  path = windows::widen(bin.path());
  EXPECT_EQ(find(".\\local"), "local.exe");
  EXPECT_EQ(find(bin.path() + "\\play"), "play.exe");
  EXPECT_EQ(find(bin.path() + "\\nusound.bat"), std::nullopt);
}

// The test program's own folder, where record_arguments.exe is built.
std::filesystem::path testFolder() {
  wchar_t self[MAX_PATH * 4];
  GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
  return std::filesystem::path(self).parent_path();
}

// A watch with no input to offer: it counts the calls that report output and owns the event that
// asks for a stop.
class Watch : public ProgramWatch {
 public:
  // Manual reset and not set at first: once set, the event stays signalled until it is reset, so a
  // stop raised before the program starts is not lost.
  Watch() : stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Watch() override { CloseHandle(stop); }
  void* inputHandle() override { return nullptr; }
  bool inputReady() override { return false; }
  void outputShown() override {
    ++shown;
    // With --wait the player flushes its output before it sleeps, so this can come while it is
    // still running.
    if (stopOnOutput) SetEvent(stop);
  }
  void* stopEvent() override { return stop; }
  HANDLE stop;
  int shown = 0;
  bool stopOnOutput = false;  // the user stops it once it shows that it runs
};

class RunProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(testFolder() / "record_arguments.exe",
                               std::filesystem::path(bin.path()) / "record.exe");
    // PATH becomes `bin` alone, so "record" finds this copy and no program installed on the
    // machine can be picked up. Both variables belong to the test process and outlast the test;
    // each SetUp sets them afresh.
    SetEnvironmentVariableW(L"PATH", windows::widen(bin.path()).c_str());
    SetEnvironmentVariableW(L"SOUNDMENU_RECORD", windows::widen(here / "args.txt").c_str());
  }
  windows::ProgramResult run(std::vector<std::string> argv,
                             ProgramStream output = {}) {
    // Member by member: GCC 12 at -O3 takes the aggregate's empty input
    // for uninitialized.
    ProgramRun program;
    program.argv = std::move(argv);
    program.output = std::move(output);
    return windows::runProgram(program, files, screen, watch);
  }
  TempDirectory bin, here;
  WindowsFiles files{here.path()};
  Screen screen;
  Watch watch;
};

TEST_F(RunProgramTest, ThePlayerGetsItsArgumentsExactlyAndItsOutputIsShown) {
  const windows::ProgramResult result =
      run({"record", "a b.wav", "say \"hi\"", "ends\\", "", "ü ♫.wav"});
  EXPECT_EQ(result.outcome, SpawnOutcome::Ran);
  EXPECT_FALSE(result.stopped);
  // The player skips its own name and writes one line for each argument, so the empty argument
  // shows as an empty line. It opens this file in binary mode, hence the bare \n.
  EXPECT_EQ(here.read("args.txt"), "a b.wav\nsay \"hi\"\nends\\\n\nü ♫.wav\n");
  EXPECT_EQ(screen.rowText(1).substr(0, 6), "played");
  EXPECT_GT(watch.shown, 0);
}

TEST_F(RunProgramTest, OutputToNulOrAFileIsNotShown) {
  EXPECT_EQ(run({"record", "x"}, {ProgramStream::Kind::Null, ""}).outcome, SpawnOutcome::Ran);
  here.write("out.txt", "");
  EXPECT_EQ(run({"record", "y"}, {ProgramStream::Kind::File, "out.txt"}).outcome,
            SpawnOutcome::Ran);
  // Both runs share the fixture's screen, so one look covers the null stream and the file.
  EXPECT_EQ(screen.rowText(1).find("played"), std::string::npos);
  // Here the line ends in \r\n, because the player's standard output is in text mode.
  EXPECT_EQ(here.read("out.txt"), "played\r\n");
}

TEST_F(RunProgramTest, AFailingPlayersErrorsAreKeptNotShownAndItsLastLineTold) {
  const windows::ProgramResult result = run({"record", "--fail"});
  // The outcome says only that the program was started; its exit status of 3 shows in `failed` and
  // `howItEnded`.
  EXPECT_EQ(result.outcome, SpawnOutcome::Ran);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.lastError, "cannot play: no sound device");
  EXPECT_EQ(result.howItEnded, "exit status 3");
  // Both error lines contain "device", so this one search shows that neither reached the screen.
  EXPECT_EQ(screen.dump().find("device"), std::string::npos);
  EXPECT_FALSE(run({"record", "fine"}).failed);
}

TEST_F(RunProgramTest, AMissingProgramIsNotFound) {
  EXPECT_EQ(run({"nosuchplayer", "a.wav"}).outcome, SpawnOutcome::NotFound);
  EXPECT_FALSE(windows::programInstalled("nosuchplayer", here.path()));
  // `here` holds no record.exe, so this answer comes from the PATH that SetUp made.
  EXPECT_TRUE(windows::programInstalled("record", here.path()));
}

// The program would sleep for a minute: the stop ends it instead, whether
// it came before the program started or while it runs.
TEST_F(RunProgramTest, AStopEndsTheProgram) {
  SetEvent(watch.stop);
  const windows::ProgramResult before = run({"record", "--wait"});
  EXPECT_TRUE(before.stopped);
  EXPECT_FALSE(before.failed) << "a stop is no failure";

  watch.stopOnOutput = true;
  const windows::ProgramResult running = run({"record", "--wait"});
  EXPECT_TRUE(running.stopped);
  EXPECT_FALSE(running.failed);
}

}  // namespace
}  // namespace soundmenu
