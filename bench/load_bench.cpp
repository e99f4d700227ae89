// The menu list load of a full "all.fls" (4438 names, entry count 4441)
// and the drawing of the menu window, on the virtual platform.
#include <benchmark/benchmark.h>

#include <string>

#include "app/program.h"
#include "menu/window_rows.h"
#include "platform/virtual/virtual_platform.h"

namespace soundmenu {
namespace {

std::string fullFileList() {
  std::string text;
  for (int n = 1; n <= 4438; ++n) text += "TRACK" + std::to_string(n) + ".WAV\r\n";
  text += "README.TXT\r\nNEVER.WAV\r\n";
  return text;
}

void BM_LoadFullFileList(benchmark::State& state) {
  VirtualPlatform platform;
  platform.files["all.fls"] = fullFileList();
  Context ctx{platform, State{}};
  StepLoop loop{ctx};
  for (auto _ : state) {
    loop.runStep(Step::Load);
    benchmark::DoNotOptimize(ctx.state.menu[1].data());
  }
  state.counters["entries"] = ctx.state.entryCount;
}
BENCHMARK(BM_LoadFullFileList)->Unit(benchmark::kMicrosecond);

Context loadedContext(VirtualPlatform& platform) {
  platform.files["all.fls"] = fullFileList();
  Context ctx{platform, State{}};
  StepLoop(ctx).runStep(Step::Load);
  return ctx;
}

// The 23 rows alone, the cursor walking through the whole list.
void BM_DrawMenuRows(benchmark::State& state) {
  VirtualPlatform platform;
  Context ctx = loadedContext(platform);
  DrawnRows drawn;
  for (auto _ : state) {
    ctx.state.cursor = ctx.state.cursor % ctx.state.entryCount + 1;
    drawMenuRows(platform.screen(), drawn, ctx.state);
    rememberMenuRows(platform.screen(), drawn);
  }
}
BENCHMARK(BM_DrawMenuRows);

// A whole announced redraw; one clock step covers the pause, so it costs
// two readings.
void BM_AnnouncedRedraw(benchmark::State& state) {
  VirtualPlatform platform;
  platform.clockStep = 1.0;
  Context ctx = loadedContext(platform);
  StepLoop loop{ctx};
  for (auto _ : state) {
    ctx.state.cursor = ctx.state.cursor % ctx.state.entryCount + 1;
    ctx.state.announce = 1;
    loop.runStep(Step::Redraw);
    platform.consoleOutput.clear();
  }
}
BENCHMARK(BM_AnnouncedRedraw);

}  // namespace
}  // namespace soundmenu
