// What the end-to-end tests of both backends ask of the menu, in one place:
// the directory browsed, each key and the entry it reaches (the help screen
// is in help_screen.h). A key is named here; each harness sends it its own way (a
// terminal's bytes, a console's key records).
#pragma once

#include <string_view>

#include "tests/support/menu_keys.h"

namespace soundmenu::cases {

// The control entries as row 2 shows them.
inline constexpr std::string_view kExit = "Exit    ";
inline constexpr std::string_view kPlay = "Play    ";
inline constexpr std::string_view kReplay = "Replay  ";

// Entries 4 to 31; page moves go 22 entries, so 31 is more than a page on.
inline constexpr std::string_view kInstruments[] = {
    "alpha.wav", "amber.wav", "apple.wav", "banjo.wav", "bell.wav",  "cello.wav", "drum.wav",
    "echo.wav",  "fife.wav",  "flute.wav", "gong.wav",  "harp.wav",  "horn.wav",  "kazoo.wav",
    "lute.wav",  "lyre.wav",  "mbira.wav", "oboe.wav",  "organ.wav", "piano.wav", "rebec.wav",
    "sitar.wav", "tabla.wav", "tuba.wav",  "viola.wav", "xylo.wav",  "zither.wav", "zurna.wav"};

struct BrowseMove {
  const char* what;
  TypedKey key;
  std::string_view entry;  // as shown on row 2
  bool announced;
};

// From Exit, one after the other, in one session through kInstruments.
inline constexpr BrowseMove kBrowseMoves[] = {
    {"Up on Exit stays there", {MenuKey::Up}, kExit, false},
    {"Down", {MenuKey::Down}, kPlay, false},
    {"Space", {MenuKey::Space}, kReplay, true},
    {"Ins", {MenuKey::Insert}, "alpha", true},
    {"Backspace", {MenuKey::Backspace}, kReplay, true},
    {"Del", {MenuKey::Delete}, kPlay, true},
    {"PgDn goes 22 on", {MenuKey::PageDown}, "rebec", true},
    {"PgDn stops on the last file", {MenuKey::PageDown}, "zurna", true},
    {"Space from the last file goes round to Exit", {MenuKey::Space}, kExit, true},
    {"End", {MenuKey::End}, "zurna", true},
    {"PgUp goes 22 back", {MenuKey::PageUp}, "cello", true},
    {"PgUp stops on Exit", {MenuKey::PageUp}, kExit, true},
    {"Right from a control entry: the group after the first", {MenuKey::Right}, "banjo", false},
    {"Tab", {MenuKey::Tab}, "cello", true},
    {"Left", {MenuKey::Left}, "banjo", false},
    {"grave", typed('`'), "alpha", true},
    {"grave in the lowest group stays", typed('`'), "alpha", true},
    {"z after a jump that found nothing starts afresh", typed('z'), "zither", true},
    {"u extends the type-ahead", typed('u'), "zurna", true},
    {"x, which no name continues with, changes nothing", typed('x'), "zurna", true},
    {"Backspace", {MenuKey::Backspace}, "zither", true},
    {"r finds zur: the x was not kept", typed('r'), "zurna", true},
    {"Home", {MenuKey::Home}, kExit, true},
    {"h", typed('h'), "harp", true},
    {"o", typed('o'), "horn", true},
    {"Esc", {MenuKey::Esc}, kExit, true},
    {"o after Esc starts afresh", typed('o'), "oboe", true},
    {"Enter chooses oboe and goes to Play", {MenuKey::Enter}, kPlay, true},
    {"back slash returns to the entry chosen last", typed('\\'), "oboe", true},
    {"Down", {MenuKey::Down}, "organ", false},
    {"keypad 5 says the entry again", {MenuKey::Keypad5}, "organ", true},
    {"H acts as Up", typed('H'), "oboe", false},
    {"P acts as Down", typed('P'), "organ", false},
    {"F4 goes to type-ahead, finds nothing, announces", {MenuKey::F4}, "organ", true},
    // Ctrl and Alt make keys of their own, which go to type-ahead as F4
    // does; Shift with an arrow is the arrow.
    {"Ctrl+Up", {MenuKey::CtrlUp}, "organ", true},
    {"Alt+Down", {MenuKey::AltDown}, "organ", true},
    {"Ctrl+Home", {MenuKey::CtrlHome}, "organ", true},
    {"Shift+Up acts as Up", {MenuKey::ShiftUp}, "oboe", false},
    {"Shift+Down acts as Down", {MenuKey::ShiftDown}, "organ", false},
    {"Ctrl+F1 opens no help", {MenuKey::CtrlF1}, "organ", true},
    {"Alt+F2 opens no search", {MenuKey::AltF2}, "organ", true},
    {"Shift+F3 is no repeat search", {MenuKey::ShiftF3}, "organ", true},
};

// Row 3 after the last move: the menu scrolls with the cursor.
inline constexpr std::string_view kRow3AfterTheMoves = "piano       ";

}  // namespace soundmenu::cases
