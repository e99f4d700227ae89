// What the end-to-end tests of both backends expect of the player set-up
// on a first run: its texts, row by row, and what the stand-in player
// logs for the two test sounds.
#pragma once

#include "tests/support/menu_keys.h"

namespace soundmenu::cases {

// Keys other than 1 to 3 at the choice: each writes the choice again and
// plays nothing.
inline constexpr TypedKey kNotAChoice[] = {typed('4'), typed('0'), typed('a'), {MenuKey::Enter},
                                           {MenuKey::F2}};

inline constexpr const char* kChoice[] = {
    " Please press the number of the sound player program to try",  // row 8
    "",                                                              // row 9
    " 1 = play",                                                     // row 10
    " 2 = plany",                                                    // row 11
    " 3 = nusound",                                                  // row 12
};
inline constexpr const char* kQuestion[] = {
    " Press y to use this sound player",                                       // row 15
    " or if you didn't hear anything then press n to try a different player",  // row 16
};
// tarnevol.txt's lines; the set-up shows them on rows 22 to 24 under
// "     Press any key" on row 25.
inline constexpr const char* kInformation[] = {"Welcome to the sound menu.",
                                               "Type to find a sound,", "Enter to choose it."};
inline constexpr const char* kPressAnyKey = "     Press any key";
inline constexpr const char* kBothTestSounds = "[aha.wav]\n[dorvix.wav]\n";
// The rows of the menu under Exit once the set-up is done.
inline constexpr const char* kMenuAfterTheSetUp[] = {"Play    ", "Replay  ", "aha     ",
                                                     "dorvix  ", "zebra   "};

}  // namespace soundmenu::cases
