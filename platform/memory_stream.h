// A file's data held in memory, read as a stream: what the interpreter's
// built-ins hand on, and the virtual backend's files.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace soundmenu {

class MemoryReadStream : public ReadStream {
 public:
  explicit MemoryReadStream(std::string data) : data_(std::move(data)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t n = data_.copy(buffer, size, pos_);
    pos_ += n;
    return n;
  }

 private:
  std::string data_;
  std::size_t pos_ = 0;
};

}  // namespace soundmenu
