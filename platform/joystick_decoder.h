// Decodes the Linux joystick device's events. Each event is 8 bytes in the
// machine's byte order: u32 time (ms), s16 value, u8 type (1 button, 2 axis,
// 0x80 added for the state reported when the device is opened), u8 number.
// Events may arrive cut across reads; the bytes of a cut one wait for the
// rest. Only axes 0 and 1 and buttons 0 and 1 are given; device button 0 is
// joystick button 1, device button 1 is button 2.
//
// A record whose type is neither a button nor an axis is no event at all
// (eight zero bytes, say, as /dev/zero gives): the decoder counts records
// and valid events, so that the caller can tell a device that gives none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace soundmenu {

struct JoystickEvent {
  enum Kind { Axis, Button } kind;
  int index;           // axis 0 or 1; button 1 or 2
  int value;           // axis reading 0..255; button 1 down, 0 up
  std::uint32_t timeMs;  // the device's own clock
};

/// The device's axis value (-32768..32767) as a reading from 0 to 255:
/// -32767 and below give 0, 0 gives 128 (the middle, rounded up), 32767 255.
int scaleAxis(int value);

class JoystickDecoder {
 public:
  static constexpr std::size_t kEventSize = 8;

  /// Takes bytes read from the device; gives the events they complete.
  std::vector<JoystickEvent> feed(std::string_view bytes);
  /// Whole records taken so far, and how many of them were events of the
  /// device (buttons and axes of any number, not only those given).
  std::size_t records() const { return records_; }
  std::size_t validRecords() const { return valid_; }

 private:
  std::string partial_;  // bytes of an event not yet complete
  std::size_t records_ = 0;
  std::size_t valid_ = 0;
};

}  // namespace soundmenu
