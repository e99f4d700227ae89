// The interpreter on the real machine, in a fresh directory with small
// shell scripts on a temporary PATH standing in for the players. The
// scripts may use a shell; the interpreter itself never does.
#include "platform/terminal/posix_interpreter.h"
#include "platform/terminal/running_group.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_directory.h"

namespace soundmenu {
namespace {

using testing::TempDirectory;

// The terminal as the interpreter sees it: a descriptor the test makes
// readable, where the byte 'x' means the user asked to stop.
class TestWatch : public ProcessWatch {
 public:
  int fd = -1;
  int shown = 0;
  pid_t groupSeen = 0;
  pid_t groupOfProgram = 0;  // the process group the running program is in
  bool terminalFails = false;  // showing output throws, as a lost terminal may

  int inputFd() override { return fd; }
  bool inputReady() override {
    char c = 0;
    return ::read(fd, &c, 1) == 1 && c == 'x';
  }
  void outputShown() override {
    if (terminalFails) throw OperationFailed("terminal lost");
    ++shown;
    groupSeen = posix::runningGroup();
    groupOfProgram = ::getpgid(groupSeen);
  }
};

class PosixInterpreterTest : public ::testing::Test {
 protected:
  TempDirectory dir;  // the sound files' directory
  TempDirectory bin;  // the programs, and what they record
  PosixFiles files{dir.path()};
  Screen screen;
  TestWatch watch;
  PosixInterpreter interpreter{screen, files, watch};
  std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";

  void SetUp() override {
    ::setenv("PATH", (bin.path() + ":/usr/bin:/bin").c_str(), 1);
    // Prints each argument in brackets, one per line, to the log.
    program("rec", "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> " + bin / "log" + "; done");
  }

  void TearDown() override {
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child is left";
    EXPECT_EQ(errno, ECHILD);
  }

  void program(const std::string& name, const std::string& body) {
    bin.write(name, "#!/bin/sh\n" + body + "\n");
    ::chmod((bin / name).c_str(), 0755);
  }

