/*
 * The first non-empty variable of the three decides alone, and its encoding part is matched
 * against "utf8" one character at a time.
 */
#include "platform/terminal/locale_encoding.h"

#include <cstdlib>
#include <string_view>

namespace soundmenu {

namespace {

// The encoding part of "language_TERRITORY.encoding@modifier" without case,
// dashes or underscores, as the C library compares encodings: "utf8".
bool isUtf8Encoding(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view encoding = name.substr(dot + 1);
  // Without an "@", find() gives npos and the whole rest is kept.
  encoding = encoding.substr(0, encoding.find('@'));
  std::string_view wanted = "utf8";
  for (const char c : encoding) {
    if (c == '-' || c == '_') continue;
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    // "UTF-8" uses up all of "utf8" and matches; "utf16" fails at the 1, and "utf" leaves the 8
    // over.
    if (wanted.empty() || lower != wanted.front()) return false;
    wanted.remove_prefix(1);
  }
  return wanted.empty();
}

}  // namespace

bool localeNamesUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  // LC_ALL=C with LANG=en_US.UTF-8 gives false: LANG is not reached.
  for (const char* name : {lcAll, lcCtype, lang})
    if (name != nullptr && *name != '\0') return isUtf8Encoding(name);
  return false;
}

bool environmentNamesUtf8() {
  return localeNamesUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace soundmenu
