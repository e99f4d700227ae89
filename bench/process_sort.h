// The two command lines of the file list rebuild, run through the real
// interpreter host over the files of a directory, each one timed alone.
#pragma once

#include <filesystem>

namespace soundmenu::bench {

struct RebuildCommandTimes {
  double dirMs = 0;   // "dir /b > a.fls"
  double sortMs = 0;  // "sort <a.fls>all.fls"
};

// Leaves "all.fls" sorted and removes "a.fls" again, as the rebuild does.
RebuildCommandTimes timeRebuildCommands(const std::filesystem::path& directory);

}  // namespace soundmenu::bench
