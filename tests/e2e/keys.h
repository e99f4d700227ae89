// The bytes an xterm-like terminal sends for the keys the menu knows.
#pragma once

namespace soundmenu::e2e::keys {

inline constexpr const char* kEnter = "\r";
// Esc sends the single byte that also opens the arrow and function key sequences below, so a
// reader can tell them apart just by what follows it.
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kTab = "\t";
// Backspace is DEL, 0x7f, not the BS control byte 0x08.
inline constexpr const char* kBackspace = "\x7f";
inline constexpr const char* kUp = "\x1b[A";
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kRight = "\x1b[C";
inline constexpr const char* kLeft = "\x1b[D";
inline constexpr const char* kHome = "\x1b[H";
inline constexpr const char* kEnd = "\x1b[F";
inline constexpr const char* kInsert = "\x1b[2~";
inline constexpr const char* kDelete = "\x1b[3~";
inline constexpr const char* kPageUp = "\x1b[5~";
inline constexpr const char* kPageDown = "\x1b[6~";
inline constexpr const char* kKeypad5 = "\x1b[E";
// F1 to F3 begin with ESC O where the keys above begin with ESC [.
inline constexpr const char* kF1 = "\x1bOP";
inline constexpr const char* kF2 = "\x1bOQ";
inline constexpr const char* kF3 = "\x1bOR";

}  // namespace soundmenu::e2e::keys
