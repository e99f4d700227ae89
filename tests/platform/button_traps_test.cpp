/*
 * Runs the button traps through calls whose times are given in ticks. A trap that is on looks at
 * its button at each tick and keeps a press it finds there, even after the release, until the
 * press is taken or the trap is turned on again. Results are 1 for button 1, 2 for button 2 and 3
 * for both. A table covers these rules; the other tests cover caught, which looks without taking,
 * and nextSampleTime, which tells a caller when to look again.
 */
#include "platform/button_traps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soundmenu {
namespace {

constexpr double T = ButtonTraps::kTick;

// One call on the traps at a time given in ticks; Take checks what it gives.
struct Op {
  enum Kind { On, Off, Down, Up, Take } kind;
  int button;      // 1 or 2; unused for Take
  double atTicks;
  unsigned expect = 0;  // for Take
};

struct TrapCase {
  const char* name;
  double originTicks;  // every time is shifted by this many ticks
  std::vector<Op> ops;
};

void run(ButtonTraps& traps, const TrapCase& c) {
  for (const Op& op : c.ops) {
    // The origin is added before the conversion: with 655200, a press at 0.5 happens at tick
    // 655200.5 and is caught at 655201, just as one from origin 0 is caught at tick 1.
    const double t = (c.originTicks + op.atTicks) * T;
    switch (op.kind) {
      case Op::On: traps.setTrap(op.button, true, t); break;
      case Op::Off: traps.setTrap(op.button, false, t); break;
      case Op::Down: traps.buttonChanged(op.button, true, t); break;
      case Op::Up: traps.buttonChanged(op.button, false, t); break;
      case Op::Take:
        EXPECT_EQ(traps.takeCaught(t), op.expect)
            << c.name << ", take at tick " << op.atTicks;
        break;
    }
  }
}

TEST(ButtonTraps, CatchAtTicksFollowsTheTrapRules) {
  // At the very moment of a tick a press already counts, a release counts too, and a trap just
  // turned on still waits. So a button down from 2.5 to 3 is missed at tick 3, while one down from
  // 0.5 to 1.5 is seen at tick 1 and can be taken as late as tick 9.
  const TrapCase cases[] = {
      {"a press held across a tick is caught", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 0.5}, {Op::Take, 0, 0.9, 0},
        {Op::Take, 0, 1.2, 1}}},
      {"a press and release between two ticks is not caught", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 1.2}, {Op::Up, 1, 1.8},
        {Op::Take, 0, 3, 0}}},
      {"a caught press is held after the release until taken", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 0.5}, {Op::Up, 1, 1.5},
        {Op::Take, 0, 9, 1}}},
      {"taking serves the press", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 0.5}, {Op::Up, 1, 1.5},
        {Op::Take, 0, 2, 1}, {Op::Take, 0, 3, 0}}},
      {"a press made and released while the trap was off is never served", 0,
       {{Op::Down, 1, 0.5}, {Op::Up, 1, 1.5}, {Op::On, 1, 2},
        {Op::Take, 0, 5, 0}}},
      {"turning the trap on forgets a held press", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 0.5}, {Op::Up, 1, 1.5},
        {Op::On, 1, 2}, {Op::Take, 0, 5, 0}}},
      {"a button still down when its trap goes on is caught at the next tick", 0,
       {{Op::Down, 1, 0.5}, {Op::On, 1, 1.5}, {Op::Take, 0, 1.9, 0},
        {Op::Take, 0, 2, 1}}},
      {"a trap turned on exactly at a tick waits for the next one", 0,
       {{Op::Down, 1, 1}, {Op::On, 1, 2}, {Op::Take, 0, 2, 0},
        {Op::Take, 0, 3, 1}}},
      {"a press exactly at a tick is seen at that tick", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 3}, {Op::Take, 0, 3, 1}}},
      {"a release exactly at a tick is not seen at that tick", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 2.5}, {Op::Up, 1, 3},
        {Op::Take, 0, 4, 0}}},
      {"a press whose trap is off is not given", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 0.5}, {Op::Up, 1, 1.5},
        {Op::Off, 1, 2}, {Op::Take, 0, 3, 0}}},
      {"only the button whose trap is on is caught", 0,
       {{Op::On, 2, 0}, {Op::Down, 1, 0.5}, {Op::Down, 2, 0.5},
        {Op::Take, 0, 2, 2}}},
      {"both caught at one tick give both bits", 0,
       {{Op::On, 1, 0}, {Op::On, 2, 0}, {Op::Down, 1, 0.3},
        {Op::Down, 2, 0.6}, {Op::Take, 0, 1, 3}}},
      {"a button held down is caught again at the next tick after serving", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 0.5}, {Op::Take, 0, 1, 1},
        {Op::Take, 0, 1.5, 0}, {Op::Take, 0, 2, 1}}},
      {"a button held through traps off and on is caught again", 0,
       {{Op::On, 1, 0}, {Op::Down, 1, 0.5}, {Op::Take, 0, 1, 1},
        {Op::Off, 1, 1.1}, {Op::On, 1, 1.5}, {Op::Take, 0, 1.9, 0},
        {Op::Take, 0, 2, 1}}},
      {"ticks count from the caller's origin (seconds since midnight)", 655200,
       {{Op::On, 1, 0}, {Op::Down, 1, 0.5}, {Op::Take, 0, 0.99, 0},
        {Op::Take, 0, 1, 1}}},
  };
  for (const TrapCase& c : cases) {
    // Built anew, or a press kept in one case could be given in the next.
    ButtonTraps traps;
    run(traps, c);
  }
}

