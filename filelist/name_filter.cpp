#include "filelist/name_filter.h"

#include <algorithm>
#include <array>

#include "text/ascii.h"
#include "text/utf8.h"

namespace soundmenu {

namespace {

constexpr std::array<std::string_view, 7> kExcludedExtensions = {
    "exe",  // programs
    "bat",  // batch files, the play list among them
    "txt",  // text, the information text among them
    "doc",  // documents
    "fls",  // the file list and the temporary listing
    "cfg",  // the player choice file
    "diz",  // archive descriptions
};

bool hasExcludedExtension(std::string_view line) {
  const std::string tail = lowerAscii(lastCharacters(line, 3));
  return std::find(kExcludedExtensions.begin(), kExcludedExtensions.end(),
                   tail) != kExcludedExtensions.end();
}

// The first dot stands fourth from the end, counted in characters.
bool hasThreeCharacterExtension(std::string_view line) {
  const std::size_t dot = line.find('.');
  return dot != std::string_view::npos && characterCount(line.substr(dot)) == 4;
}

// A control character would break the row it is shown on, and a double
// quote the quoted name in a play list line.
bool isSafeToShowAndQuote(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || code == 127 || c == '"';
  });
}

}  // namespace

bool isSoundFileName(std::string_view line) {
  return !hasExcludedExtension(line) && hasThreeCharacterExtension(line) &&
         isSafeToShowAndQuote(line);
}

}  // namespace soundmenu
