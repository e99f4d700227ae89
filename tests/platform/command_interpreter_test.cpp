// The command interpreter over the virtual platform's files: what "cls",
// "dir /b > a.fls", "sort <a.fls>all.fls", the play list batch file and
// the player's test sounds rely on, and what bad input gets instead.
#include "platform/command_interpreter.h"

#include <gtest/gtest.h>

#include "platform/virtual/virtual_interpreter_host.h"
#include "platform/virtual/virtual_platform.h"

namespace soundmenu {
namespace {

using Argv = std::vector<std::string>;

// Every line gets its CR LF, the last one too, so {"a", "b"} becomes "a\r\nb\r\n" and an empty
// list gives an empty string. Expected contents built with it therefore also check the final line
// end.
std::string dosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// gtest builds this fixture anew for each test, so `p` starts unused. Within one test its files,
// spawned programs and console output add up from command to command, which is why the
// table-driven tests make a `fresh` platform per case instead.
class Interpreter : public ::testing::Test {
 protected:
  VirtualPlatform p;

  // A null result from findFile turns into a marker text, so a comparison fails with a readable
  // message instead of dereferencing null.
  std::string file(const std::string& name) const {
    const std::string* data = p.findFile(name);
    return data != nullptr ? *data : "<missing>";
  }
};

struct RedirectCase {
  const char* what;
  std::map<std::string, std::string> before;
  const char* line;
  const char* written;  // the file that should hold `content`
  std::string content;
};

TEST_F(Interpreter, RedirectionsWriteAndReadTheirFiles) {
  // The first case expects a.fls in its own listing, and SONG.WAV before a.fls because dir lists
  // by character code, where capitals come before small letters; folding case is left to sort. The
  // last case holds only if sort has read x.fls before the output truncates it: in the other order
  // it would read nothing and leave an empty file.
  const RedirectCase cases[] = {
      {"dir creates its output before it lists", {{"SONG.WAV", ""}, {"a.txt", ""}},
       "dir /b > a.fls", "a.fls", dosLines({"SONG.WAV", "a.fls", "a.txt"})},
      {"sort without blanks around the operators",
       {{"a.fls", dosLines({"b.wav", "A.WAV", "a2.wav"})}}, "sort <a.fls>all.fls",
       "all.fls", dosLines({"A.WAV", "a2.wav", "b.wav"})},
      {"> truncates", {{"out.txt", "old\r\n"}}, "echo new>out.txt", "out.txt",
       dosLines({"new"})},
      {"words on both sides of an operator without blanks", {}, "echo a>out.txt b", "out.txt",
       dosLines({"a b"})},
      {">> appends", {{"out.txt", "one\r\n"}}, "echo two >>out.txt", "out.txt",
       dosLines({"one", "two"})},
      {">> creates a missing file", {}, "echo one >> out.txt", "out.txt", dosLines({"one"})},
      {"< NUL gives no lines", {}, "sort < NUL > s.txt", "s.txt", ""},
      {"a quoted > is text", {}, "echo \"a > b\" > out.txt", "out.txt",
       dosLines({"\"a > b\""})},
      {"sort may write over its own input", {{"x.fls", dosLines({"b", "a"})}},
       "sort <x.fls >x.fls", "x.fls", dosLines({"a", "b"})},
  };
  for (const RedirectCase& c : cases) {
    VirtualPlatform fresh;
    fresh.files = c.before;
    fresh.runCommandLine(c.line);
    const std::string* data = fresh.findFile(c.written);
    // ASSERT rather than EXPECT, because the next check dereferences the pointer.
    ASSERT_NE(data, nullptr) << c.what;
    EXPECT_EQ(*data, c.content) << c.what;
    // Redirected output must not reach the console as well, and a message about a failed
    // redirection would show up here too.
    EXPECT_TRUE(fresh.consoleOutput.empty()) << c.what;
  }
}

TEST_F(Interpreter, AFileIsWrittenUnderItsNameOnDiskInAnyCase) {
  p.files["OUT.TXT"] = "old\r\n";
  p.runCommandLine("echo x > out.txt");
  // Comparing the whole map shows two things at once: the old bytes are gone, and no second file
  // named out.txt was made beside OUT.TXT.
  EXPECT_EQ(p.files, (std::map<std::string, std::string>{{"OUT.TXT", "x\r\n"}}));
}

TEST_F(Interpreter, NulInAnyCaseIsTheNullDeviceAndNeverAFile) {
  // The player needs something to say, or the empty console below would not show that its output
  // was thrown away.
  p.programOutput["play"] = "playing\n";
  for (const char* nul : {"nul", "NUL", "Nul"}) {
    p.runCommandLine(std::string("echo hidden > ") + nul);
    p.runCommandLine(std::string("play a.wav >") + nul);
    p.runCommandLine(std::string("sort <") + nul);
  }
  EXPECT_TRUE(p.files.empty());
  EXPECT_TRUE(p.consoleOutput.empty());
  // One play for each of the three spellings; echo and sort are carried out by the interpreter
  // itself and start no program.
  EXPECT_EQ(p.spawned.size(), 3u);
}

// `sorted` holds lines without their ends. The test joins them with dosLines, so the output must
// have CR LF after each line even where the input had LF alone or no last line end.
struct SortCase {
  const char* what;
  std::string input;
  std::vector<std::string> sorted;
};

TEST_F(Interpreter, SortIgnoresTheCaseOfAToZAndKeepsTiesInOrder) {
  // Where "_x.wav" lands tells which way case is folded: '_' is 0x5F, after 'Z' (0x5A) but before
  // 'z' (0x7A). It is expected before "Zed.wav", so letters compare as small ones. In the first
  // case "A.WAV" comes before "a2.wav" because '.' (0x2E) is less than '2' (0x32).
  const SortCase cases[] = {
      {"case ignored", dosLines({"b.wav", "A.WAV", "a2.wav", "B.MID"}),
       {"A.WAV", "a2.wav", "B.MID", "b.wav"}},
      {"ties keep their order", dosLines({"song.wav", "SONG.WAV", "Song.wav"}),
       {"song.wav", "SONG.WAV", "Song.wav"}},
      {"other characters by their code, as the menu shows them",
       dosLines({"Zed.wav", "_x.wav", "1.wav", "~y.wav"}),
       {"1.wav", "_x.wav", "Zed.wav", "~y.wav"}},
      {"LF alone and no last line end", "b\nA\r\nc", {"A", "b", "c"}},
      {"Ctrl-Z ends the data", "b\r\na\r\n\x1azzz\r\n", {"a", "b"}},
      {"an empty line sorts first", "b\r\n\r\na\r\n", {"", "a", "b"}},
      {"nothing", "", {}},
  };
  for (const SortCase& c : cases) {
    VirtualPlatform fresh;
    fresh.files["in.fls"] = c.input;
    fresh.runCommandLine("sort <in.fls >out.fls");
    // The pointer is dereferenced unchecked, so out.fls has to exist in each case. Empty input
    // still creates the output, with nothing in it.
    EXPECT_EQ(*fresh.findFile("out.fls"), dosLines(c.sorted)) << c.what;
  }
}

// Enough tied lines that a sort which is not stable shows it: 24 spellings
// of one name, between names that sort before and after them.
TEST_F(Interpreter, SortKeepsManyTiedLinesInTheirOrder) {
  std::vector<std::string> ties;
  // Bit i of `capitals` raises letter i: 5 has bits 0 and 2 set and gives "SoNg.wav". All of these
  // compare equal once case is ignored, so only their input order can decide the output order.
  for (unsigned capitals = 0; capitals < 24; ++capitals) {
    std::string name = "song.wav";  // capitals' bits say which letters
    for (std::size_t i = 0; i < name.size(); ++i)
      if (name[i] != '.' && (capitals >> i & 1u) != 0) name[i] = static_cast<char>(name[i] - 'a' + 'A');
    ties.push_back(name);
  }
  std::vector<std::string> input = {"zz.wav"};
  // Other names go in after ties 0, 8 and 16: "aa.wav" after 0 and 16, "tune.wav" after 8. That is
  // why `sorted` starts with two "aa.wav" and has a single "tune.wav" before "zz.wav". The
  // strangers make the sort move lines across the ties instead of finding them in one finished
  // run.
  for (std::size_t i = 0; i < ties.size(); ++i) {
    input.push_back(ties[i]);
    if (i % 8 == 0) input.push_back(i % 16 == 0 ? "aa.wav" : "tune.wav");
  }
  std::vector<std::string> sorted = {"aa.wav", "aa.wav"};
  sorted.insert(sorted.end(), ties.begin(), ties.end());
  sorted.insert(sorted.end(), {"tune.wav", "zz.wav"});
  p.files["in.fls"] = dosLines(input);
  p.runCommandLine("sort <in.fls >out.fls");
  EXPECT_EQ(*p.findFile("out.fls"), dosLines(sorted));
}

// A listing is read back as lines, where LF ends a line and Ctrl-Z ends the data. A name holding
// either would come back as two names or cut off the names after it, so dir drops the whole name
// rather than print part of it.
TEST_F(Interpreter, DirLeavesOutNamesThatALineCannotHold) {
  p.files = {{"SONG.WAV", ""}, {"bad\r\nname.wav", ""}, {"cut\x1a.wav", ""},
             {"lf\nonly.wav", ""}, {"sub", ""}};
  p.runCommandLine("DIR /B");
  EXPECT_EQ(p.screen().rowText(1).substr(0, 8), "SONG.WAV");
  EXPECT_EQ(p.consoleOutput, (std::vector<std::string>{dosLines({"SONG.WAV", "sub"})}));
}

// The @ keeps the first line itself from being shown, and echo off does the same for the lines
// after it, so a run of this list leaves the console empty.
const std::string kPlayList = dosLines({"@echo off", "play a.wav > nul", "play b.wav > nul"});

TEST_F(Interpreter, ABatchFileRunsItsLinesInOrderWhenNamedWithItsExtension) {
  // Typed and stored spellings are crossed, so the batch file must be found whichever of the two
  // is in capitals. A leading @ is accepted on a typed line as well as in a batch file.
  for (const char* line : {"kelotemp.bat", "KELOTEMP.BAT", "@kelotemp.bat"}) {
    for (const char* onDisk : {"kelotemp.bat", "KELOTEMP.BAT"}) {
      VirtualPlatform fresh;
      fresh.files[onDisk] = kPlayList;
      fresh.runCommandLine(line);
      EXPECT_EQ(fresh.spawned, (std::vector<Argv>{{"play", "a.wav"}, {"play", "b.wav"}}))
          << line << " for " << onDisk;
      EXPECT_TRUE(fresh.consoleOutput.empty()) << line;
    }
  }
}

// A batch file of the directory never stands in for a program: a player
// set-up's test sound and every play list line reach the player on PATH.
TEST_F(Interpreter, ABareWordIsAProgramEvenBesideABatchFileOfItsName) {
  for (const char* onDisk : {"play.bat", "PLAY.BAT", "Play.Bat"}) {
    VirtualPlatform fresh;
    // Had the batch file been chosen, "planted" would appear among the spawned programs.
    fresh.files[onDisk] = dosLines({"@echo off", "planted aha.wav"});
    fresh.files["kelotemp.bat"] = dosLines({"@echo off", "play b.wav > nul"});
    fresh.runCommandLine("play aha.wav > nul");
    fresh.runCommandLine("kelotemp.bat");
    fresh.runCommandLine("@play");
    EXPECT_EQ(fresh.spawned, (std::vector<Argv>{{"play", "aha.wav"}, {"play", "b.wav"}, {"play"}}))
        << onDisk;
  }
}

TEST_F(Interpreter, EchoShowsEachBatchLineUntilEchoOff) {
  // Echo is still on when "echo off" is read, so that line is shown and only the ones after it are
  // not. The empty line is neither shown nor run, and @ hides a line without stopping it, hence
  // three plays but two lines on the console.
  p.files["list.bat"] = "play a.wav\r\n\r\n@play quiet.wav\r\necho off\r\nplay b.wav\n";
  p.runCommandLine("list.bat");
  EXPECT_EQ(p.consoleOutput, (std::vector<std::string>{"> play a.wav\r\n", "> echo off\r\n"}));
  EXPECT_EQ(p.spawned.size(), 3u);
}

// Naming b.bat hands over control for good: nothing returns to a.bat, so "play never.wav" is not
// reached. The echo state passes along, which is why b.bat needs no "@echo off" of its own to stay
// quiet.
TEST_F(Interpreter, ABatchFileNamedInABatchFileTakesItsPlace) {
  p.files["a.bat"] = dosLines({"@echo off", "play 1.wav", "b.bat", "play never.wav"});
  p.files["b.bat"] = dosLines({"play 2.wav"});
  p.runCommandLine("a.bat");
  EXPECT_EQ(p.spawned, (std::vector<Argv>{{"play", "1.wav"}, {"play", "2.wav"}}));
  EXPECT_TRUE(p.consoleOutput.empty()) << "echo stays off";
}

struct ArgvCase {
  const char* line;
  Argv argv;
};

TEST_F(Interpreter, WordsReachTheProgramExactlyAsArguments) {
  // No shell sees these lines: ';', '&', '$' and backquotes are plain characters and %PATH% is not
  // expanded. Quotes are removed but keep blanks and operators inside a word; they join with what
  // touches them, so a"b c"d is the one word "ab cd", and "" is an empty argument that still
  // counts.
  const ArgvCase cases[] = {
      {"play \"my song.wav\" > nul", {"play", "my song.wav"}},
      {"play \"a;b&c|d$(rm x)`q`.wav\"", {"play", "a;b&c|d$(rm x)`q`.wav"}},
      {"play \"x <y> z.wav\"", {"play", "x <y> z.wav"}},
      {"play 100%.wav %PATH%", {"play", "100%.wav", "%PATH%"}},
      {"play a;rm b.wav", {"play", "a;rm", "b.wav"}},
      {"nusound /v:10 tune.mid > nul", {"nusound", "/v:10", "tune.mid"}},
      {"  play   a.wav\tb.wav  ", {"play", "a.wav", "b.wav"}},
      {"play \"\"", {"play", ""}},
      {"play a\"b c\"d", {"play", "ab cd"}},
      // A redirection without blanks ends the word before it and its name,
      // and the line's words go on after the name.
      {"play>nul a.wav", {"play", "a.wav"}},
      {"play a.wav>nul b.wav", {"play", "a.wav", "b.wav"}},
  };
  for (const ArgvCase& c : cases) {
    VirtualPlatform fresh;
    fresh.runCommandLine(c.line);
    EXPECT_EQ(fresh.spawned, std::vector<Argv>{c.argv}) << c.line;
    // A '<' or '>' inside quotes that was taken for an operator would leave a file here.
    EXPECT_TRUE(fresh.files.empty()) << c.line;
  }
}

TEST_F(Interpreter, AnArgumentNamesTheFileOnDiskInAnyCase) {
  // With both exact.wav and EXACT.WAV on disk, an exact match must win over one that ignores case,
  // or one of the two could not be named. A word that matches no file, such as other.wav, is
  // passed on as typed.
  p.files = {{"SONG.WAV", ""}, {"Tune.Mid", ""}, {"exact.wav", ""}, {"EXACT.WAV", ""}};
  p.runCommandLine("play song.wav tune.mid EXACT.WAV exact.wav other.wav");
  const Argv expected = {"play", "SONG.WAV", "Tune.Mid", "EXACT.WAV", "exact.wav", "other.wav"};
  EXPECT_EQ(p.spawned, std::vector<Argv>{expected});
}

// Cuts the blanks that pad the row. On an empty row find_last_not_of returns npos, npos + 1 wraps
// to 0, and erase(0) leaves an empty string, which is what the cases that expect no message
// compare with.
std::string bottomRow(VirtualPlatform& p) {
  std::string text = p.screen().rowText(kRows);
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST_F(Interpreter, AMissingCommandIsSaidOnceOnTheBottomRowAndTheBatchGoesOn) {
  p.missingPrograms = {"play"};
  p.files["kelotemp.bat"] = dosLines(
      {"@echo off", "play a.wav > nul", "plany b.wav > nul", "play c.wav > nul"});
  // Somewhere other than the bottom row, so the last check can tell that writing the message there
  // put the cursor back.
  p.screen().placeCursor(5, 3);
  p.runCommandLine("kelotemp.bat");
  EXPECT_EQ(p.consoleOutput, (std::vector<std::string>{"soundmenu: play: command not found"}))
      << "said once, though two lines of the batch failed";
  EXPECT_EQ(p.spawned, (std::vector<Argv>{{"plany", "b.wav"}}));
  EXPECT_EQ(bottomRow(p), "soundmenu: play: command not found");
  EXPECT_EQ(p.screen().hardwareCursor(), (Position{5, 3})) << "the cursor goes back";
}

TEST_F(Interpreter, ANameThatStartsNoProgramIsACommandNotFound) {
  // A name ending in .bat is only looked for as a file, so without one nothing is spawned. A
  // quoted empty first word is a command with an empty name, not a blank line; song.wav does not
  // move up to take its place.
  const struct {
    const char* line;
    const char* said;
  } cases[] = {
      {"kelotemp.bat", "soundmenu: kelotemp.bat: command not found"},  // never on PATH
      {"\"\" song.wav", "soundmenu: : command not found"},
  };
  for (const auto& c : cases) {
    VirtualPlatform fresh;
    fresh.runCommandLine(c.line);
    EXPECT_TRUE(fresh.spawned.empty()) << c.line;
    EXPECT_EQ(bottomRow(fresh), c.said) << c.line;
  }
}

// A failing player's own words are kept while it runs; its last line is
// what the user is told, under its name.
TEST_F(Interpreter, AProgramThatFailsHasItsLastErrorLineOnTheBottomRow) {
  const struct {
    const char* what;
    std::string errors;
    int status;
    const char* said;  // "" for nothing
  } cases[] = {
      {"its last line, under its name", "ALSA lib: cannot open\nno default audio device configured\n",
       1, "play: no default audio device configured"},
      {"a line that names the program keeps its words",
       "play FAIL sox: Sorry, there is no default audio device configured\n", 2,
       "play FAIL sox: Sorry, there is no default audio device configured"},
      {"a progress meter's last state, blank lines passed over", "In:10%\rIn:20%\r\n\n  \n", 1,
       "play: In:20%"},
      {"no words: how it ended", "", 3, "soundmenu: play: exit status 3"},
      {"a good end says nothing, whatever it wrote", "warning: clipped\n", 0, ""},
  };
  for (const auto& c : cases) {
    VirtualPlatform fresh;
    fresh.programErrors["play"] = c.errors;
    fresh.programStatus["play"] = c.status;
    fresh.runCommandLine("play a.wav > nul");
    EXPECT_EQ(bottomRow(fresh), c.said) << c.what;
    // `*c.said` is the first character, which is 0 exactly when the expected text is empty.
    EXPECT_EQ(fresh.consoleOutput.size(), *c.said != 0 ? 1u : 0u) << c.what;
  }
}

TEST_F(Interpreter, ALineOverTheLimitFailsAndABatchLineOverItsOwnIsSkippedAndSaid) {
  VirtualInterpreterHost host(p);
  // "play " is 5 characters and 119 more make 124, the longest line accepted; the assertion ties
  // this sum to the constant. One more character throws before anything is spawned, so the count
  // below stays at 1.
  const std::string longest = "play " + std::string(119, 'x');
  ASSERT_EQ(longest.size(), kMaxCommandLine);
  interpretCommandLine(host, longest);
  EXPECT_THROW(interpretCommandLine(host, longest + "y"), OperationFailed);
  EXPECT_EQ(p.spawned.size(), 1u);

  // A play list line names a file, whose name may take 255 bytes.
  const std::string longName(255, 'n');
  // A batch line has its own, larger limit. The 255-byte name makes a line of 260, too long to be
  // typed but fine in a batch file; `longestLine` fills the 512 exactly, and the same line plus
  // "x" is the one left out.
  const std::string longestLine = "play " + std::string(kMaxBatchLine - 5, 'm');
  p.files["long.bat"] = dosLines({"@echo off", "play " + longName, longestLine,
                                  longestLine + "x", "play last.wav"});
  // Drops the play from the typed line, so the next comparison sees the batch file's programs
  // alone.
  p.spawned.clear();
  interpretCommandLine(host, "long.bat");
  EXPECT_EQ(p.spawned, (std::vector<Argv>{{"play", longName},
                                          {"play", std::string(kMaxBatchLine - 5, 'm')},
                                          {"play", "last.wav"}}));
  EXPECT_EQ(p.consoleOutput,
            (std::vector<std::string>{
                "soundmenu: long.bat line 4: longer than 512 characters, not run\r\n"}));
}

// Lines are read as the file goes; they end as a text file's lines do.
TEST_F(Interpreter, BatchLinesEndAtLineFeedsAndTheDataAtCtrlZ) {
  // In the fourth case the line is already past 512 characters when Ctrl-Z comes. The rest of a
  // line too long to run must still be searched for it, or "play b" would run. In the last case
  // only the CR right before the LF belongs to the line end; the one before it stays in the
  // argument.
  const struct {
    const char* what;
    std::string data;
    std::vector<Argv> runs;
  } cases[] = {
      {"CR LF and LF alone", "play a\r\nplay b\nplay c\r\n", {{"play", "a"}, {"play", "b"}, {"play", "c"}}},
      {"a last line without its end", "play a\r\nplay b", {{"play", "a"}, {"play", "b"}}},
      {"Ctrl-Z inside a line", "play a\r\nplay b\x1a\r\nplay c\r\n", {{"play", "a"}, {"play", "b"}}},
      {"Ctrl-Z beyond the bound of a line", "play a" + std::string(600, 'x') + "\x1aplay b\r\n", {}},
      {"a line of CRs", "play a\r\r\nplay b\r\n", {{"play", "a\r"}, {"play", "b"}}},
  };
  for (const auto& c : cases) {
    VirtualPlatform fresh;
    fresh.files["x.bat"] = c.data;
    VirtualInterpreterHost host(fresh);
    interpretCommandLine(host, "x.bat");
    EXPECT_EQ(fresh.spawned, c.runs) << c.what;
  }
}

TEST_F(Interpreter, AStopSkipsTheRestOfTheBatchForThisRunOnly) {
  p.files["kelotemp.bat"] = dosLines({"@echo off", "play a.wav", "play b.wav", "play c.wav"});
  // The size test limits the stop to the first run, where b.wav is the second program. In the
  // second run it is the fourth, so no stop is asked for and all three lines play: 2 + 3 = 5.
  p.onSpawn = [this](const Argv& argv) {
    if (argv[1] == "b.wav" && p.spawned.size() < 3) p.stopRequested = true;
  };
  p.runCommandLine("kelotemp.bat");
  EXPECT_EQ(p.spawned.size(), 2u);
  // The run that obeys the request also clears it; left set, it would cut the next run short.
  EXPECT_FALSE(p.stopRequested);

  p.runCommandLine("kelotemp.bat");
  EXPECT_EQ(p.spawned.size(), 5u) << "the next run plays the whole list";
}

struct FailureCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture; what they change must
  // come through the platform they are handed.
  void (*arrange)(VirtualPlatform&);
  const char* line;
  const char* message;
};

TEST_F(Interpreter, ARedirectionThatCannotBeOpenedSkipsItsCommandWithAMessage) {
  // The message repeats the name as typed, ALL.FLS, though the disk knows all.fls. A quoted empty
  // name counts as no name. For the full disk, the listing needs 10 bytes for "SONG.WAV" and its
  // line end alone, while 4 are free, so the file can be created but not filled.
  const FailureCase cases[] = {
      {"missing input", [](VirtualPlatform&) {}, "sort < missing.fls > all.fls",
       "soundmenu: missing.fls: file not found\r\n"},
      {"unreadable input",
       [](VirtualPlatform& v) { v.files["a.fls"] = "x\r\n"; v.failOpenRead.insert("a.fls"); },
       "sort <a.fls >all.fls", "soundmenu: a.fls: cannot read file\r\n"},
      {"read-only disk", [](VirtualPlatform& v) { v.readOnly = true; },
       "play a.wav > out.txt", "soundmenu: out.txt: cannot write file\r\n"},
      {"output cannot be created", [](VirtualPlatform& v) { v.failCreate.insert("all.fls"); },
       "dir /b > ALL.FLS", "soundmenu: ALL.FLS: cannot write file\r\n"},
      {"disk full", [](VirtualPlatform& v) { v.files["SONG.WAV"] = ""; v.diskFreeBytes = 4; },
       "dir /b > a.fls", "soundmenu: a.fls: cannot write file\r\n"},
      {"no name after >", [](VirtualPlatform&) {}, "play a.wav >",
       "soundmenu: missing file name after >\r\n"},
      {"no name after <", [](VirtualPlatform&) {}, "sort < \"\" > out.txt",
       "soundmenu: missing file name after <\r\n"},
  };
  for (const FailureCase& c : cases) {
    VirtualPlatform fresh;
    c.arrange(fresh);
    // Taken after `arrange`, so files a case puts there itself do not count as changes.
    const auto filesBefore = fresh.files;
    EXPECT_NO_THROW(fresh.runCommandLine(c.line)) << c.what;
    EXPECT_EQ(fresh.consoleOutput, std::vector<std::string>{c.message}) << c.what;
    EXPECT_TRUE(fresh.spawned.empty()) << c.what;
    // Elsewhere the failure comes before anything is written, and the files must be as they were.
    // That includes the missing input, where all.fls must not appear. A disk that fills up fails
    // in the middle of writing, when the output file may already exist.
    if (std::string_view(c.what) != "disk full") {
      EXPECT_EQ(fresh.files, filesBefore) << c.what;
    }
  }
}

// Someone else's link in place of an output file is never written through:
// the whole command line fails, naming the file and what it is, and what
// the link stands for keeps its bytes.
TEST_F(Interpreter, ARedirectionOntoALinkFailsTheCommandLine) {
  // Truncating, another case of the name, appending, and a command that prints nothing: opening
  // the output is enough to fail, whatever would be written. Unlike the failures above, which
  // become a console message, this one leaves runCommandLine as an exception.
  for (const char* line : {"dir /b > a.fls", "sort <in.fls >A.FLS", "play x.wav >> a.fls",
                           "@echo off > a.fls"}) {
    VirtualPlatform fresh;
    fresh.files = {{"a.fls", "someone's file\r\n"}, {"in.fls", "b\r\na\r\n"}};
    fresh.links.insert("a.fls");
    const auto filesBefore = fresh.files;
    try {
      fresh.runCommandLine(line);
      // Records the failure without leaving the test, so the remaining lines are still tried.
      ADD_FAILURE() << line << " ran";
    } catch (const OperationFailed& failure) {
      EXPECT_STREQ(failure.what(), "cannot create a.fls: it is a symbolic link") << line;
    }
    EXPECT_EQ(fresh.files, filesBefore) << line;
    EXPECT_TRUE(fresh.spawned.empty()) << line;
  }
}

TEST_F(Interpreter, ClsClearsInTheColourOfThePrompt) {
  p.clsAttribute = 0x1E;
  p.files["c.bat"] = dosLines({"@echo off", "cls"});
  for (const char* line : {"cls", "@CLS", "c.bat"}) {
    // Another colour and some text come first on each round, so a cls that did nothing, or kept
    // the current colour, would be caught.
    p.screen().setColour(7, 0);
    p.screen().writeConsole("left over");
    p.runCommandLine(line);
    // 25 blank rows with their trailing blanks left out, joined by 24 line feeds.
    EXPECT_EQ(p.screen().dump(), std::string(24, '\n')) << line;
    // The last cell of the last row, to show that the colour reaches the whole screen.
    EXPECT_EQ(p.screen().attributeAt(25, 80), 0x1E) << line;
  }
}

struct EchoCase {
  const char* line;
  std::vector<std::string> shown;
};

TEST_F(Interpreter, EchoAndRemarks) {
  // Echo prints the line's own text rather than its split words, so both blanks in "hello  world"
  // survive. After rem nothing is interpreted, the redirection included: made.txt must not be
  // created.
  const EchoCase cases[] = {
      {"echo hello  world", {"hello  world\r\n"}},
      {"ECHO.", {"\r\n"}},
      {"echo", {"ECHO is on\r\n"}},
      {"echo off", {}},
      {"rem play a.wav > made.txt", {}},
      {"REM", {}},
  };
  for (const EchoCase& c : cases) {
    VirtualPlatform fresh;
    fresh.runCommandLine(c.line);
    EXPECT_EQ(fresh.consoleOutput, c.shown) << c.line;
    EXPECT_TRUE(fresh.files.empty() && fresh.spawned.empty()) << c.line;
  }
}

TEST_F(Interpreter, AProgramsOutputGoesToTheScreenOrItsFile) {
  // One line ends in LF alone, the other in CR LF. On the screen the bare LF must also return to
  // column 1, or "two" would start under the end of "one".
  p.programOutput["play"] = "one\ntwo\r\n";
  p.runCommandLine("play a.wav");
  EXPECT_EQ(p.screen().rowText(1).substr(0, 4), "one ");
  EXPECT_EQ(p.screen().rowText(2).substr(0, 4), "two ");

  p.runCommandLine("play a.wav > out.txt");
  EXPECT_EQ(file("out.txt"), "one\ntwo\r\n") << "a file gets the bytes unchanged";
}

}  // namespace
}  // namespace soundmenu
