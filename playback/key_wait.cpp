#include "playback/key_wait.h"

#include "menu/input.h"

#include "platform/key_codes.h"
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

WaitedKey keyWait(Context& ctx) {
  Platform& platform = ctx.platform;
  for (int i = 0; i < kDiscardedReads; ++i) platform.readKey();
  std::string key = platform.readKey();
  while (key.empty()) {
    calibrateArrivedJoystick(ctx);
    platform.waitForInput();
    key = platform.readKey();
  }
  const int code = keyCode(key);
  const int value = numericValue(key);
  return {std::move(key), code, value};
}

}  // namespace soundmenu