TEST(ButtonTraps, CaughtLooksWithoutServing) {
  ButtonTraps traps;
  traps.setTrap(1, true, 0);
  traps.buttonChanged(1, true, 0.5 * T);
  traps.buttonChanged(1, false, 1.5 * T);
  // The button was down at tick 1 and the press is kept after its release. Two looks give the same
  // 1; the take clears it, so the last look gives 0.
  EXPECT_EQ(traps.caught(2 * T), 1u);
  EXPECT_EQ(traps.caught(2 * T), 1u);
  EXPECT_EQ(traps.takeCaught(2 * T), 1u);
  EXPECT_EQ(traps.caught(2 * T), 0u);
}

TEST(ButtonTraps, NextSampleTimeWakesOnlyWhenThereIsSomethingToServe) {
  struct Case {
    const char* name;
    bool trapOn;
    double downAtTicks;  // negative: the button stays up
    std::optional<double> expectTicks;
  };
  const Case cases[] = {
      {"trap off, button down: nothing to sample", false, 3.2, {}},
      {"trap on, button up: wait for the device", true, -1, {}},
      {"trap on, button down: the next tick", true, 3.2, 4.0},
      {"a press already caught: at once, to be served", true, 0.5, 3.5},
  };
  for (const Case& c : cases) {
    ButtonTraps traps;
    if (c.trapOn) traps.setTrap(1, true, 0);
    if (c.downAtTicks >= 0) traps.buttonChanged(1, true, c.downAtTicks * T);
    // Asked at tick 3.5: a press at 3.2 has met no tick yet, so the answer is 4, while one from
    // 0.5 was caught at tick 1 and gives 3.5, the moment of asking.
    const std::optional<double> next = traps.nextSampleTime(3.5 * T);
    ASSERT_EQ(next.has_value(), c.expectTicks.has_value()) << c.name;
    if (next) {
      EXPECT_NEAR(*next / T, *c.expectTicks, 1e-9) << c.name;
    }
  }
}

TEST(ButtonTraps, NextSampleTimeFromAnExactTickIsTheFollowingTick) {
  ButtonTraps traps;
  traps.buttonChanged(2, true, 0);
  // The button is down since 0, but a trap turned on at tick 7 does not look at tick 7 itself;
  // answering 7 would wake a caller with nothing to take.
  traps.setTrap(2, true, 7 * T);
  ASSERT_TRUE(traps.nextSampleTime(7 * T).has_value());
  EXPECT_NEAR(*traps.nextSampleTime(7 * T) / T, 8.0, 1e-9);
  EXPECT_EQ(traps.takeCaught(8 * T), 2u);
}

}  // namespace
}  // namespace soundmenu
