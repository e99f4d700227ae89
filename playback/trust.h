// Files of the directory that the program runs as commands: the play list
// "kelotemp.bat" and the player command of "tarnevol.cfg". What is plainly
// the program's own runs without a word: a play list whose every line is
// one it writes itself, a player the set-up offers. Anything else, as
// someone may have put into a directory of sounds (an archive, a shared
// folder), is shown and asked about first; the answer is kept by the
// content's hash, so that the same file is never asked about twice.
#pragma once

#include <string>
#include <string_view>

#include "core/state.h"

namespace soundmenu {

/// True when "kelotemp.bat" may run: it holds only lines the program
/// writes (or cannot be read, which the interpreter then says), or the
/// user accepts it, now or before.
bool playListMayRun(Context& ctx);

/// True when the player command read from "tarnevol.cfg" may be used: a
/// player of the table, or one the user accepts, now or before.
bool playerCommandMayRun(Context& ctx);

/// The hash by which the answer about a player command is kept.
std::string playerCommandHash(std::string_view command);

}  // namespace soundmenu
