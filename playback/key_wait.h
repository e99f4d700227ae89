// What the key wait's results mean to the set-up and the information text.
#pragma once

#include <string_view>

#include "platform/key_codes.h"

namespace soundmenu {

// F1 to F5, or one of ; < = > ? (the same codes as plain characters).
constexpr bool isRepeatKey(int keyCode) {
  return keyCode >= code(ScanCode::F1) && keyCode <= code(ScanCode::F5);
}

// The key string read as a decimal number: a digit key gives its digit,
// every other key string 0.
int numericValue(std::string_view key);

}  // namespace soundmenu
