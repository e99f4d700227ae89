// The failure report that ends the program, as every backend shows it: a
// text of lines ended by "\n" but the last, written on the screen through
// the console path below what stands there, and printed again after the
// program (the normal screen, a file or a pipe) as text only, since it may
// name files of the directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace soundmenu {

/// The report's lines, each without its "\n".
std::vector<std::string> reportLines(std::string_view report);

/// The report through the console path: a line end first, so that it
/// starts on a row of its own, then each line.
void writeReport(Screen& screen, std::string_view report);

/// The report as printed after the program: each line with its control
/// characters shown as '?' and ended by `lineEnd`.
std::string printedReport(std::string_view report, std::string_view lineEnd);

}  // namespace soundmenu
