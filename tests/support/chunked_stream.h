// A ReadStream that gives its data at most `chunk` bytes per read, so that
// what a reader looks for falls across its buffer refills.
#pragma once

#include <algorithm>
#include <string>

#include "platform/platform.h"

namespace soundmenu::testing {

class ChunkedStream : public ReadStream {
 public:
  ChunkedStream(std::string data, std::size_t chunk)
      : data_(std::move(data)), chunk_(chunk) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, chunk_, data_.size() - pos_});
    std::copy_n(data_.data() + pos_, n, buffer);
    pos_ += n;
    return n;
  }

 private:
  std::string data_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
};

}  // namespace soundmenu::testing
