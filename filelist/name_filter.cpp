#include "filelist/name_filter.h"

#include <algorithm>
#include <array>

#include "text/ascii.h"
#include "text/control.h"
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

bool isExcluded(std::string_view extension) {
  const std::string lower = lowerAscii(extension);
  return std::find(kExcludedExtensions.begin(), kExcludedExtensions.end(),
                   lower) != kExcludedExtensions.end();
}

// A control character of one byte (C0, DEL: line ends and Ctrl-Z among
// them) would reach the play list line that names the file raw, and a
// double quote would end the quoted name there. (A C1 control takes two
// bytes; the screen shows it as any other control.)
bool isSafeToShowAndQuote(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return (code < 0x80 && isControlCharacter(code)) || c == '"';
  });
}

}  // namespace

// The first dot stands fourth from the end, counted in characters; the
// three after it, the last three of the name, are the extension. (No
// character of several bytes holds a dot, so counting from the dot counts
// as from the start.)
bool isSoundFileName(std::string_view line) {
  const std::size_t dot = line.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = line.substr(dot + 1);
  return characterCount(extension) == 3 && !isExcluded(extension) && isSafeToShowAndQuote(line);
}

}  // namespace soundmenu
