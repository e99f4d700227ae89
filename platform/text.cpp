/*
 * Builds and takes apart key strings byte by byte, and lower-cases ASCII independently of the
 * locale.
 */
#include "platform/text.h"

namespace soundmenu {

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int keyCode(std::string_view key) {
  // The cast gives bytes from 128 up their codes 128 to 255, not negative numbers.
  return key.empty() ? 0 : static_cast<unsigned char>(key.back());
}

int firstCharacterCode(std::string_view key) {
  return key.empty() ? 0 : static_cast<unsigned char>(key.front());
}

std::string extendedKey(int scanCode) {
  std::string key(1, '\0');
  key += static_cast<char>(scanCode);
  return key;
}

}  // namespace soundmenu