  std::string log() const { return bin.read("log"); }
  std::string row(int r) const {
    std::string text = screen.rowText(r);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
};

TEST_F(PosixInterpreterTest, DirAndSortBuildTheFileList) {
  for (const char* name : {"b.wav", "A.WAV", "a2.wav"}) dir.write(name, "");
  ::mkdir((dir / "Sub").c_str(), 0755);

  interpreter.run("dir /b > a.fls");
  interpreter.run("sort <a.fls>all.fls");

  EXPECT_EQ(dir.read("all.fls"), "a.fls\r\nA.WAV\r\na2.wav\r\nb.wav\r\nSub\r\n");
  EXPECT_EQ(row(1), "") << "nothing on the screen";
}

TEST_F(PosixInterpreterTest, ABatchFileRunsItsPlayerLinesInOrder) {
  dir.write("KELOTEMP.BAT", "@echo off\r\nrec a.wav > nul\r\nrec \"my song.wav\" > nul\r\n");
  for (const char* line : {"kelotemp.bat", "Kelotemp.Bat"}) {
    ::unlink((bin / "log").c_str());
    interpreter.run(line);
    EXPECT_EQ(log(), "[a.wav]\n[my song.wav]\n") << line;
  }
  EXPECT_EQ(row(1), "");
}

TEST_F(PosixInterpreterTest, ShellCharactersInANameNeverStartACommand) {
  const std::string name = "a b;c&d|e$(touch pwned)`touch pwned`<f>g%PATH%'h'\\.wav";
  dir.write(name, "");
  dir.write("kelotemp.bat", "@echo off\r\nrec \"" + name + "\" > nul\r\n"
                            "rec x;touch pwned & touch pwned|touch $(pwned)\r\n");
  interpreter.run("kelotemp.bat");
  EXPECT_EQ(log(), "[" + name + "]\n[x;touch]\n[pwned]\n[&]\n[touch]\n[pwned|touch]\n[$(pwned)]\n");
  EXPECT_FALSE(dir.has("pwned"));
  EXPECT_FALSE(bin.has("pwned"));
}

TEST_F(PosixInterpreterTest, ALowerCaseNamePlaysTheFileOnDisk) {
  dir.write("SONG.WAV", "");
  interpreter.run("rec song.wav /v:10");
  interpreter.run("REC Song.Wav");
  EXPECT_EQ(log(), "[SONG.WAV]\n[/v:10]\n[SONG.WAV]\n")
      << "a program name in capitals is tried lower-cased";
}

TEST_F(PosixInterpreterTest, AProgramThatCannotRunLeavesAMessage) {
  // Without a "#!" line a program is no program: no shell is tried.
  bin.write("noshebang", "touch ran\n");
  ::chmod((bin / "noshebang").c_str(), 0755);

  interpreter.run("nosuchplayer song.wav > nul");
  EXPECT_EQ(row(kRows), "soundmenu: nosuchplayer: command not found");
  interpreter.run("noshebang");
  EXPECT_EQ(row(kRows), "soundmenu: noshebang: cannot start program");
  EXPECT_EQ(row(1), "") << "said on the bottom row only";
  EXPECT_FALSE(dir.has("ran"));
}

TEST_F(PosixInterpreterTest, ALineOverTheLimitIsAFailure) {
  const std::string line = "rec " + std::string(120, 'x');
  interpreter.run(line);
  EXPECT_THROW(interpreter.run(line + "y"), OperationFailed);
  EXPECT_EQ(log(), "[" + std::string(120, 'x') + "]\n");
}

TEST_F(PosixInterpreterTest, OutputAppearsUnlessRedirectedAndErrorsAreKept) {
  program("talk", "printf 'one\\ntwo\\n'; printf 'oops\\n' >&2");
  interpreter.run("talk");
  EXPECT_EQ(row(1), "one");
  EXPECT_EQ(row(2), "two");
  EXPECT_EQ(row(3), "") << "what it writes to standard error is not shown";
  EXPECT_EQ(row(kRows), "") << "a good end says nothing";
  EXPECT_GE(watch.shown, 1);
  EXPECT_NE(watch.groupSeen, 0) << "the running group is known meanwhile";
  EXPECT_EQ(watch.groupOfProgram, watch.groupSeen) << "the program leads a group of its own";
  EXPECT_EQ(posix::runningGroup(), 0);

  screen.clear();
  interpreter.run("talk > NUL");
  interpreter.run("talk >out.txt");
  EXPECT_EQ(screen.dump(), std::string(kRows - 1, '\n'));
  EXPECT_EQ(dir.read("out.txt"), "one\ntwo\n");
}

// A player on a machine without sound: a flood of complaints, then a status.
TEST_F(PosixInterpreterTest, AFailingProgramLeavesOnlyItsLastErrorLineOnTheBottomRow) {
  program("moan", "i=1; while [ $i -le 40 ]; do echo \"moan: complaint $i\" >&2; i=$((i+1)); done; "
                  "printf 'In:0.00%%\\r' >&2; echo 'no default audio device configured' >&2; exit 1");
  program("quit", "kill -9 $$");
  screen.placeCursor(4, 1);
  interpreter.run("moan a.wav > nul");
  EXPECT_EQ(row(kRows), "moan: no default audio device configured");
  EXPECT_EQ(screen.dump(), std::string(kRows - 1, '\n') + "moan: no default audio device configured");
  EXPECT_EQ(screen.hardwareCursor(), (Position{4, 1}));
  interpreter.run("quit");
  EXPECT_EQ(row(kRows), "soundmenu: quit: ended by signal 9");
}

TEST_F(PosixInterpreterTest, AFailureWhileAProgramRunsEndsTheProgram) {
  program("chatty", "echo hello; exec sleep 30");
  watch.terminalFails = true;
  EXPECT_THROW(interpreter.run("chatty"), OperationFailed);
  EXPECT_EQ(posix::runningGroup(), 0);
  // The fixture's end finds no child left.
}

TEST_F(PosixInterpreterTest, StandardInputIsTheNullDeviceOrTheInputFile) {
  program("input", "readlink /proc/$$/fd/0 >> " + bin / "log" + "; cat");
  dir.write("words.txt", "hello\n");
  interpreter.run("input");
  interpreter.run("input < words.txt");
  EXPECT_EQ(log(), "/dev/null\n" + dir / "words.txt" + "\n");
  EXPECT_EQ(row(1), "hello");
}

TEST_F(PosixInterpreterTest, NoDescriptorOfOursReachesAProgram) {
  dir.write("held.txt", "");
  const auto held = files.openRead("held.txt");
  const int careless = ::open((dir / "held.txt").c_str(), O_RDONLY);  // no O_CLOEXEC
  program("fds", "ls -l /proc/$$/fd > " + bin / "fd-list");
  interpreter.run("fds");
  ::close(careless);
  const std::string fds = bin.read("fd-list");
  EXPECT_EQ(fds.find("held.txt"), std::string::npos) << fds;
  std::size_t pipes = 0;
  for (std::size_t at = 0; (at = fds.find("pipe:", at)) != std::string::npos; ++at) ++pipes;
  EXPECT_EQ(pipes, 2u) << "only standard output and error: " << fds;
}

class StopTest : public PosixInterpreterTest {
 protected:
  // The program tells it has started by writing to a named pipe that the
  // watch watches as its terminal.
  void SetUp() override {
    PosixInterpreterTest::SetUp();
    ASSERT_EQ(::mkfifo((bin / "tty").c_str(), 0600), 0);
    watch.fd = ::open((bin / "tty").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    keepOpen_ = ::open((bin / "tty").c_str(), O_WRONLY | O_CLOEXEC);
  }
  void TearDown() override {
    ::close(watch.fd);
    ::close(keepOpen_);
    PosixInterpreterTest::TearDown();
  }
  // A program that records its id, says it has started and then sleeps.
  void sleeper(const std::string& name, const std::string& before = "") {
    program(name, before + "echo $$ > " + bin / "pid" + "; printf x > " + bin / "tty" +
                      "; exec sleep 30");
  }
  pid_t sleeperId() const { return std::stoi(bin.read("pid")); }

 private:
  int keepOpen_ = -1;
};

TEST_F(StopTest, AStopEndsTheSleepingProgramAndSkipsTheRestOfTheBatch) {
  sleeper("slow");
  dir.write("kelotemp.bat", "@echo off\r\nrec before\r\nslow\r\nrec after\r\n");
  interpreter.run("kelotemp.bat");
  EXPECT_EQ(log(), "[before]\n");
  EXPECT_EQ(::kill(sleeperId(), 0), -1) << "the program is gone";
  EXPECT_EQ(posix::runningGroup(), 0);

  // The stop lasts for that run only.
  ::unlink((bin / "log").c_str());
  interpreter.run("rec again");
  EXPECT_EQ(log(), "[again]\n");
}

TEST_F(StopTest, AProgramThatIgnoresTheRequestIsKilled) {
  sleeper("stubborn", "trap '' TERM; ");
  interpreter.run("stubborn");
  EXPECT_EQ(::kill(sleeperId(), 0), -1);
}

}  // namespace
}  // namespace soundmenu
