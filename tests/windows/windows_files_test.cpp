// The real files on Windows in a fresh directory, beyond what every
// backend's files share (host_files_cases.h): UTF-8 names, the names of
// drives, streams and patterns refused, appending.
#include "platform/windows/windows_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/host_files_cases.h"
#include "tests/support/temp_directory.h"

namespace soundmenu {

namespace cases {
// Every case of the shared suite runs here with WindowsFiles as its type, so a change to those
// cases reaches this backend too.
INSTANTIATE_TYPED_TEST_SUITE_P(WindowsFiles, HostFilesTest, WindowsFiles);
}  // namespace cases

namespace {

using testing::TempDirectory;

class WindowsFilesTest : public ::testing::Test {
 protected:
  // Declared before `files`, whose constructor takes this directory's path: members are built in
  // the order of declaration.
  TempDirectory dir;
  WindowsFiles files{dir.path()};
};

TEST_F(WindowsFilesTest, UnicodeNamesAreFoundAndListed) {
  files.openWrite("müsic ♫.wav")->writeLine("");
  // Only the length is compared, so either spelling of the name passes: Ü and ü take two bytes
  // each. A name that is not found gives "" and fails.
  EXPECT_EQ(files.resolve("MÜSIC ♫.WAV").value_or("").size(), std::string("müsic ♫.wav").size());
  EXPECT_EQ(files.listDirectory(), std::vector<std::string>{"müsic ♫.wav"});
  EXPECT_EQ(files.readFile("müsic ♫.wav"), "\r\n");
}

TEST_F(WindowsFilesTest, ADirectoryInThePlaceOfAFileIsLeftAsItIs) {
  std::filesystem::create_directory(dir / "all.fls");
  EXPECT_FALSE(files.readFile("all.fls").has_value());
  // A directory in the way is a failed operation and throws, whereas a name that is refused makes
  // writeFile return false, as the next test checks.
  EXPECT_THROW(files.writeFile("all.fls", "x", false), OperationFailed);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "all.fls"));
}

TEST_F(WindowsFilesTest, NamesThatLeaveTheDirectoryAreRefused) {
  // Beside those every backend refuses (host_files_cases.h).
  for (const char* name : {"..\\x.bat", "c:x.bat", "sub\\x", "x*.bat", "a?.wav", "x.bat:stream",
                           "nul\x01"}) {
    SCOPED_TRACE(name);
    // For the same bad name openWrite throws, having no stream to give, while resolve answers with
    // nothing and writeFile with false.
    EXPECT_THROW(files.openWrite(name), OperationFailed);
    EXPECT_FALSE(files.resolve(name).has_value());
    EXPECT_FALSE(files.writeFile(name, "x", false));
  }
  for (const std::string& name : cases::kNamesOutsideTheDirectory)
    EXPECT_FALSE(files.writeFile(name, "x", false)) << ::testing::PrintToString(name);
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
