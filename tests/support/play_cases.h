// What the end-to-end tests of both backends expect of choosing and
// playing: one session of choices, Play and Replay with the play list and
// the stand-in player's log after each step, and the ways a running play
// list is stopped. Each harness sends the keys its own way and adds what
// only its platform shows.
#pragma once

#include <string_view>

#include "tests/support/browse_cases.h"

namespace soundmenu::cases {

// One name in capitals: the menu shows it, and the play list names it, in
// small letters; the player is given it as it is on disk.
inline constexpr std::string_view kSessionFiles[] = {"BELL.WAV", "my song.wav", "zebra.wav"};

enum class PlayAction {
  Choose,  // the keys reach the entry; Enter adds it and goes on to Play
  Run,     // the keys reach Play or Replay; Enter runs the list, the menu comes back on Exit
};

struct PlayStep {
  const char* what;
  PlayAction action;
  const char* typed;
  std::string_view entry;  // as row 2 shows it before Enter
  const char* playList;    // "kelotemp.bat" after the step
  const char* played;      // the player's log after it: the names as they are on disk
};

inline constexpr const char* kBellAndMySong =
    "@echo off\r\nplay bell.wav > nul\r\nplay \"my song.wav\" > nul\r\n";
inline constexpr const char* kBellAndMySongPlayed = "[BELL.WAV]\n[my song.wav]\n";
inline constexpr const char* kPlayedTwice = "[BELL.WAV]\n[my song.wav]\n[BELL.WAV]\n[my song.wav]\n";
inline constexpr const char* kZebraOnly = "@echo off\r\nplay zebra.wav > nul\r\n";

// From Exit, with "play" the player, in one run of the program; after the
// last step, Exit keeps the play list unplayed.
inline constexpr PlayStep kPlaySession[] = {
    {"a choice is a line of the play list", PlayAction::Choose, "b", "bell",
     "@echo off\r\nplay bell.wav > nul\r\n", ""},
    {"a name with a blank is quoted; nothing plays before Play", PlayAction::Choose, "m",
     "my song", kBellAndMySong, ""},
    {"Play: one player run per line, each given its file; the list stays", PlayAction::Run, "",
     kPlay, kBellAndMySong, kBellAndMySongPlayed},
    {"Replay plays the same list again", PlayAction::Run, "  ", kReplay, kBellAndMySong,
     kPlayedTwice},
    {"a choice after a run starts a new play list", PlayAction::Choose, "z", "zebra", kZebraOnly,
     kPlayedTwice},
};

// A play list of bell and cello (bell alone where the player ends by
// itself) with a stand-in that plays on until it is stopped.
inline constexpr std::string_view kStopFiles[] = {"bell.wav", "cello.wav", "zebra.wav"};

enum class Stop { None, CtrlC, Esc, CtrlBreak, Button1, Button2 };

struct StopCase {
  const char* what;
  Stop stop;
};

// Each while bell plays: it ends the player and the rest of the list. A
// harness tries those its platform has (a console has Ctrl-Break, a
// terminal has none; the joystick buttons need a joystick that answers).
inline constexpr StopCase kStops[] = {
    {"the player ends by itself", Stop::None},
    {"Ctrl-C", Stop::CtrlC},
    {"Esc", Stop::Esc},
    {"Ctrl-Break, which ends the program in the menu", Stop::CtrlBreak},
    {"joystick button 1", Stop::Button1},
    {"joystick button 2", Stop::Button2},
};

}  // namespace soundmenu::cases
