// Every byte of a key's frame, to read where the bytes go: the frame as the
// parts that left apart (the plan's gaps), each on a line of its own with
// its size, control bytes spelled out (\e for ESC).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/pty_terminal.h"

namespace soundmenu::bench {

// Where the output stood after each read that brought bytes, and when.
struct Arrival {
  std::size_t end;
  harness::Clock::time_point at;
};

/// Pumps the terminal until `until`, noting each arrival.
std::vector<Arrival> pumpNotingArrivals(harness::PtyTerminal& t, harness::Clock::time_point until);

/// `bytes` with ESC as \e and the other control bytes as \r, \n, \t, \b or \xNN.
std::string escaped(std::string_view bytes);

/// Prints the output from `first` on as the parts that left at least a few
/// milliseconds apart, each with its gap after the one before and its size.
void printFrame(const std::string& label, const std::string& output, std::size_t first,
                harness::Clock::time_point sent, const std::vector<Arrival>& arrivals);

}  // namespace soundmenu::bench
