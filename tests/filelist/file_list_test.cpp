/*
 * Checks how the load step turns all.fls into menu entries and how the rebuild step makes that
 * file anew. The fixture keeps one virtual platform, context and step loop; load() stores the file
 * and runs the step, and helpers read the entries back from the state. For the name limit and for
 * failing reads, a paced stream takes the file's place and shows how far the load reads and that
 * it closes it. The rebuild tests answer the dir and sort command lines themselves and compare
 * which ones were run.
 */
#include "filelist/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/support/run_until_idle.h"

namespace soundmenu {
namespace {

using namespace std::string_literals;
using testing::runUntilIdle;

// The last line gets its CR LF too, and an empty list gives an empty text.
std::string dosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// The names the load took, entries 4 to the entry count.
std::vector<std::string> namesTaken(const State& s) {
  // Starting at 4 skips Exit, Play and Replay; stopping at entryCount leaves out the blank entries
  // behind the names.
  std::vector<std::string> names;
  for (int i = 4; i <= s.entryCount; ++i) names.emplace_back(s.entry(i));
  return names;
}

// Goes by the menu's size instead of entryCount, so the blank entries are included.
std::vector<std::string> allEntries(const State& s) {
  std::vector<std::string> entries;
  for (int i = 1; i <= s.menu.size(); ++i) entries.emplace_back(s.entry(i));
  return entries;
}

// Splits at LF and drops one CR before it, so it undoes dosLines().
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// "dir /b" and "sort" over the virtual platform's files, as the command
// interpreter would run them.
void emulateDirAndSort(VirtualPlatform& p) {
  // The handler is stored in the platform it refers to, so a platform must not be copied after
  // this call: the copy's handler would still change the first one's files. Other command lines
  // are ignored.
  p.onCommand = [&p](std::string_view line) {
    if (line == "dir /b > a.fls") {
      p.files["a.fls"] = "";  // the redirection creates it before dir runs
      std::string listing;
      for (const auto& name : p.directory()) listing += name + "\r\n";
      p.files["a.fls"] = listing;
    } else if (line == "sort <a.fls>all.fls") {
      // Counts on the dir line having been run before, since a.fls must exist to be dereferenced.
      std::vector<std::string> sorted = lines(*p.findFile("a.fls"));
      std::sort(sorted.begin(), sorted.end());
      p.files["all.fls"] = dosLines(sorted);
    }
  };
}

// The members are built in the order declared: ctx needs platform, and loop needs ctx.
class FileListTest : public ::testing::Test {
 protected:
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  StepLoop loop{ctx};

