// A virtual platform that fails a test whose wait for the user spins: a
// wait that returns at once again and again instead of blocking.
#pragma once

#include <stdexcept>

#include "platform/virtual/virtual_platform.h"

namespace soundmenu::testing {

class SpinGuardPlatform : public VirtualPlatform {
 public:
  void waitForInput() override {
    if (++waits_ > 100) throw std::runtime_error("the wait spins");
    VirtualPlatform::waitForInput();
  }

 private:
  int waits_ = 0;
};

}  // namespace soundmenu::testing
