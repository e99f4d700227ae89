// What every backend's files must do alike, as one typed test suite: the
// POSIX and the Windows files tests instantiate it with their own class
// (constructed from a directory; openRead, openWrite, remove, resolve).
// What only one system has (links, permissions, streams, drives) stays
// in that backend's own test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "tests/support/temp_directory.h"

namespace soundmenu::cases {

inline std::string readAll(ReadStream& stream) {
  std::string data;
  char buffer[3];  // small, so that reads take several calls
  for (std::size_t n; (n = stream.read(buffer, sizeof buffer)) > 0;) data.append(buffer, n);
  return data;
}

// Names no backend takes for a file of its directory.
inline const std::string kNamesOutsideTheDirectory[] = {
    "", ".", "..", "../escape.txt", "./inner.txt", "/etc/passwd", std::string("a\0b", 3)};

template <class Files>
class HostFilesTest : public ::testing::Test {
 protected:
  std::size_t entries() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
  }

  soundmenu::testing::TempDirectory dir;
  Files files{dir.path()};
};

TYPED_TEST_SUITE_P(HostFilesTest);

TYPED_TEST_P(HostFilesTest, EachLineReachesTheFileWithItsCrLfAtOnce) {
  auto batch = this->files.openWrite("kelotemp.bat");
  batch->writeLine("@echo off");
  EXPECT_EQ(this->dir.read("kelotemp.bat"), "@echo off\r\n") << "before the file is closed";
  batch->writeLine("play song.wav > nul");
  EXPECT_EQ(this->dir.read("kelotemp.bat"), "@echo off\r\nplay song.wav > nul\r\n");
}

// A file of the directory is the file of that name in any case: read,
// written afresh (no second file beside it) and removed as such.
TYPED_TEST_P(HostFilesTest, AFileIsTheSameWhateverTheCaseOfItsName) {
  this->dir.write("KELOTEMP.BAT", "old lines\r\n");
  EXPECT_EQ(readAll(*this->files.openRead("kelotemp.bat")), "old lines\r\n");
  EXPECT_TRUE(this->files.resolve("Kelotemp.Bat").has_value());
  this->files.openWrite("kelotemp.bat")->writeLine("new");
  EXPECT_EQ(this->dir.read("KELOTEMP.BAT"), "new\r\n");
  EXPECT_EQ(this->entries(), 1u);
  this->files.remove("kelotemp.BAT");
  EXPECT_EQ(this->entries(), 0u);
  EXPECT_EQ(this->files.resolve("kelotemp.bat"), std::nullopt);
}

TYPED_TEST_P(HostFilesTest, EveryFailureIsAnOperationFailure) {
  const struct {
    const char* what;
    const char* directory;  // made first, when not null
    void (*act)(TypeParam&);
  } cases[] = {
      {"reading a missing file", nullptr, [](TypeParam& f) { f.openRead("all.fls"); }},
      {"reading a directory", "all.fls", [](TypeParam& f) { f.openRead("all.fls"); }},
      {"writing onto a directory", "x.bat", [](TypeParam& f) { f.openWrite("x.bat"); }},
      {"deleting a missing file", nullptr, [](TypeParam& f) { f.remove("a.fls"); }},
      {"deleting a directory", "a.fls", [](TypeParam& f) { f.remove("a.fls"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    soundmenu::testing::TempDirectory fresh;
    if (c.directory != nullptr) std::filesystem::create_directory(fresh / c.directory);
    TypeParam freshFiles(fresh.path());
    EXPECT_THROW(c.act(freshFiles), OperationFailed);
    if (c.directory != nullptr) {
      EXPECT_TRUE(std::filesystem::is_directory(fresh / c.directory)) << "left as it is";
    }
  }
}

TYPED_TEST_P(HostFilesTest, ANameThatWouldLeaveTheDirectoryIsRefused) {
  std::filesystem::create_directory(this->dir / "sub");
  this->dir.write("sub/inner.txt", "x");
  TypeParam inner(this->dir / "sub");
  for (const std::string& name : kNamesOutsideTheDirectory) {
    SCOPED_TRACE(::testing::PrintToString(name));
    EXPECT_THROW(inner.openRead(name), OperationFailed);
    EXPECT_THROW(inner.openWrite(name), OperationFailed);
    EXPECT_THROW(inner.remove(name), OperationFailed);
    EXPECT_EQ(inner.resolve(name), std::nullopt);
  }
  EXPECT_FALSE(this->dir.has("escape.txt"));
  EXPECT_EQ(this->dir.read("sub/inner.txt"), "x");
}

REGISTER_TYPED_TEST_SUITE_P(HostFilesTest, EachLineReachesTheFileWithItsCrLfAtOnce,
                            AFileIsTheSameWhateverTheCaseOfItsName,
                            EveryFailureIsAnOperationFailure,
                            ANameThatWouldLeaveTheDirectoryIsRefused);

}  // namespace soundmenu::cases
