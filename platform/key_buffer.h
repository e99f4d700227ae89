// The keys waiting to be read, bounded as a PC's keyboard buffer is: a key
// that comes while 16 wait is dropped, and the terminal's bell says so. A
// flood of keys (a paste of megabytes) thus costs no memory and queues no
// more than a few seconds of work, and the bell rings at most once a
// second however many keys are dropped. Pure: the caller passes the time.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/times.h"

namespace soundmenu {

class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 16;

  /// Adds a key that came at `nowMs` (any monotonic ms); false when the
  /// buffer is full and the key is dropped.
  bool push(std::string key, long nowMs);
  /// The oldest waiting key, removed; "" when none waits.
  std::string take();
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  /// True once when a dropped key calls for the bell: the first drop rings,
  /// later ones only when a bell interval has passed since the last bell.
  bool takeBell();

 private:
  std::deque<std::string> keys_;
  bool bellDue_ = false;
  bool rung_ = false;
  long lastBellMs_ = 0;
};

}  // namespace soundmenu
