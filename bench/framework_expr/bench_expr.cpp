// Conditions are compiled per use and evaluated once per record of a whole
// unit.  Measured on 100,000 elements:
//   - a condition of four comparisons joined by AND and OR, compiled once and
//     evaluated against every element, beside a hand-written C++ predicate
//     over the same elements (the ratio is printed as "compiled/hand");
//   - compiling the same condition 100,000 times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Elements.h"
#include "framework/creacond.h"

// A stand-like element with the four properties the condition reads.
class TBenchPorost : public TOwnerEntity {
    FP_CLASS(TBenchPorost, TOwnerEntity)
public:
    std::int32_t ODD = 0;
    std::int32_t VEK = 0;
    std::string DR;
    double ZAKM = 0;
};

FP_DEFINE_CLASS(TBenchPorost,
    fw::field<&Self::ODD>("ODD"),
    fw::field<&Self::VEK>("VEK"),
    fw::field<&Self::DR>("DR"),
    fw::field<&Self::ZAKM>("ZAKM"))

namespace {

constexpr int kCount = 100'000;
// AND and OR bind equally, left to right: ((a AND b) OR c) AND d.
constexpr const char* kCondition = "(ODD > 5) AND (VEK < 80) OR (DR = 'SM') AND (ZAKM = 2.5)";

bool handWritten(const TBenchPorost& p) {
    return ((p.ODD > 5 && p.VEK < 80) || p.DR == "SM") && std::fabs(p.ZAKM - 2.5) < 1e-13;
}

const std::vector<std::unique_ptr<TBenchPorost>>& elements() {
    static const auto all = [] {
        static const char* const species[] = {"SM", "BO", "BK", "DB", "MD"};
        static const double stocking[] = {2.5, 1.0, 3.0};
        std::vector<std::unique_ptr<TBenchPorost>> v;
        v.reserve(kCount);
        std::uint32_t x = 12345;
        for (int i = 0; i < kCount; ++i) {
            x = x * 1664525u + 1013904223u;
            auto p = std::make_unique<TBenchPorost>();
            p->ODD = 1 + static_cast<int>((x >> 8) % 10);
            p->VEK = 10 + static_cast<int>((x >> 12) % 140);
            p->DR = species[(x >> 20) % 5];
            p->ZAKM = stocking[(x >> 24) % 3];
            v.push_back(std::move(p));
        }
        return v;
    }();
    return all;
}

int countCompiled(TCondition& cond) {
    int n = 0;
    for (const auto& p : elements()) {
        cond.SetInstance(0, p.get());
        n += cond.Evaluate() ? 1 : 0;
    }
    return n;
}

int countHandWritten() {
    int n = 0;
    for (const auto& p : elements()) n += handWritten(*p) ? 1 : 0;
    return n;
}

void BM_EvaluateCompiled(benchmark::State& state) {
    auto cond = fw::CompileCondition(kCondition);
    if (countCompiled(*cond) != countHandWritten()) throw std::logic_error("the condition and the predicate differ");
    for (auto _ : state) benchmark::DoNotOptimize(countCompiled(*cond));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCount);
}
BENCHMARK(BM_EvaluateCompiled)->Unit(benchmark::kMillisecond);

void BM_HandWrittenPredicate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(countHandWritten());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCount);
}
BENCHMARK(BM_HandWrittenPredicate)->Unit(benchmark::kMillisecond);

// Both over the same elements in each iteration; the counters give the time
// per element of each and their ratio.
void BM_CompiledVersusHandWritten(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto cond = fw::CompileCondition(kCondition);
    double compiledNs = 0, handNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(countCompiled(*cond));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(countHandWritten());
        const auto t2 = Clock::now();
        compiledNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        handNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double per = static_cast<double>(state.iterations()) * kCount;
    state.counters["compiled_ns/element"] = compiledNs / per;
    state.counters["hand_ns/element"] = handNs / per;
    state.counters["compiled/hand"] = handNs > 0 ? compiledNs / handNs : 0;
}
BENCHMARK(BM_CompiledVersusHandWritten)->Unit(benchmark::kMillisecond);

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