  // Replaces the file but keeps the state, so in a test that loads repeatedly, names from the case
  // before must be gone or the comparison fails.
  Step load(const std::string& fileList) {
    platform.files["all.fls"] = fileList;
    return loop.runStep(Step::Load);
  }
};

struct NameCase {
  std::string line;
  std::string entry;  // "" when the line is not taken
};

TEST_F(FileListTest, TakesThreeCharacterExtensionsOtherThanTheExcludedOnes) {
  // A line is taken when it has exactly one dot, three characters after it, no excluded extension,
  // and no quote or control character. Some literals are split because a hex escape takes every
  // hex digit that follows: "\xA9" "1" is two bytes, but \xA91 would be one escape too large for a
  // char.
  const NameCase cases[] = {
      {"SONG.WAV", "song.wav"},
      {"TUNE.MID", "tune.mid"},
      {"MENU.COM", "menu.com"},
      {"BEAT.Mp3", "beat.mp3"},
      {"MY SONG.WAV", "my song.wav"},
      {".WAV", ".wav"},                    // its displayed name is empty
      {"TRACK_01.VOC", "track_01.voc"},    // only A to Z are lower-cased
      {"\xC3\x89T\xC3\x89.WAV", "\xC3\x89t\xC3\x89.wav"},  // UTF-8 capitals stay
      {"\xC9T\xC9.WAV", "\xC9t\xC9.wav"},  // so do bytes of other code pages
      {"A.W\xC3\xA4V", "a.w\xC3\xa4v"},     // three characters, four bytes
      {"\xE6\x97\xA5.\xE9\x9F\xB3\xE6\xA5\xBD\xE6\x9B\xB2", "\xE6\x97\xA5.\xE9\x9F\xB3\xE6\xA5\xBD\xE6\x9B\xB2"},
      {"SONG.W\xC3\x84", ""},   // two characters in three bytes
      {"AB.\xC3\xA9" "1", ""},  // two characters in three bytes
      {"X.\xC3\xA9TXT", ""},    // four characters
      {"README.TXT", ""},
      {"Song.Txt", ""},  // lower-cased before the comparison
      {"SETUP.EXE", ""},
      {"GO.BAT", ""},
      {"NOTES.DOC", ""},
      {"FILE_ID.DIZ", ""},
      {"ALL.FLS", ""},
      {"A.FLS", ""},
      {"TARNEVOL.CFG", ""},
      {"A.B.WAV", ""},  // two dots
      {"BIN", ""},      // no dot: a sub-directory, say
      {"WAV", ""},
      {"SONG.WA", ""},
      {"SONG.WAVE", ""},
      {"SONG.", ""},
      {"", ""},
      {"SAY \"HI\".WAV", ""},   // cannot be quoted in a play list line
      {"TAB\tX.WAV", ""},       // control characters cannot be shown on a row
      {"ESC\x1B[2J.WAV", ""},
      {"DEL\x7F.WAV", ""},
      {"AB\nC.WAV", ""},        // two names of a LF-only listing
  };
  for (const NameCase& c : cases) {
    load(dosLines({c.line}));
    const std::vector<std::string> want =
        c.entry.empty() ? std::vector<std::string>{} : std::vector{c.entry};
    EXPECT_EQ(namesTaken(ctx.state), want) << "line \"" << c.line << "\"";
  }
}

struct FileCase {
  const char* what;
  std::string data;
  std::vector<std::string> names;
};

TEST_F(FileListTest, ReadsEveryLineOfTheFileInOrder) {
  // An empty line is still data, so "\r\n" loads with no names instead of failing. The LF-only
  // file comes as the single line "A.WAV\nB.WAV\n", which is refused. The s suffix keeps the text
  // behind the NUL; a plain literal would end at "A.W".
  const FileCase cases[] = {
      {"CR LF lines", "A.WAV\r\nREADME.TXT\r\nB.MID\r\n", {"a.wav", "b.mid"}},
      {"last line without a line end", "A.WAV\r\nB.WAV", {"a.wav", "b.wav"}},
      {"Ctrl-Z in the middle", "A.WAV\r\nB.WAV\r\n\x1A" "C.WAV\r\n",
       {"a.wav", "b.wav"}},
      {"LF-only lines read as one line", "A.WAV\nB.WAV\n", {}},
      {"one name without any line end", "A.WAV", {"a.wav"}},
      {"only an empty line", "\r\n", {}},
      {"NULs are dropped", "A.W\0AV\r\n"s, {"a.wav"}},
  };
  for (const FileCase& c : cases) {
    EXPECT_EQ(load(c.data), Step::Redraw) << c.what;
    EXPECT_EQ(namesTaken(ctx.state), c.names) << c.what;
  }
}

TEST_F(FileListTest, BuildsControlEntriesBlankEntriesAndTheInitialState) {
  State& s = ctx.state;
  // Each value differs from what the load must set, and old.wav must disappear, so a reset that is
  // left out shows.
  s.cursor = 40, s.lastSelected = 9, s.buttonEvent = ButtonEvent::Button2, s.typeAheadCount = 3;
  s.menu.add("old.wav", 100);

  EXPECT_EQ(load(dosLines({"README.TXT", "TUNE.MID"})), Step::Redraw);

  std::vector<std::string> want = {"Exit    .zok", "Play    .zok",
                                   "Replay  .zok", "tune.mid"};
  // Three control entries and one name make entryCount 4; the resize pads the expected list with
  // eight-space blanks. README.TXT takes up no entry.
  want.resize(4 + kBlankEntries, "        ");
  EXPECT_EQ(allEntries(s), want);
  EXPECT_EQ(s.entryCount, 4);
  EXPECT_EQ(s.cursor, kExitEntry);
  EXPECT_EQ(s.lastSelected, 1);
  EXPECT_EQ(s.buttonEvent, ButtonEvent::None);
  EXPECT_TRUE(s.armTrapsAtHandOver);
  EXPECT_EQ(s.typeAheadCount, 0);
}

std::string numberedName(int n) { return "S" + std::to_string(n) + ".WAV"; }

// Entry i holds name i - 3, so 4438 names end at entry 4441, and 23 blanks bring the menu to 4464.
// The 443 README.TXT lines among the first 4438 names would move the last name forward if they
// counted towards the limit.
TEST_F(FileListTest, StopsAtTheLimitOf4438Names) {
  std::vector<std::string> names;
  for (int n = 1; n <= 5000; ++n) {
    names.push_back(numberedName(n));
    if (n % 10 == 0) names.push_back("README.TXT");  // not counted
  }
  load(dosLines(names));

  const State& s = ctx.state;
  EXPECT_EQ(s.entryCount, 4441);
  ASSERT_EQ(s.menu.size(), 4464);
  EXPECT_EQ(s.entry(4), "s1.wav");
  EXPECT_EQ(s.entry(4441), "s4438.wav");
  for (int i = 4442; i <= 4464; ++i) EXPECT_EQ(s.entry(i), "        ") << i;
}

// Serves "all.fls" one line per read and fails any read past `readable`
// bytes; records when the load closes it.
class PacedStream : public ReadStream {
 public:
  // The flag is held by reference and must outlive the stream; here it belongs to the platform.
  PacedStream(std::string data, std::size_t readable, bool& closed)
      : data_(std::move(data)), readable_(readable), closed_(closed) {}
  // Destruction stands for closing the file, on the normal path as well as when an exception
  // unwinds the load.
  ~PacedStream() override { closed_ = true; }
  std::size_t read(char* buffer, std::size_t size) override {
    // Only the starting position is compared, so a read that begins below the limit delivers its
    // line even when the line runs past it.
    if (pos_ >= readable_) throw OperationFailed("read beyond the limit");
    const std::size_t end = data_.find('\n', pos_);
    // Takes the text up to and including the next LF. At the end of the data no LF is found and n
    // is 0, which tells the caller that the file has ended.
    const std::size_t n =
        std::min({size, (end == std::string::npos ? data_.size() : end + 1) - pos_});
    std::copy_n(data_.data() + pos_, n, buffer);
    pos_ += n;
    return n;
  }

