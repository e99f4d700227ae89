// Small text helpers shared by every unit: DOS lower-casing and the codes
// of a key string.
#pragma once

#include <string>
#include <string_view>

namespace soundmenu {

// Lower-cases the letters A to Z only; every other byte keeps its code.
std::string lowerAscii(std::string_view text);

// The code of the last character of a key string (the scan code of an
// extended key); 0 for the empty string.
int keyCode(std::string_view key);
// The code of the first character; 0 for an extended key or "".
int firstCharacterCode(std::string_view key);

// An extended key string: NUL followed by the scan code.
std::string extendedKey(int scanCode);

}  // namespace soundmenu
