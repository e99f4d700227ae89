// What the menu looks like in the terminal, as predicates for waits.
//
// The current entry stands on row 2 from column 10 with the visible cursor
// there. A quiet redraw leaves it in the normal colour; an announced one
// shows its displayed name in the highlight colour, the normal colour with
// the blink bit toggled, which the terminal draws as blink plus reverse.
// Mid-redraw pictures never match: the console write that announces an
// entry leaves the cursor after the name until the redraw ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/harness/pty_terminal.h"

namespace soundmenu::e2e {

using harness::PtyTerminal;

enum class Mark { Quiet, Announced };

// The control entries as the menu shows them, blanks included.
inline constexpr std::string_view kExit = "Exit    ";
inline constexpr std::string_view kPlay = "Play    ";
inline constexpr std::string_view kReplay = "Replay  ";

// Row 2 shows `name` then seven blanks from column 10, columns 8 and 9
// blank, the cells of the name highlighted exactly when `mark` says so, and
// the cursor visible at row 2, column 10.
bool showsEntry(const PtyTerminal& t, std::string_view name, Mark mark);

// `text` filled with blanks to a whole row of 80 columns.
std::string fullRow(std::string_view text);

// "File List" at row 1, column 10.
bool showsHeader(const PtyTerminal& t);

// The cursor entry as a test failure would want to see it: the text of
// row 2 from column 8, which cells are highlighted, and the cursor.
std::string describeEntry(const PtyTerminal& t);

// Waits for row 2 to show `name`; the picture on failure.
::testing::AssertionResult reaches(PtyTerminal& t, std::string_view name,
                                   Mark mark = Mark::Announced);

// The same, and for the program to wait for input with it still shown, the
// whole frame drawn.
::testing::AssertionResult settlesOn(PtyTerminal& t, std::string_view name,
                                     Mark mark = Mark::Announced);

// Home, then Enter on Exit: the program ends with status 0.
::testing::AssertionResult exitsFromTheTop(PtyTerminal& t);

}  // namespace soundmenu::e2e
