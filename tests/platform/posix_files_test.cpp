// The real files in a fresh directory, beyond what every backend's files
// share (host_files_cases.h): the exact name first among case twins, the
// mode, links, pipes, a full disk and permissions.
#include "platform/terminal/posix_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "platform/terminal/posix_io.h"
#include "tests/support/host_files_cases.h"
#include "tests/support/temp_directory.h"

namespace soundmenu {

namespace cases {
INSTANTIATE_TYPED_TEST_SUITE_P(PosixFiles, HostFilesTest, PosixFiles);
}  // namespace cases

namespace {

using testing::TempDirectory;

using cases::readAll;

class PosixFilesTest : public ::testing::Test {
 protected:
  TempDirectory dir;
  PosixFiles files{dir.path()};
};

TEST_F(PosixFilesTest, ANameIsFoundInAnyCaseAnExactMatchFirst) {
  dir.write("SONG.WAV", "upper");
  dir.write("Song.wav", "mixed");
  EXPECT_EQ(readAll(*files.openRead("Song.wav")), "mixed");
  EXPECT_EQ(readAll(*files.openRead("song.wav")), "upper") << "the first in byte order";
  EXPECT_EQ(files.resolve("sOnG.wAv"), "SONG.WAV");
  EXPECT_EQ(files.resolve("tune.mid"), std::nullopt);
}

// The user's umask decides, as for any file the user makes.
TEST_F(PosixFilesTest, AFileIsMadeWithTheModeTheUmaskLeaves) {
  const mode_t previous = ::umask(022);
  files.openWrite("kelotemp.bat")->writeLine("@echo off");
  struct stat st{};
  ASSERT_EQ(::stat((dir / "kelotemp.bat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ::umask(previous);
}

// A limit on the size of files this process writes while the object
// lives; a write past it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

struct FailureCase {
  const char* what;
  void (*arrange)(const TempDirectory&);
  void (*act)(PosixFiles&);
};

TEST_F(PosixFilesTest, FailuresOfPosixFilesAreOperationFailures) {
  // Beside the failures every backend's files share (host_files_cases.h).
  const FailureCase cases[] = {
      {"reading a named pipe, which would wait for ever",
       [](const TempDirectory& d) { ::mkfifo((d / "all.fls").c_str(), 0644); },
       [](PosixFiles& f) { f.openRead("all.fls"); }},
      {"a write past the file size limit, as on a full disk", [](const TempDirectory&) {},
       [](PosixFiles& f) {
         const std::unique_ptr<WriteStream> batch = f.openWrite("x.bat");
         const FileSizeLimit limit(4);
         batch->writeLine("@echo off");
       }},
  };
  for (const FailureCase& c : cases) {
    TempDirectory fresh;
    PosixFiles freshFiles(fresh.path());
    c.arrange(fresh);
    EXPECT_THROW(c.act(freshFiles), OperationFailed) << c.what;
  }
}

// A line that the disk takes only part of is taken back whole: the file
// keeps its whole lines, and a later line that fits starts where the cut
// one did.
TEST_F(PosixFilesTest, ALineCutShortByAFullDiskIsTakenBack) {
  const std::unique_ptr<WriteStream> batch = files.openWrite("kelotemp.bat");
  {
    const FileSizeLimit limit(16);  // "@echo off\r\n" and 5 bytes more
    batch->writeLine("@echo off");
    EXPECT_THROW(batch->writeLine("play a.wav"), OperationFailed);
    EXPECT_EQ(dir.read("kelotemp.bat"), "@echo off\r\n");
    batch->writeLine("x");
  }
  EXPECT_EQ(dir.read("kelotemp.bat"), "@echo off\r\nx\r\n");
}

struct PlantedCase {
  const char* what;
  void (*plant)(const TempDirectory& d, const std::string& outside);
  const char* why;
};

// Something other than a regular file where the program writes one of its
// own files: the create fails and says why, and whatever the name stands
// for keeps its bytes (a link's target is neither written nor made).
TEST_F(PosixFilesTest, OnlyARegularFileOfTheDirectoryIsEverWritten) {
  const PlantedCase cases[] = {
      {"a link to a file outside",
       [](const TempDirectory& d, const std::string& outside) {
         (void)::symlink(outside.c_str(), (d / "kelotemp.bat").c_str());
       },
       "it is a symbolic link"},
      {"a link to a missing path outside",
       [](const TempDirectory& d, const std::string& outside) {
         (void)::symlink((outside + ".new").c_str(), (d / "kelotemp.bat").c_str());
       },
       "it is a symbolic link"},
      {"a link in another case",
       [](const TempDirectory& d, const std::string& outside) {
         (void)::symlink(outside.c_str(), (d / "KELOTEMP.BAT").c_str());
       },
       "it is a symbolic link"},
      {"a named pipe",
       [](const TempDirectory& d, const std::string&) {
         ::mkfifo((d / "kelotemp.bat").c_str(), 0644);
       },
       "it is a named pipe"},
      {"a directory",
       [](const TempDirectory& d, const std::string&) {
         ::mkdir((d / "kelotemp.bat").c_str(), 0755);
       },
       "it is a directory"},
  };
  for (const PlantedCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory fresh, elsewhere;
    elsewhere.write("bashrc", "someone's own lines\n");
    c.plant(fresh, elsewhere / "bashrc");
    PosixFiles freshFiles(fresh.path());
    try {
      freshFiles.openWrite("kelotemp.bat")->writeLine("@echo off");
      ADD_FAILURE() << "written";
    } catch (const OperationFailed& failure) {
      EXPECT_EQ(std::string(failure.what()), std::string("cannot create kelotemp.bat: ") + c.why);
    }
    EXPECT_EQ(elsewhere.read("bashrc"), "someone's own lines\n");
    EXPECT_FALSE(elsewhere.has("bashrc.new"));
  }
}

// The name was a regular file when it was looked at and is a link by the
// open: the open itself follows no link. Made afresh, the link is also a
// name planted after the unlink, which the exclusive create refuses.
TEST_F(PosixFilesTest, ANameTurnedIntoALinkAfterTheLookIsNotWrittenThrough) {
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "appended to" : "made afresh");
    TempDirectory fresh, elsewhere;
    elsewhere.write("bashrc", "someone's own lines\n");
    const std::string path = fresh / "out.txt";
    ASSERT_EQ(::symlink((elsewhere / "bashrc").c_str(), path.c_str()), 0);
    const posix::WriteOpen file = posix::openLookedAt(path, append);
    EXPECT_FALSE(file.opened());
    if (append) {
      EXPECT_EQ(file.reason(), "it is a symbolic link");
    }
    EXPECT_EQ(elsewhere.read("bashrc"), "someone's own lines\n");
  }
}

TEST_F(PosixFilesTest, AFileIsStillReadThroughALink) {
  TempDirectory elsewhere;
  elsewhere.write("mine.cfg", "play -q\r\n");
  ASSERT_EQ(::symlink((elsewhere / "mine.cfg").c_str(), (dir / "tarnevol.cfg").c_str()), 0);
  EXPECT_EQ(readAll(*files.openRead("tarnevol.cfg")), "play -q\r\n");
}

bool throwsFailure(void (*act)(PosixFiles&), PosixFiles& files) {
  try {
    act(files);
  } catch (const OperationFailed&) {
    return true;
  }
  return false;
}

// Exit status 0 when reading an unreadable file, creating a file in a
// directory that may not be written and deleting from it all fail.
[[noreturn]] void touchForbiddenFiles(const std::string& directory) {
  PosixFiles files(directory);
  const bool allFail =
      throwsFailure([](PosixFiles& f) { f.openRead("secret.fls"); }, files) &&
      throwsFailure([](PosixFiles& f) { f.openWrite("new.bat"); }, files) &&
      throwsFailure([](PosixFiles& f) { f.remove("secret.fls"); }, files);
  std::_Exit(allFail ? 0 : 1);
}

TEST_F(PosixFilesTest, FilesTheUserMayNotTouchAreOperationFailures) {
  dir.write("secret.fls", "x");
  ::chmod((dir / "secret.fls").c_str(), 0);
  ::chmod(dir.path().c_str(), 0555);
  // Permissions do not bind root, so root tries as nobody.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(2);
        touchForbiddenFiles(dir.path());
      },
      ::testing::ExitedWithCode(0), "");
  ::chmod(dir.path().c_str(), 0755);
}

}  // namespace
}  // namespace soundmenu
