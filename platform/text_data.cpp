/*
 * Refills the buffer once its bytes are all taken, and cuts each read at the first Ctrl-Z, after
 * which the stream is not read again.
 */
#include "platform/text_data.h"

namespace soundmenu {

std::string_view TextData::waiting() {
  if (pos_ == end_ && !stopped_ && !drained_) {
    const std::size_t size = stream_.read(buffer_.data(), buffer_.size());
    drained_ = size == 0;
    const std::string_view read(buffer_.data(), size);
    const std::string_view data = textDataOf(read);
    stopped_ = data.size() < read.size();
    pos_ = 0;
    end_ = data.size();
  }
  return {buffer_.data() + pos_, end_ - pos_};
}

}  // namespace soundmenu
