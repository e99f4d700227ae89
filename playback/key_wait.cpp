#include "playback/key_wait.h"

#include "platform/text.h"
#include "playback/playback.h"

namespace soundmenu {

namespace {
// Enough to empty the keyboard buffer of keys typed before the wait.
constexpr int kDiscardedReads = 32;
}  // namespace

int numericValue(std::string_view key) {
  if (key.size() != 1 || key[0] < '0' || key[0] > '9') return 0;
  return key[0] - '0';
}

void keyWait(Context& ctx) {
  Platform& platform = ctx.platform;
  for (int i = 0; i < kDiscardedReads; ++i) platform.readKey();
  std::string key = platform.readKey();
  while (key.empty()) {
    platform.waitForInput();
    key = platform.readKey();
  }
  State& s = ctx.state;
  s.keyCode = keyCode(key);
  s.keyValue = numericValue(key);
  s.key = std::move(key);
}

}  // namespace soundmenu
