// The DOS rule of case: only the letters A to Z and a to z change; every
// other byte, UTF-8 letters included, keeps its code.
#pragma once

#include <string>
#include <string_view>

namespace soundmenu {

// A to Z become a to z.
char lowerAscii(char c);
std::string lowerAscii(std::string_view text);
// a to z become A to Z (the command line, as DOS hands it over).
std::string upperAscii(std::string_view text);

}  // namespace soundmenu
