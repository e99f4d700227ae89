#include "filelist/name_filter.h"

#include <algorithm>
#include <array>

#include "text/ascii.h"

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
  const std::string tail =
      lowerAscii(line.substr(line.size() - std::min<std::size_t>(3, line.size())));
  return std::find(kExcludedExtensions.begin(), kExcludedExtensions.end(),
                   tail) != kExcludedExtensions.end();
}

// The only dot stands fourth from the end.
bool hasThreeByteExtension(std::string_view line) {
  const std::size_t dot = line.find('.');
  return dot != std::string_view::npos && line.size() >= 4 &&
         dot == line.size() - 4;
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
  return !hasExcludedExtension(line) && hasThreeByteExtension(line) &&
         isSafeToShowAndQuote(line);
}

}  // namespace soundmenu
