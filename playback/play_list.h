// The play list line that each file choice appends to "kelotemp.bat".
#pragma once

#include <string>
#include <string_view>

namespace soundmenu {

/// The player command, a blank, the entry and " > nul". An entry holding a
/// blank or one of < > | & % ^ is put in double quotes, so that the player
/// gets exactly that one file name and nothing in the name can redirect
/// output or start another command; a plain entry is written as it is.
std::string playListLine(std::string_view playerCommand, std::string_view entry);

}  // namespace soundmenu
