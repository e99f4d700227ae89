// The real files on Windows in a fresh directory: lines as CR LF, names in
// any case, UTF-8 names, and every refusal as OperationFailed.
#include "platform/windows/windows_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_directory.h"

namespace soundmenu {
namespace {

using testing::TempDirectory;

std::string readAll(ReadStream& stream) {
  std::string data;
  char buffer[3];  // small, so that reads take several calls
  for (std::size_t n; (n = stream.read(buffer, sizeof buffer)) > 0;) data.append(buffer, n);
  return data;
}

class WindowsFilesTest : public ::testing::Test {
 protected:
  TempDirectory dir;
  WindowsFiles files{dir.path()};
};

TEST_F(WindowsFilesTest, LinesEndInCrLfAndReadBackWhateverTheCase) {
  {
    auto out = files.openWrite("kelotemp.bat");
    out->writeLine("@echo off");
    out->writeLine("play a.wav > nul");
    // Each line is in the file before the next is written.
    EXPECT_EQ(dir.read("kelotemp.bat"), "@echo off\r\nplay a.wav > nul\r\n");
  }
  EXPECT_EQ(readAll(*files.openRead("KELOTEMP.BAT")), "@echo off\r\nplay a.wav > nul\r\n");
  // Writing again truncates.
  files.openWrite("Kelotemp.bat")->writeLine("x");
  EXPECT_EQ(dir.read("kelotemp.bat"), "x\r\n");
}

TEST_F(WindowsFilesTest, UnicodeNamesAreFoundAndListed) {
  files.openWrite("müsic ♫.wav")->writeLine("");
  EXPECT_EQ(files.resolve("MÜSIC ♫.WAV").value_or("").size(), std::string("müsic ♫.wav").size());
  EXPECT_EQ(files.listDirectory(), std::vector<std::string>{"müsic ♫.wav"});
  EXPECT_EQ(files.readFile("müsic ♫.wav"), "\r\n");
}

TEST_F(WindowsFilesTest, FailuresAreOperationFailed) {
  EXPECT_THROW(files.openRead("missing.cfg"), OperationFailed);
  EXPECT_THROW(files.remove("missing.cfg"), OperationFailed);
  std::filesystem::create_directory(dir / "all.fls");
  EXPECT_THROW(files.openWrite("all.fls"), OperationFailed);
  EXPECT_THROW(files.openRead("all.fls"), OperationFailed);
  EXPECT_FALSE(files.readFile("all.fls").has_value());
  EXPECT_THROW(files.writeFile("all.fls", "x", false), OperationFailed);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "all.fls"));
}

TEST_F(WindowsFilesTest, NamesThatLeaveTheDirectoryAreRefused) {
  for (const char* name : {"..\\x.bat", "../x.bat", "c:x.bat", "sub\\x", "x*.bat", "a?.wav",
                           "", ".", "..", "x.bat:stream", "nul\x01"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(files.openWrite(name), OperationFailed);
    EXPECT_FALSE(files.resolve(name).has_value());
    EXPECT_FALSE(files.writeFile(name, "x", false));
  }
}

TEST_F(WindowsFilesTest, AppendingAddsToTheEnd) {
  EXPECT_TRUE(files.writeFile("a.fls", "one\r\n", false));
  EXPECT_TRUE(files.writeFile("a.fls", "two\r\n", true));
  EXPECT_EQ(dir.read("a.fls"), "one\r\ntwo\r\n");
  files.remove("A.FLS");
  EXPECT_FALSE(dir.has("a.fls"));
}

}  // namespace
}  // namespace soundmenu
