/*
 * Holds one list of file names and uses it twice: addTo() creates the files with their capitals,
 * and shownNames() gives the lower-case names that tests expect to meet in the menu.
 */
#include "tests/screenreaders/collection.h"

#include <algorithm>
#include <cctype>

namespace soundmenu::readers::collection {

namespace {

// Nothing sorts this list, so a new name belongs where the menu shows it. Places matter too: one
// test expects Page Down from Exit to reach album track 10, the 23rd entry.
const std::vector<std::string> kFiles = {
    "01 - Cold Morning",
    "02 - Marrow Lane",
    "03 - New Orderly Days",
    "04 - New Orderly Nights",
    "Aire - Love Fire",
    "Aire - Lullaby",
    "Marrow Fields - Autumn Letters",
    "Marrow Fields - Autumn Rain",
    "Marrow Fields - Blue Hour",
    "Marrow Fields - Winter Song",
    "Pale Lantern - Night Road - 01 Intro",
    "Pale Lantern - Night Road - 02 Blue Sky",
    "Pale Lantern - Night Road - 03 Cold Water",
    "Pale Lantern - Night Road - 04 Paper Moon",
    "Pale Lantern - Night Road - 05 Long Way Home",
    "Pale Lantern - Night Road - 06 Harbour Lights",
    "Pale Lantern - Night Road - 07 Glass River",
    "Pale Lantern - Night Road - 08 Quiet Field",
    "Pale Lantern - Night Road - 09 Open Door",
    "Pale Lantern - Night Road - 10 Last Train",
    "Pale Lantern - Night Road - 11 Salt and Stone",
    "Pale Lantern - Night Road - 12 Morning Star",
    "Zephyr",
};

}  // namespace

const std::vector<std::string>& shownNames() {
  // Built on the first call and kept, so the reference stays valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = {"Exit", "Play", "Replay"};
    // A copy, as addTo() needs the capitals.
    for (std::string name : kFiles) {
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      all.push_back(name);
    }
    return all;
  }();
  return names;
}

void addTo(const e2e::Sandbox& box) {
  for (const std::string& name : kFiles) box.write(name + ".wav", "");
  box.addPlayer("play");
  box.write("tarnevol.cfg", "play\r\n");
}

}  // namespace soundmenu::readers::collection
