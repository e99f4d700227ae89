// A directory as real collections have it: numbered tracks, one artist's
// songs, an album's tracks, whose neighbours share their beginnings, with
// capitals, blanks and dashes. The menu shows the names in lower case, in
// this order (the control entries first):
//
//    4-7   01 - cold morning ... 04 - new orderly nights
//    8-9   aire - love fire, aire - lullaby
//   10-13  marrow fields - autumn letters ... winter song
//   14-25  pale lantern - night road - 01 intro ... 12 morning star
//   26     zephyr
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/sandbox.h"

namespace soundmenu::readers::collection {

inline const std::string kAlbum = "pale lantern - night road - ";
inline const std::string kArtist = "marrow fields - ";

// The names as the menu shows them, in its order.
const std::vector<std::string>& shownNames();

// The files, with their capitals, and a player.
void addTo(const e2e::Sandbox& box);

}  // namespace soundmenu::readers::collection
