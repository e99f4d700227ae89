// A disk that fills while the play list is written, made real with a small
// tmpfs in a mount namespace of the test's own. A line that no longer fits
// must not be left half written in "kelotemp.bat", where a later Play or
// Replay would run it: the file holds whole lines only. Skipped where no
// mount can be made; the virtual platform's FullDisk test covers the rest.
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::settlesOn;

constexpr std::size_t kPage = 4096;

// A tmpfs of `size` bytes at `target` while the object lives.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& target, std::size_t size) : target_(target) {
    std::filesystem::create_directory(target);
    error_ = ownMountNamespace();
    if (!error_.empty()) return;
    const std::string options = "size=" + std::to_string(size);
    if (mount("tmpfs", target.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      error_ = std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) umount2(target_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  const std::string& error() const { return error_; }

  // Fills the disk, then gives one page back.
  void fillAllButOnePage() const {
    const auto filler = target_ / "filler";
    {
      std::ofstream out(filler, std::ios::binary);
      const std::string block(kPage, 'f');
      while (out.write(block.data(), block.size())) out.flush();
    }
    const auto size = std::filesystem::file_size(filler);
    std::filesystem::resize_file(filler, size - size % kPage - kPage);
  }

 private:
  std::filesystem::path target_;
  bool mounted_ = false;
  std::string error_;
};

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  return static_cast<bool>(out << bytes);
}

TEST(FullDisk, ALineThatDoesNotFitIsNotLeftHalfWritten) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  addRecordingPlayer(box);
  const std::filesystem::path disk = rootOf(box) / "small";
  const SmallDisk small(disk, 16 * kPage);
  if (!small.error().empty()) GTEST_SKIP() << "no tmpfs: " << small.error();
  // Play list lines of 263 bytes: the 16th crosses the end of the first page.
  const std::string name = "l" + std::string(243, 'o') + "ng.wav";
  const std::string line = "play " + name + " > nul\r\n";
  ASSERT_EQ(line.size(), 263u);
  for (const auto& [file, bytes] : {std::pair<std::string, std::string>{name, ""},
                                    {"tarnevol.cfg", "play\r\n"},
                                    {"all.fls", name + "\r\n"}})
    ASSERT_TRUE(writeFile(disk / file, bytes));
  PtyOptions options = box.program();
  options.workingDirectory = disk;
  PtyTerminal t(options);
  ASSERT_TRUE(settlesOn(t, kExit));
  small.fillAllButOnePage();

  std::string keys = "l\r";  // the long name, then Play comes up
  for (int i = 1; i < 16; ++i) keys += "\\\r";  // back to it, and again
  typeAhead(t, keys);
  // The 16th choice fails: the recovery point's rebuild finds the disk
  // full too and ends the program, or, should it get through, the menu
  // starts again on Exit.
  const auto afterFailure = [&](const PtyTerminal& s) {
    return s.dump().find("soundmenu:") != std::string::npos ||
           (e2e::readFile(disk / "kelotemp.bat").size() >= 11 + 15 * line.size() &&
            e2e::showsEntry(s, kExit, e2e::Mark::Announced) && s.asleep());
  };
  ASSERT_TRUE(t.waitFor(afterFailure, std::chrono::seconds(60))) << t.dump();

  const std::string batch = e2e::readFile(disk / "kelotemp.bat");
  ASSERT_GE(batch.size(), 11u + 15 * line.size()) << "the first 15 lines fit";
  EXPECT_EQ((batch.size() - 11) % line.size(), 0u)
      << "a line was left cut short: the file ends in \"" << batch.substr(batch.rfind('\n') + 1)
      << "\"";
  if (t.dump().find("soundmenu:") == std::string::npos) return;  // the rebuild got through
  // The report names the line that did not fit, not only what the full
  // disk did to the rebuild after it.
  const std::string first = "soundmenu: cannot write kelotemp.bat: No space left on device";
  EXPECT_TRUE(t.waitFor([&](const PtyTerminal& s) {
    return s.dump().find(first) != std::string::npos;
  })) << t.dump();
}

}  // namespace
}  // namespace soundmenu::reliability
