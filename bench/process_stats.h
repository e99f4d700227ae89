// One measured figure over several runs, and the line that reports it:
// minimum and median (the median is held to a target, as its most or its
// least), then maximum.
#pragma once

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace soundmenu::bench {

struct Series {
  enum class Bound { AtMost, AtLeast };
  std::string label;
  std::string unit;
  std::optional<double> target;  // the median must not exceed it (or fall below it)
  std::vector<double> values;
  Bound bound = Bound::AtMost;

  bool met() const { return bound == Bound::AtMost ? median() <= *target : median() >= *target; }

  double min() const { return *std::min_element(values.begin(), values.end()); }
  double max() const { return *std::max_element(values.begin(), values.end()); }
  double median() const {
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
};

inline void printHeading() {
  std::printf("%-64s %10s %10s %10s %10s\n", "", "min", "median", "max", "target");
}

inline void printSeries(const Series& s) {
  const std::string label = s.label + " (" + s.unit + ")";
  if (s.values.empty()) {
    std::printf("%-64s %10s\n", label.c_str(), "no value");
    return;
  }
  std::printf("%-64s %10.3f %10.3f %10.3f", label.c_str(), s.min(), s.median(), s.max());
  if (s.target)
    std::printf(" %s%9.3g  %s", s.bound == Series::Bound::AtLeast ? ">" : " ", *s.target,
                s.met() ? "ok" : "MISSED");
  std::printf("\n");
}

// The median of `ours` over the median of `theirs`, held to `target`.
inline void printRatio(const std::string& label, const Series& ours, const Series& theirs,
                       double target) {
  const double ratio = ours.median() / theirs.median();
  std::printf("%-64s %10s %10.3f %10s %10.3g  %s\n", (label + " (medians)").c_str(), "", ratio,
              "", target, ratio <= target ? "ok" : "MISSED");
}

}  // namespace soundmenu::bench
