// Reads the first item of a comma-separated DOS text file, as the player
// choice file is read. The data is the file's bytes with every NUL dropped,
// up to the physical end or the first Ctrl-Z. The item is taken from a
// stretch: a quoted stretch runs to the next double quote, an unquoted one
// to the first comma or line end (CR, CR LF, or LF alone).
#pragma once

#include <string>

#include "platform/platform.h"

namespace soundmenu {

/// The first item of `stream`; it may be empty. Of a stretch longer than a
/// few kilobytes only its start is kept, so a long item comes back cut.
/// Throws OperationFailed when the data ends before anything but blanks.
std::string readFirstItem(ReadStream& stream);

}  // namespace soundmenu
