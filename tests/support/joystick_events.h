// Builds the Linux joystick device's 8-byte events for tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace soundmenu::testing_js {

// u32 time (ms), s16 value, u8 type, u8 number, in the machine's byte order.
inline std::string event(std::uint32_t timeMs, std::int16_t value, std::uint8_t type,
                         std::uint8_t number) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &timeMs, 4);
  std::memcpy(bytes.data() + 4, &value, 2);
  bytes[6] = static_cast<char>(type);
  bytes[7] = static_cast<char>(number);
  return bytes;
}

}  // namespace soundmenu::testing_js
