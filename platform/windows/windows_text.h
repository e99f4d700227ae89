// Text between the program (UTF-8 everywhere) and the Windows API (UTF-16),
// and the system's own words for an error code.
#pragma once

#include <string>
#include <string_view>

namespace soundmenu::windows {

// Invalid UTF-8 becomes U+FFFD, as the screen model shows it.
std::wstring widen(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string narrow(std::wstring_view utf16);
// "Access is denied." for 5: the system's message for an error code,
// without its line end; "error N" when it has none.
std::string errorText(unsigned long error);

}  // namespace soundmenu::windows
