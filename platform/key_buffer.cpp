/*
 * Queues keys first in, first out, and turns drops into a bell request that stays set until
 * takeBell collects it.
 */
#include "platform/key_buffer.h"

#include <utility>

namespace soundmenu {

bool KeyBuffer::push(std::string key, long nowMs) {
  if (keys_.size() < kCapacity) {
    keys_.push_back(std::move(key));
    return true;
  }
  // rung_ lets the first drop ring even when nowMs is still below the interval.
  if (!rung_ || nowMs - lastBellMs_ >= kBellIntervalMs) {
    bellDue_ = true;
    rung_ = true;
    lastBellMs_ = nowMs;
  }
  return false;
}

std::string KeyBuffer::take() {
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

bool KeyBuffer::takeBell() { return std::exchange(bellDue_, false); }

}  // namespace soundmenu