 private:
  std::string data_;
  std::size_t readable_;
  bool& closed_;
  std::size_t pos_ = 0;
};

class PacedPlatform : public VirtualPlatform {
 public:
  std::string fileList;
  std::size_t readable = 0;
  bool closed = false;
  std::unique_ptr<ReadStream> openRead(std::string_view name) override {
    // Other files are served as usual. Resetting the flag on each open ties a later true to the
    // stream opened last.
    if (name != kFileListName) return VirtualPlatform::openRead(name);
    closed = false;
    return std::make_unique<PacedStream>(fileList, readable, closed);
  }
};

TEST(FileListLimit, CountsTheNamesPastThe4438thAndSaysHowManyWereLeftOut) {
  PacedPlatform platform;
  std::vector<std::string> names;
  for (int n = 1; n <= 4438; ++n) names.push_back(numberedName(n));
  platform.fileList = dosLines(names);
  platform.fileList += dosLines({"TAIL.WAV", "README.TXT", "MORE.WAV"});
  // At the end pos_ equals the data's size, which must still be below the limit, or the read that
  // reports the end would throw. The load has to read that far to count: TAIL.WAV and MORE.WAV
  // make the 2, README.TXT is no sound file.
  platform.readable = platform.fileList.size() + 1;  // and the end
  Context ctx{platform, State{}};

  EXPECT_EQ(StepLoop(ctx).runStep(Step::Load), Step::Redraw);
  EXPECT_EQ(ctx.state.entryCount, 4441);
  EXPECT_EQ(ctx.state.entry(4441), "s4438.wav");
  EXPECT_TRUE(platform.screen().rowText(25).starts_with(
      "soundmenu: 2 sound files left out: the menu takes 4,438"))
      << platform.screen().rowText(25);
  EXPECT_TRUE(platform.closed);
}

TEST(FileListLimit, AFailedReadClosesTheFileAndPropagates) {
  PacedPlatform platform;
  platform.fileList = dosLines({"A.WAV", "B.WAV"});
  // With a buffer that holds the line, the first read starts at 0 and gives the seven bytes of
  // A.WAV and its CR LF; the next starts at 7, which is not below 3.
  platform.readable = 3;  // the second read fails
  Context ctx{platform, State{}};

  EXPECT_THROW(StepLoop(ctx).runStep(Step::Load), OperationFailed);
  EXPECT_TRUE(platform.closed);
}

TEST_F(FileListTest, AMissingOrEmptyFileListIsAFailure) {
  EXPECT_THROW(loop.runStep(Step::Load), OperationFailed) << "missing";
  // A leading Ctrl-Z ends the data before any line, so A.WAV behind it does not count.
  for (const char* data : {"", "\x1A", "\x1A" "A.WAV\r\n"})
    EXPECT_THROW(load(data), OperationFailed) << "empty: " << data;
}

TEST_F(FileListTest, AnEmptyFileListIsRebuiltThroughTheRecoveryPoint) {
  emulateDirAndSort(platform);
  platform.files["TUNE.MID"] = "";
  platform.files["SONG.WAV"] = "";
  platform.files["all.fls"] = "";
  // With this recovery point armed, the failed load leads to a rebuild instead of an exception. It
  // is used up on the way, hence None below.
  ctx.state.armed = RecoveryPoint::FileList;

  EXPECT_FALSE(runUntilIdle(loop, Step::Load));

  EXPECT_EQ(ctx.state.armed, RecoveryPoint::None);
  EXPECT_EQ(platform.commandLines,
            (std::vector<std::string>{"dir /b > a.fls", "sort <a.fls>all.fls"}));
  // The listing also names a.fls, which the load refuses for its extension.
  EXPECT_EQ(namesTaken(ctx.state),
            (std::vector<std::string>{"song.wav", "tune.mid"}));
  // Index 9 is column 10, and row 5 shows entry 4, the first name.
  EXPECT_EQ(ctx.screen().rowText(5).substr(9, 4), "song");
}

TEST_F(FileListTest, RebuildListsTheDirectoryFreshAndDeletesTheListing) {
  emulateDirAndSort(platform);
  platform.files["TUNE.MID"] = "";
  platform.files["all.fls"] = dosLines({"OLD.WAV"});
  bool fileListGoneBeforeDir = false;
  // Has to be a copy: the wrapper assigned next calls it, and through a reference it would call
  // itself.
  const auto run = platform.onCommand;
  platform.onCommand = [&](std::string_view line) {
    // Looked up while dir is being run, because sort creates all.fls again and the end state would
    // show nothing.
    if (line.starts_with("dir")) fileListGoneBeforeDir = !platform.hasFile("all.fls");
    run(line);
  };

  EXPECT_EQ(loop.runStep(Step::Rebuild), Step::Load);

  EXPECT_EQ(platform.commandLines,
            (std::vector<std::string>{"dir /b > a.fls", "sort <a.fls>all.fls"}));
  EXPECT_TRUE(fileListGoneBeforeDir);
  EXPECT_FALSE(platform.hasFile("a.fls"));
  // OLD.WAV is gone, as the old list is not merged in. a.fls is listed because the redirection
  // created it before dir looked, and it sorts last since capitals come before small letters in
  // byte order.
  EXPECT_EQ(*platform.findFile("all.fls"), dosLines({"TUNE.MID", "a.fls"}));
}

// linesRun tells how far the step came: a command line that fails is recorded too, and none may
// follow it.
struct RebuildFailure {
  const char* what;
  void (*arrange)(VirtualPlatform&);
  std::vector<std::string> linesRun;
};

TEST(FileListRebuild, FailuresPropagateWhereTheyHappen) {
  // The first three cases expect no command line, so all.fls is dealt with before dir is run. With
  // interpreterFailsAfter at 1, dir succeeds and sort fails.
  const RebuildFailure cases[] = {
      {"all.fls cannot be created",
       [](VirtualPlatform& p) { p.failCreate.insert("all.fls"); }, {}},
      {"all.fls cannot be deleted",
       [](VirtualPlatform& p) { p.failRemove.insert("all.fls"); }, {}},
      {"read-only disk", [](VirtualPlatform& p) { p.readOnly = true; }, {}},
      {"no interpreter",
       [](VirtualPlatform& p) { p.interpreterFails = true; }, {"dir /b > a.fls"}},
      {"sort cannot run",
       [](VirtualPlatform& p) { p.interpreterFailsAfter = 1; },
       {"dir /b > a.fls", "sort <a.fls>all.fls"}},
      {"a.fls cannot be deleted",
       [](VirtualPlatform& p) { p.failRemove.insert("a.fls"); },
       {"dir /b > a.fls", "sort <a.fls>all.fls"}},
  };
  for (const RebuildFailure& c : cases) {
    // A new platform for each case, so that neither the arranged failure nor the recorded command
    // lines carry over.
    VirtualPlatform platform;
    emulateDirAndSort(platform);
    c.arrange(platform);
    Context ctx{platform, State{}};
    EXPECT_THROW(StepLoop(ctx).runStep(Step::Rebuild), OperationFailed) << c.what;
    EXPECT_EQ(platform.commandLines, c.linesRun) << c.what;
  }
}

}  // namespace
}  // namespace soundmenu
