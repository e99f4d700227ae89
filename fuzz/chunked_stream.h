// A ReadStream over fuzz data that gives it in pieces of a chosen size.
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/platform.h"

namespace soundmenu::fuzz {

class ChunkedStream : public ReadStream {
 public:
  ChunkedStream(std::string_view data, std::size_t piece)
      : data_(data), piece_(piece) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, piece_, data_.size()});
    std::copy_n(data_.data(), n, buffer);
    data_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view data_;
  std::size_t piece_;
};

}  // namespace soundmenu::fuzz
