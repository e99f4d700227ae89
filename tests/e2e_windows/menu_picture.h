// What the menu looks like in the console's screen buffer, as predicates
// for waits and assertions that say what they saw.
//
// The current entry stands on row 2 from column 10 with the visible cursor
// there. A quiet redraw leaves it in the normal colour, the attribute the
// prompt left on the screen; an announced one shows its displayed name in
// the highlight colour, that attribute with its top bit toggled.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/e2e_windows/pseudo_console.h"

namespace soundmenu::e2e_windows {

enum class Mark { Quiet, Announced };

inline constexpr std::string_view kExit = "Exit    ";
inline constexpr std::string_view kPlay = "Play    ";
inline constexpr std::string_view kReplay = "Replay  ";

inline constexpr WORD kNormal = 0x07;

constexpr WORD highlightOf(WORD normal) { return static_cast<WORD>(normal ^ 0x80); }

// Row 2 shows `name` then seven blanks from column 10, columns 8 and 9
// blank, the cells of the name in the highlight exactly when `mark` says
// so (all else in `normal`), and the cursor visible at row 2, column 10.
bool showsEntry(const Picture& p, std::string_view name, Mark mark, WORD normal = kNormal);

// "File List" at row 1, column 10, in the highlight.
bool showsHeader(const Picture& p, WORD normal = kNormal);

// `text` filled with blanks to a whole row of 80 columns.
std::string fullRow(std::string_view text);

// Waits for row 2 to show `name` marked so, then for the program to read
// its input with the whole frame drawn and still showing it.
::testing::AssertionResult settlesOn(ConsoleProgram& p, std::string_view name,
                                     Mark mark = Mark::Announced, WORD normal = kNormal);

// The program reads its keys now, with `what` on the screen: for the
// waits that empty the input buffer first, which would lose a key sent
// sooner.
::testing::AssertionResult waitsWith(ConsoleProgram& p, const ConsoleProgram::Predicate& what);

// After the program has ended: the prompt's screen buffer shows again
// (no header on it), with a visible cursor, and the keyboard typed into a
// prompt again (lines, echo, Ctrl-C).
::testing::AssertionResult givesThePromptBack(ConsoleProgram& p);

// Home, then Enter on Exit: the program ends with status 0.
::testing::AssertionResult exitsFromTheTop(ConsoleProgram& p, WORD normal = kNormal);

}  // namespace soundmenu::e2e_windows
