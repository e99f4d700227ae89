// What the end-to-end tests of both backends expect of the file list kept
// between runs: made on the first run, kept while the program starts
// without an argument (blanks alone are none), made anew with one.
#pragma once

#include <string_view>

namespace soundmenu::cases {

struct FileListRun {
  const char* what;
  const char* argument;            // nullptr: started without one
  std::string_view namesShown[3];  // rows 5 to 7 from column 10
};

inline constexpr std::string_view kFilesAtFirst[] = {"bell.wav"};
inline constexpr FileListRun kFirstRun = {
    "the first run makes all.fls", nullptr, {"bell    ", "        ", "        "}};

// Then bell.wav goes and these come; one in capitals shows in small letters.
inline constexpr std::string_view kFilesAdded[] = {"cello.wav", "DRUM.WAV"};
inline constexpr FileListRun kRunsAfterTheChange[] = {
    {"all.fls is kept", nullptr, {"bell    ", "        ", "        "}},
    {"blanks alone ask for nothing", "  ", {"bell    ", "        ", "        "}},
    {"/n makes it anew", "/n", {"cello   ", "drum    ", "        "}},
};

}  // namespace soundmenu::cases
