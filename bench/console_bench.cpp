// The console path with the terminal renderer behind it: a program that
// writes one long line, or many short ones, at once. The cost per byte
// stays the same from kilobytes to megabytes, and the model hands the
// renderer bounded pieces, so a big write costs no memory in proportion.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_renderer.h"
#include "screen/screen.h"

namespace soundmenu {
namespace {

struct Drawn : ScreenObserver {
  explicit Drawn(const Screen& s) : screen(s), renderer(ansiCapabilities(256)) {}
  void consoleWritten(const ConsoleWrite& write) override {
    out.clear();
    renderer.consoleWritten(screen, write, out);
    bytes += out.size();
  }
  const Screen& screen;
  TerminalRenderer renderer;
  std::string out;
  std::size_t bytes = 0;
};

void consoleWrite(benchmark::State& state, const std::string& text) {
  Screen screen;
  Drawn drawn(screen);
  screen.setObserver(&drawn);
  for (auto _ : state) {
    screen.writeConsole(text);
    benchmark::DoNotOptimize(drawn.bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ConsoleOneLongLine(benchmark::State& state) {
  consoleWrite(state, std::string(static_cast<std::size_t>(state.range(0)), 'x'));
}
BENCHMARK(BM_ConsoleOneLongLine)->RangeMultiplier(16)->Range(4 << 10, 4 << 20);

void BM_ConsoleShortLines(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "a player's line of text\r\n";
  consoleWrite(state, text);
}
BENCHMARK(BM_ConsoleShortLines)->RangeMultiplier(16)->Range(4 << 10, 4 << 20);

}  // namespace
}  // namespace soundmenu
