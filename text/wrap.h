// Greedy word wrap by terminal cells, for texts shown on a terminal too
// narrow for them in one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace soundmenu {

/// `text` (UTF-8) in lines of at most `columns` cells, broken at blanks.
/// A word wider than a line is cut between two characters: a wide
/// character is never split and a combining mark stays on its letter (a
/// character wider than the whole line gets a line of its own).
std::vector<std::string> wrapToCells(std::string_view text, int columns);

}  // namespace soundmenu
