// The soak in a thousand actions per menu size, for valgrind to watch for
// leaks and bad accesses (see CMakeLists.txt). It also counts the bytes the
// program holds through operator new and fails when they grow over the run:
// a list that only grows is freed at the end and no leak check sees it.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "tests/reliability/soak.h"

namespace {

long liveBytes = 0;

void* allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  liveBytes += static_cast<long>(malloc_usable_size(p));
  return p;
}

void release(void* p) {
  if (p == nullptr) return;
  liveBytes -= static_cast<long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

int main() {
  constexpr long kActionsPerSize = 1000;
  // What a long play list or a long search may hold at one moment.
  constexpr long kAllowedGrowth = 64 * 1024;
  int status = 0;
  for (const int names : {0, 1, 23, 24, 4438}) {
    long settled = 0, highest = 0;
    const auto probe = [&](long actions) {
      if (actions == kActionsPerSize / 4) settled = liveBytes;
      if (actions > kActionsPerSize / 4) highest = std::max(highest, liveBytes);
    };
    const auto report = soundmenu::soak::runSoak(names, kActionsPerSize, 2000u + names, probe);
    std::printf("%4d names: %ld actions, %ld choices, %ld runs, %ld exits; %ld bytes held "
                "after a quarter, at most %ld after\n",
                names, report.actions, report.choices, report.runs, report.exits, settled,
                highest);
    if (!report.failure.empty()) {
      std::printf("  %s\n", report.failure.c_str());
      status = 1;
    }
    if (highest - settled > kAllowedGrowth) {
      std::printf("  the memory held grew by %ld bytes\n", highest - settled);
      status = 1;
    }
  }
  return status;
}
