// SHA-256 of a stream of bytes, for the answers the program remembers by a
// file's content: a content can be known again without keeping it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace soundmenu {

class Sha256 {
 public:
  Sha256();
  void add(std::string_view bytes);
  /// The digest as 64 lower-case hex digits; the object is spent after it.
  std::string hex();

 private:
  void block(const unsigned char* p);

  std::array<std::uint32_t, 8> h_;
  std::array<unsigned char, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace soundmenu
