// Cutting the device's bytes anywhere gives the same events as reading them
// whole, and every event is in range.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "platform/joystick_decoder.h"

namespace {

bool same(const soundmenu::JoystickEvent& a, const soundmenu::JoystickEvent& b) {
  return a.kind == b.kind && a.index == b.index && a.value == b.value &&
         a.timeMs == b.timeMs;
}

// Axes count from 0 and buttons from 1; any kind other than Axis is held to the button ranges.
void check(const soundmenu::JoystickEvent& e) {
  using soundmenu::JoystickEvent;
  if (e.kind == JoystickEvent::Axis) {
    if (e.index < 0 || e.index > 1 || e.value < 0 || e.value > 255) std::abort();
  } else {
    if (e.index < 1 || e.index > 2 || (e.value != 0 && e.value != 1)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  soundmenu::JoystickDecoder whole;
  const auto expected = whole.feed(soundmenu::fuzz::body(data, size));
  // The size includes the byte that chooses the piece size, so the bound is slightly loose; an
  // empty input must give no events.
  if (expected.size() > size / soundmenu::JoystickDecoder::kEventSize) std::abort();
  soundmenu::JoystickDecoder cut;
  std::size_t i = 0;
  // One decoder takes all the pieces, so an event split between two must be completed from bytes
  // it kept.
  for (std::string_view piece : soundmenu::fuzz::pieces(data, size)) {
    for (const auto& e : cut.feed(piece)) {
      check(e);
      // The bound is tested first, so expected is never read past its end.
      if (i >= expected.size() || !same(e, expected[i])) std::abort();
      ++i;
    }
  }
  // Catches events lost by cutting, which the loop cannot see.
  if (i != expected.size()) std::abort();
  return 0;
}
