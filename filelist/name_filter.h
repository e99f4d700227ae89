// Which lines of the file list file become menu entries: names with an
// extension of exactly three characters (whole UTF-8 characters, however
// many bytes each) other than the excluded ones, and only names that can be
// shown on one row and written into a play list line.
#pragma once

#include <string_view>

namespace soundmenu {

bool isSoundFileName(std::string_view line);

}  // namespace soundmenu
