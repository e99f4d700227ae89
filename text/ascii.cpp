/*
 * Folds case byte by byte: the string forms change a copy of their input, while the comparison
 * lowers each pair of bytes as it goes and builds no string.
 */
#include "text/ascii.h"

namespace soundmenu {

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // Folding never changes a length, so unequal sizes settle it, and the loop can index `b` by the
  // size of `a`.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace soundmenu
