/*
 * Checks floorToWhole and ceilToWhole on both sides of zero, at whole numbers and beyond 32 bits.
 */
#include "platform/rounding.h"

#include <gtest/gtest.h>

namespace soundmenu {
namespace {

TEST(Rounding, FloorAndCeilAsTheMathsLibraryHasThem) {
  const struct {
    double x;
    // The negative rows tell flooring from dropping the fraction: -2.25 must give -3, where a cast
    // gives -2.
    long long floor, ceil;
  } cases[] = {
      {0.0, 0, 0},      {-0.0, 0, 0},      {2.0, 2, 2},        {2.25, 2, 3},
      {-2.25, -3, -2},  {-2.0, -2, -2},    {0.999, 0, 1},      {-0.001, -1, 0},
      {95.25, 95, 96},  {1e12 + 0.5, 1000000000000, 1000000000001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(floorToWhole(c.x), c.floor);
    EXPECT_EQ(ceilToWhole(c.x), c.ceil);
  }
}

}  // namespace
}  // namespace soundmenu
