/*
 * Checks how raw 8-byte joystick records become JoystickEvents, using records built by event(time,
 * value, type, number). Axis values pass through the scaling that the first test pins down on its
 * own, while button numbers are shifted up by one. The decoder keeps state between feeds, both its
 * record counts and any unfinished record, so the table-driven tests make a new one for each case
 * and the last test deliberately reuses one.
 */
#include "platform/joystick_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/joystick_events.h"

namespace soundmenu {
namespace {

using testing_js::event;

// The expected readings fit (value + 32767) * 255 / 65534 rounded to nearest: -16384 gives 63.75,
// so 64, and 16384 gives 191.25, so 191.
TEST(JoystickScale, MapsTheDeviceRangeOntoReadings) {
  struct Case {
    int value, reading;
  };
  const Case cases[] = {
      {-32768, 0},   // the one value below the symmetric range
      {-32767, 0},
      {-16384, 64},
      {-1, 127},
      {0, 128},      // the middle rounds up
      {1, 128},
      {16384, 191},
      {32767, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(scaleAxis(c.value), c.reading) << c.value;
}

TEST(JoystickDecoder, GivesAxesZeroAndOneAndButtonsOneAndTwo) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<JoystickEvent> expect;
  };
  using E = JoystickEvent;
  const Case cases[] = {
      {"axis 0", event(10, -32767, 0x02, 0), {{E::Axis, 0, 0, 10}}},
      {"axis 1", event(11, 32767, 0x02, 1), {{E::Axis, 1, 255, 11}}},
      {"axis state at open", event(0, 0, 0x82, 0), {{E::Axis, 0, 128, 0}}},
      {"device button 0 is button 1", event(5, 1, 0x01, 0), {{E::Button, 1, 1, 5}}},
      {"device button 1 is button 2", event(6, 0, 0x01, 1), {{E::Button, 2, 0, 6}}},
      {"button state at open", event(0, 1, 0x81, 1), {{E::Button, 2, 1, 0}}},
      {"other axes are ignored", event(1, 100, 0x02, 2), {}},
      {"other buttons are ignored", event(1, 1, 0x01, 2), {}},
      {"other event types are ignored", event(1, 1, 0x04, 0), {}},
      {"events in order", event(1, 1, 0x01, 0) + event(2, 0, 0x01, 0),
       {{E::Button, 1, 1, 1}, {E::Button, 1, 0, 2}}},
  };
  for (const Case& c : cases) {
    JoystickDecoder d;
    const std::vector<JoystickEvent> got = d.feed(c.bytes);
    // Stops here on a wrong count, since the loop below indexes both vectors by the size of got.
    ASSERT_EQ(got.size(), c.expect.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.expect[i].kind) << c.name;
      EXPECT_EQ(got[i].index, c.expect[i].index) << c.name;
      EXPECT_EQ(got[i].value, c.expect[i].value) << c.name;
      EXPECT_EQ(got[i].timeMs, c.expect[i].timeMs) << c.name;
    }
  }
}

TEST(JoystickDecoder, CountsRecordsAndTheJoystickEventsAmongThem) {
  struct Case {
    const char* name;
    std::string bytes;
    // A record is valid by its type alone: axis 7 counts here although feed reports no event for
    // it.
    std::size_t records, valid;
  };
  const Case cases[] = {
      {"eight zero bytes: type 0 is no event", std::string(8, '\0'), 1, 0},
      {"a record cut short is not counted yet", std::string(12, '\0'), 1, 0},
      {"type 3 is neither button nor axis", event(0, 0, 0x03, 0), 1, 0},
      {"the state at open is an event", event(0, 0, 0x81, 0) + event(0, 0, 0x82, 0), 2, 2},
      {"axes and buttons past the first two are events", event(0, 1, 0x02, 7), 1, 1},
  };
  for (const Case& c : cases) {
    JoystickDecoder d;
    d.feed(c.bytes);
    EXPECT_EQ(d.records(), c.records) << c.name;
    EXPECT_EQ(d.validRecords(), c.valid) << c.name;
  }
}

// The 16 bytes arrive as 3, 10 and 3: the second read completes the first record and leaves five
// bytes of the next, which the third read finishes.
TEST(JoystickDecoder, EventsCutAcrossReadsWaitForTheirRest) {
  const std::string bytes = event(1, 32767, 0x02, 0) + event(2, -32767, 0x02, 1);
  JoystickDecoder d;
  EXPECT_TRUE(d.feed(bytes.substr(0, 3)).empty());
  const auto first = d.feed(bytes.substr(3, 10));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].value, 255);
  const auto second = d.feed(bytes.substr(13));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].index, 1);
  EXPECT_EQ(second[0].value, 0);
}

}  // namespace
}  // namespace soundmenu
