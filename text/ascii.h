// The DOS rule of lower-casing: the letters A to Z only.
#pragma once

#include <string>
#include <string_view>

namespace soundmenu {

// Lower-cases the letters A to Z only; every other byte keeps its code.
std::string lowerAscii(std::string_view text);

}  // namespace soundmenu
