/*
 * Appends each read to a buffer, cuts whole records off its front, counts them, and turns those
 * for two axes and two buttons into events; a cut tail stays for the next call. The flag for the
 * opening state is masked off, so such a record gives an ordinary event.
 */
#include "platform/joystick_decoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace soundmenu {

namespace {

// The kernel's struct js_event, laid out as its ABI documents it.
struct RawEvent {
  std::uint32_t time;
  std::int16_t value;
  std::uint8_t type;
  std::uint8_t number;
};
static_assert(sizeof(RawEvent) == JoystickDecoder::kEventSize);

constexpr std::uint8_t kTypeButton = 0x01;
constexpr std::uint8_t kTypeAxis = 0x02;
constexpr std::uint8_t kTypeInitial = 0x80;

constexpr int kAxisMax = 32767;

bool isEvent(const RawEvent& raw) {
  const std::uint8_t type = raw.type & ~kTypeInitial;
  return type == kTypeButton || type == kTypeAxis;
}

std::optional<JoystickEvent> interpret(const RawEvent& raw) {
  const std::uint8_t type = raw.type & ~kTypeInitial;
  if (type == kTypeAxis && raw.number <= 1)
    return JoystickEvent{JoystickEvent::Axis, raw.number, scaleAxis(raw.value), raw.time};
  if (type == kTypeButton && raw.number <= 1)
    return JoystickEvent{JoystickEvent::Button, raw.number + 1, raw.value != 0 ? 1 : 0,
                         raw.time};
  return std::nullopt;
}

}  // namespace

int scaleAxis(int value) {
  // Clamping first makes -32768 count as -32767, so the offset is never negative and the division
  // below always truncates downwards. For 0 the offset is 32767 and the result 16776704 / 131068 =
  // 128.
  const long offset = std::clamp(value, -kAxisMax, kAxisMax) + kAxisMax;  // 0..65534
  // Rounded to the nearest reading, halves up.
  return static_cast<int>((2 * offset * 255 + 2 * kAxisMax) / (4 * kAxisMax));
}

std::vector<JoystickEvent> JoystickDecoder::feed(std::string_view bytes) {
  partial_ += bytes;
  std::vector<JoystickEvent> events;
  std::size_t pos = 0;
  for (; partial_.size() - pos >= kEventSize; pos += kEventSize) {
    RawEvent raw;
    // Copied because the string's bytes need not be aligned for the struct.
    std::memcpy(&raw, partial_.data() + pos, kEventSize);
    ++records_;
    if (isEvent(raw)) ++valid_;
    if (auto event = interpret(raw)) events.push_back(*event);
  }
  partial_.erase(0, pos);
  return events;
}

}  // namespace soundmenu
