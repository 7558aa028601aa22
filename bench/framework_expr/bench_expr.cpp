// Conditions are compiled per use and evaluated once per record of a whole
// unit.  Measured: compiling a condition of four comparisons joined by AND and
// OR, 100,000 times.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "framework/creacond.h"

namespace {

constexpr int kCount = 100'000;
constexpr const char* kCondition = "(ODD > 5) AND (VEK < 80) OR (DR = 'SM') AND (ZAKM = 2.5)";

void BM_CompileCondition(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            auto cond = fw::CompileCondition(kCondition);
            benchmark::DoNotOptimize(cond.get());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCount);
    state.counters["compilations/s"] = benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CompileCondition)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
