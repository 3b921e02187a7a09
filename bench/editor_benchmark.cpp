// The editor's history: the heap a thousand drawing steps take, as the C
// library counts the bytes in use (the README's figure; the budget is
// 10 MB), and the time of one step through a tool (Google Benchmark).
#include "editor/tools.hpp"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

void Scribble(LogoCanvas& canvas, Tool& tool, int i) {
    const Point from{i % kLogoWidth, i % kLogoHeight};
    tool.Press(canvas, from, {static_cast<std::uint8_t>(1 + i % 3), Shape::Outline});
    tool.Release(canvas, {kLogoWidth - 1 - from.x, kLogoHeight - 1 - from.y});
}

void BM_ThousandStepsHeap(benchmark::State& state) {
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        LogoCanvas canvas;
        const auto line = MakeLine();
        for (int i = 0; i < 1000; ++i)
            Scribble(canvas, *line, i);
        const std::size_t after = mallinfo2().uordblks;
        state.counters["heap_MB"] = static_cast<double>(after - before) / 1e6;
        state.counters["budget_MB"] = 10;
        benchmark::DoNotOptimize(canvas.Composed());
    }
}
BENCHMARK(BM_ThousandStepsHeap)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LineStep(benchmark::State& state) {
    LogoCanvas canvas;
    const auto line = MakeLine();
    int i = 0;
    for (auto _ : state)
        Scribble(canvas, *line, i++);
}
BENCHMARK(BM_LineStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
