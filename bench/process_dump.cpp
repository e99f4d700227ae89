/*
 * Records when a terminal's output grew and prints one frame of it, split wherever the output
 * paused. pumpNotingArrivals turns the pumping into a list of offsets and times; printFrame takes
 * that list with the same output string, cuts the string at the pauses and passes each piece
 * through escaped.
 */
#include "bench/process_dump.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/frame_times.h"

namespace soundmenu::bench {

namespace {

using harness::Clock;

// Reads closer than this belong to one write; the plan's gaps are longer.
constexpr auto kPartGap = std::chrono::milliseconds(kClearedFieldGapMs / 3);
// Pumping in steps this short keeps reads apart; reads that fall within one step become a single
// arrival with the time of the last.
constexpr auto kSlice = std::chrono::milliseconds(2);

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

std::vector<Arrival> pumpNotingArrivals(harness::PtyTerminal& t, Clock::time_point until) {
  std::vector<Arrival> arrivals;
  while (Clock::now() < until) {
    const std::size_t before = t.output().size();
    t.pumpFor(std::min<Clock::duration>(kSlice, until - Clock::now()));
    if (t.output().size() != before) arrivals.push_back({t.output().size(), t.lastReceived()});
  }
  return arrivals;
}

std::string escaped(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    switch (c) {
      case '\x1b': s += "\\e"; break;
      case '\r': s += "\\r"; break;
      case '\n': s += "\\n"; break;
      case '\t': s += "\\t"; break;
      case '\b': s += "\\b"; break;
      case '\\': s += "\\\\"; break;
      default:
        // The cast matters where char is signed: bytes from 0x80 up would be negative, count as
        // below 0x20, and turn UTF-8 text into hex.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
          s += hex;
        } else {
          s += c;
        }
    }
  }
  return s;
}

void printFrame(const std::string& label, const std::string& output, std::size_t first,
                Clock::time_point sent, const std::vector<Arrival>& arrivals) {
  std::printf("%s: %zu bytes\n", label.c_str(), output.size() - first);
  std::size_t from = first;
  Clock::time_point before = sent;  // the key, then the end of the part before
  std::size_t begins = 0;           // the part's first arrival
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    // A part stays open while the next arrival follows within kPartGap. With first at 100, ends at
    // 110, 150 and 170 and a pause only before the third, the parts are 50 and 20 bytes.
    if (i + 1 < arrivals.size() && arrivals[i + 1].at - arrivals[i].at < kPartGap) continue;
    const std::string_view part = std::string_view(output).substr(from, arrivals[i].end - from);
    std::printf("  +%5.1f ms %4zu B  %s\n", msBetween(before, arrivals[begins].at), part.size(),
                escaped(part).c_str());
    from = arrivals[i].end;
    before = arrivals[i].at;
    begins = i + 1;
  }
}

}  // namespace soundmenu::bench
