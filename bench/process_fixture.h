// A directory of sound files for the whole-process benchmark: qualifying
// names (empty files), a few names the menu leaves out, and "tarnevol.cfg"
// naming a player so that no set-up runs. Names come in two styles: 8.3
// names made from syllables in both cases, or names like a grown
// collection's ("Kasper Lund - Night Train 039.wav": mixed case, blanks,
// dashes, 5 to 40 characters before the extension, many sharing an
// artist). They are distinct when case is ignored, so the menu order is
// known without running a sort: entry 1 to 3 are the control entries, entry
// 4 on the names in case-blind order. The directory is removed with
// everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace soundmenu::bench {

inline constexpr int kFullMenuNames = 4438;

enum class NameStyle { Short, Collection };

class SoundDirectory {
 public:
  explicit SoundDirectory(NameStyle style = NameStyle::Short, int names = kFullMenuNames);
  ~SoundDirectory();
  SoundDirectory(const SoundDirectory&) = delete;
  SoundDirectory& operator=(const SoundDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool hasFileList() const;
  void removeFileList() const;

  // The text the menu shows for entry `n` (from 1): a control entry's word,
  // a name lower-cased without its extension, or blanks past the last name.
  std::string shownEntry(int n) const;
  int entryCount() const { return 3 + static_cast<int>(sortedNames_.size()); }
  // The entry that type-ahead of `letter` from the top reaches: the first
  // name beginning with it.
  int firstEntryBeginningWith(char letter) const;

 private:
  std::filesystem::path path_;
  std::vector<std::string> sortedNames_;  // lower-cased, in the order of sort
};

}  // namespace soundmenu::bench
