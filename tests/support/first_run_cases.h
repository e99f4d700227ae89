// What the end-to-end tests of both backends expect of the player set-up
// on a first run: its directory, its texts row by row, the answers one
// after the other with what each shows, and what the stand-in player logs
// for the two test sounds.
#pragma once

#include <string>
#include <string_view>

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
// The directory of a first run: the two test sounds and one more; the
// information text and the player "play" beside them (makeFirstRunDirectory).
inline constexpr std::string_view kFirstRunFiles[] = {"aha.wav", "dorvix.wav", "zebra.wav"};

// tarnevol.txt's lines; the set-up shows them on rows 22 to 24 under
// "     Press any key" on row 25.
inline constexpr const char* kInformation[] = {"Welcome to the sound menu.",
                                               "Type to find a sound,", "Enter to choose it."};
inline constexpr const char* kPressAnyKey = "     Press any key";
inline constexpr const char* kBothTestSounds = "[aha.wav]\n[dorvix.wav]\n";

// tarnevol.txt as a DOS editor saves those lines.
inline std::string informationFile() {
  std::string file;
  for (const char* line : kInformation) file += std::string(line) + "\r\n";
  return file;
}

// A first run's directory in `box`, any harness's sandbox (addFiles,
// write, addPlayer): the files, the information text and the player
// "play", but no choice of player yet.
template <class Sandbox>
void makeFirstRunDirectory(const Sandbox& box) {
  for (const std::string_view name : kFirstRunFiles) box.addFiles({name});
  box.write("tarnevol.txt", informationFile());
  box.addPlayer("play");
}

// The player's log after the set-up has played both test sounds `times` times.
inline std::string bothTestSoundsPlayed(int times) {
  std::string log;
  for (int i = 0; i < times; ++i) log += kBothTestSounds;
  return log;
}

// What the set-up shows once an answer is taken.
enum class SetUpShows {
  Choice,       // the choice on rows 8 to 12, alone on the screen
  Question,     // the question on rows 15 and 16
  ChoiceAgain,  // the choice on rows 8 to 12, the question wiped
  Information,  // the information text and its prompt, alone
  Menu,         // the menu, on Exit
};

struct SetUpAnswer {
  const char* what;
  TypedKey key;
  SetUpShows shows;
  int testSoundsPlayed;  // times both have played by then
};

// Whether picture `p` shows `what` of the set-up (the menu is each
// harness's own to judge): any picture whose rowText(row) gives a row's 80
// columns as UTF-8.
template <class Picture>
bool showsSetUp(const Picture& p, SetUpShows what) {
  const auto shows = [&p](int row, std::string_view text) {
    std::string whole(text);
    whole.resize(80, ' ');
    return p.rowText(row) == whole;
  };
  const auto blank = [&](int from, int to) {
    for (int row = from; row <= to; ++row)
      if (!shows(row, "")) return false;
    return true;
  };
  const auto choice = [&] {
    for (int row = 8; row <= 12; ++row)
      if (!shows(row, kChoice[row - 8])) return false;
    return true;
  };
  switch (what) {
    case SetUpShows::Choice: return blank(1, 7) && choice() && blank(13, 25);
    case SetUpShows::Question: return shows(15, kQuestion[0]) && shows(16, kQuestion[1]);
    // What the test sounds' player said may stay between them.
    case SetUpShows::ChoiceAgain: return choice() && blank(15, 16);
    case SetUpShows::Information:
      return blank(1, 21) && shows(22, kInformation[0]) && shows(23, kInformation[1]) &&
             shows(24, kInformation[2]) && shows(25, kPressAnyKey);
    case SetUpShows::Menu: break;
  }
  return false;
}

// After the keys of kNotAChoice, one after the other.
inline constexpr SetUpAnswer kSetUpAnswers[] = {
    {"1 tries play on both test sounds, then asks", typed('1'), SetUpShows::Question, 1},
    {"n goes back to the choice, which wipes the question first", typed('n'),
     SetUpShows::ChoiceAgain, 1},
    {"1 asks again", typed('1'), SetUpShows::Question, 2},
    {"F1 plays both sounds again and asks again", {MenuKey::F1}, SetUpShows::Question, 3},
    {"y keeps the player and shows the information text", typed('y'), SetUpShows::Information,
     3},
    {"any key: the file list is built and the menu shown", typed('x'), SetUpShows::Menu, 3},
};
// The rows of the menu under Exit once the set-up is done.
inline constexpr const char* kMenuAfterTheSetUp[] = {"Play    ", "Replay  ", "aha     ",
                                                     "dorvix  ", "zebra   "};

}  // namespace soundmenu::cases
