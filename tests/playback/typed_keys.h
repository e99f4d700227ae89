// Keys typed one by one after the program has started waiting: the key wait
// throws away keys that are already waiting, so each key arrives a second
// after the one before.
#pragma once

#include <string>

#include "platform/virtual/virtual_platform.h"

namespace soundmenu::testing {

inline void typeKeys(VirtualPlatform& p, std::initializer_list<std::string> keys) {
  double at = p.now;
  for (const std::string& key : keys) p.pushKey(key, at += 1);
}

}  // namespace soundmenu::testing
