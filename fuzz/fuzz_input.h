// Splits a fuzzer's input into pieces, so that every target also meets its
// data cut at arbitrary places, as reads from a file or device give it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace soundmenu::fuzz {

// The first byte chooses the piece size (1..16); the rest is the data.
inline std::vector<std::string_view> pieces(const std::uint8_t* data,
                                            std::size_t size) {
  std::vector<std::string_view> out;
  if (size == 0) return out;
  const std::size_t step = data[0] % 16 + 1;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!rest.empty()) {
    const std::size_t n = rest.size() < step ? rest.size() : step;
    out.push_back(rest.substr(0, n));
    rest.remove_prefix(n);
  }
  return out;
}

inline std::string_view body(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  return {reinterpret_cast<const char*>(data + 1), size - 1};
}

}  // namespace soundmenu::fuzz
