/*
 * Reads and builds key strings as raw bytes.
 */
#include "platform/key_codes.h"

namespace soundmenu {

int keyCode(std::string_view key) {
  // Through unsigned char, byte 0xE9 gives 233, not a negative code where char is signed.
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
