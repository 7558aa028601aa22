// One million evaluations of the volume equations over mixed species groups,
// diameters and heights, reported as evaluations per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forest/model/ObjemoveRovnice.h"

namespace {

constexpr int kPocetVypoctu = 1'000'000;

struct Vstup {
    const char* zkratka;
    int d, h;
};

// A fixed pseudo-random mix: every species group with an equation (and a few
// abbreviations within the groups), diameters 6..65 cm, heights 6..50 m.
const std::vector<Vstup>& Vstupy() {
    static const std::vector<Vstup> vstupy = [] {
        static const char* const zkratky[] = {"SM", "BO", "MD", "JD", "DB", "BK", "JS", "BR", "OL", "TP", "HB",
                                              "AK", "DG", "SMX", "DBZ", "LP", "JV", "BRK", "OS", "JDO"};
        std::vector<Vstup> v;
        v.reserve(kPocetVypoctu);
        std::uint32_t x = 12345;
        for (int i = 0; i < kPocetVypoctu; ++i) {
            x = x * 1664525u + 1013904223u;
            const char* z = zkratky[(x >> 8) % std::size(zkratky)];
            v.push_back({z, 6 + static_cast<int>((x >> 16) % 60), 6 + static_cast<int>((x >> 24) % 45)});
        }
        return v;
    }();
    return vstupy;
}

void BM_TabulkoveObjemy(benchmark::State& state) {
    const std::vector<Vstup>& vstupy = Vstupy();
    for (auto _ : state) {
        long double soucet = 0;
        for (const Vstup& v : vstupy) soucet += forest::TabulkoveObjemy(v.zkratka, v.d, v.h).T;
        benchmark::DoNotOptimize(soucet);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPocetVypoctu);
    state.counters["evaluations/s"] =
        benchmark::Counter(kPocetVypoctu, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TabulkoveObjemy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
