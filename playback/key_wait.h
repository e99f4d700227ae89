// What the key wait's results mean to the set-up and the information text.
#pragma once

#include <string_view>

namespace soundmenu {

// F1 to F5, or one of ; < = > ? (the same codes as plain characters).
constexpr bool isRepeatKey(int keyCode) { return keyCode >= 59 && keyCode <= 63; }

// The key string read as a decimal number: a digit key gives its digit,
// every other key string 0.
int numericValue(std::string_view key);

}  // namespace soundmenu
