// The DOS rule of case: only the letters A to Z and a to z change; every
// other byte, UTF-8 letters included, keeps its code.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace soundmenu {

// A to Z become a to z.
char lowerAscii(char c);
std::string lowerAscii(std::string_view text);
// a to z become A to Z (the command line, as DOS hands it over).
std::string upperAscii(std::string_view text);

// Whether `a` and `b` are one name under the rule of case.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// Of `names`, the one that `wanted` names, as a directory of DOS names
// finds it: itself when it is there, else the first in byte order of those
// that differ from it only in case, so that every lookup of a name picks
// the same file of its case twins.
// `nameOf` gives a name from an element of `names` (a map's entries give
// their keys through `findKeyIgnoringCase`).
template <typename Names, typename NameOf = std::identity>
std::optional<std::string_view> findIgnoringCase(const Names& names, std::string_view wanted,
                                                 NameOf nameOf = {}) {
  std::optional<std::string_view> found;
  for (const auto& candidate : names) {
    const std::string_view name = nameOf(candidate);
    if (name == wanted) return name;
    if (sameIgnoringCase(name, wanted) && (!found || name < *found)) found = name;
  }
  return found;
}

// Of a map's keys, the one that `wanted` names, by the same rule. (Clang
// cannot yet take std::views::keys of a std::map from GCC 12's library.)
template <typename Map>
std::optional<std::string_view> findKeyIgnoringCase(const Map& map, std::string_view wanted) {
  return findIgnoringCase(map, wanted,
                          [](const auto& entry) -> std::string_view { return entry.first; });
}

}  // namespace soundmenu
