// Group jumps over a full directory: the usual jump to a neighbouring group,
// and jumps that try every code up to the end of their range and find none.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "menu/navigation.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/support/menu_fixture.h"

namespace soundmenu {
namespace {

constexpr int kNames = 4438;

// `kNames` sorted names whose initials are spread evenly over `initials`.
std::vector<std::string> namesOver(std::string_view initials) {
  std::vector<std::string> names;
  for (int i = 0; i < kNames; ++i) {
    std::string name(1, initials[i * initials.size() / kNames]);
    name += std::to_string(10000 + i);
    name += ".wav";
    names.push_back(std::move(name));
  }
  return names;
}

struct Menu {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  explicit Menu(std::string_view initials) {
    testing::setMenu(ctx.state, namesOver(initials));
  }
};

void BM_GroupForwardThenBack(benchmark::State& state) {
  Menu menu("0123456789abcdefghijklmnopqrstuvwxyz");
  const int middle = menu.ctx.state.entryCount / 2;
  for (auto _ : state) {
    menu.ctx.state.cursor = middle;
    benchmark::DoNotOptimize(groupForward(menu.ctx));
    benchmark::DoNotOptimize(groupBack(menu.ctx));
  }
}
BENCHMARK(BM_GroupForwardThenBack);

// One group of "z" names: group back tries every code from 121 down to 32.
void BM_GroupBackFindingNothing(benchmark::State& state) {
  Menu menu("z");
  for (auto _ : state) {
    menu.ctx.state.cursor = 4;
    benchmark::DoNotOptimize(groupBack(menu.ctx));
  }
}
BENCHMARK(BM_GroupBackFindingNothing);

// One group of "a" names: group forward tries every code from 98 up to 128.
void BM_GroupForwardFindingNothing(benchmark::State& state) {
  Menu menu("a");
  for (auto _ : state) {
    menu.ctx.state.cursor = 4;
    benchmark::DoNotOptimize(groupForward(menu.ctx));
  }
}
BENCHMARK(BM_GroupForwardFindingNothing);

}  // namespace
}  // namespace soundmenu
