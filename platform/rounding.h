// Rounding to whole numbers without the maths library: std::floor and
// std::ceil are calls into libm, and mapping it costs this small program
// some 400 kB of resident memory for two functions.
#pragma once

namespace soundmenu {

// The largest whole number not above `x`, for |x| below 2^62.
constexpr long long floorToWhole(double x) {
  const auto truncated = static_cast<long long>(x);  // toward zero
  return static_cast<double>(truncated) > x ? truncated - 1 : truncated;
}

// The smallest whole number not below `x`, for |x| below 2^62.
constexpr long long ceilToWhole(double x) {
  const auto truncated = static_cast<long long>(x);
  return static_cast<double>(truncated) < x ? truncated + 1 : truncated;
}

}  // namespace soundmenu
