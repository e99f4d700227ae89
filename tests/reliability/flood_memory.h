// Resident memory of the program under test, for the tests that flood it.
//
// A plain build is held to an absolute bound. Under the sanitizers the
// program starts at tens of megabytes and freed memory is held back for a
// while before it is used again, so there the bound is on the growth past
// the settled menu, with that hold-back made small for the child.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace soundmenu::reliability {

inline constexpr long kFloodBoundKb = 8 * 1024;

// VmRSS of `pid` from /proc/PID/status, in kB; -1 when it cannot be read.
long residentKb(pid_t pid);

// The environment a flooded program runs with (see above).
std::pair<std::string, std::string> floodEnvironment();

// Checks the program's resident memory against the bound, given what it
// held when the menu had settled.
::testing::AssertionResult memoryBounded(pid_t pid, long settledKb);

}  // namespace soundmenu::reliability
