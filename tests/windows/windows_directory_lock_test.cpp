// One copy per directory: a second lock on the same directory, however
// spelled, is refused while the first is held, and free once it is gone.
#include "platform/windows/windows_directory_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_directory.h"

namespace soundmenu {
namespace {

using testing::TempDirectory;

TEST(DirectoryLock, ASecondCopyInTheSameDirectoryIsRefused) {
  TempDirectory dir, other;
  std::optional<WindowsDirectoryLock> first(std::in_place, dir.path());
  ASSERT_TRUE(first->held());
  std::string upper = dir.path();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& spelling : {dir.path(), upper, dir.path() + "\\", dir.path() + "\\."}) {
    SCOPED_TRACE(spelling);
    const WindowsDirectoryLock second(spelling);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.refusal(), "another soundmenu is using this directory");
  }
  EXPECT_TRUE(WindowsDirectoryLock(other.path()).held());
  first.reset();
  EXPECT_TRUE(WindowsDirectoryLock(dir.path()).held());
}

TEST(DirectoryLock, TheNameIgnoresCaseAndTheKindOfSlash) {
  EXPECT_EQ(windows::lockName(L"C:\\Music\\Old"), windows::lockName(L"c:/music/old/"));
  EXPECT_NE(windows::lockName(L"C:\\Music\\Old"), windows::lockName(L"C:\\Music\\New"));
  EXPECT_EQ(windows::lockName(L"C:\\Music").find(L'\\'), std::wstring::npos);
}

}  // namespace
}  // namespace soundmenu
