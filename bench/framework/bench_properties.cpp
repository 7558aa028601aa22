// Reading and writing an integer and a float published property by name as
// text, against direct member access with the same text conversion, on a
// class with a few hundred published properties.  Prints the time of each
// way and the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "framework/Elements.h"
#include "framework/E_props.h"
#include "framework/StrHelpers.h"
#include "platform/text/regional.h"

namespace {

// Times four kinds of access (get and set, integer and float), each once through the property
// table of TBenchElement and once on the member itself. The functions come in pairs whose names
// differ only in the ending ByName or Direct. RatioReporter stores the time of each run under its
// full name while still printing the usual table, and main then joins the pairs by those names and
// divides. Renaming a function or changing the iteration count therefore makes its row vanish
// without an error.
constexpr int kFillers = 300;
// The library appends this count to the run names, and main searches for the literal
// "/iterations:1000000", so both have to change together.
constexpr benchmark::IterationCount kIterations = 1000000;

class TBenchElement : public TOwnerEntity {
    FP_CLASS(TBenchElement, TOwnerEntity)
public:
    std::int32_t Pocet = 12345;
    double Plocha = 12.75;
    std::int32_t Filler(int index) const { return index; }
};

std::vector<fw::PropInfo> benchTable() {
    using Self = TBenchElement;
    std::vector<fw::PropInfo> table;
    for (int i = 0; i < kFillers; ++i) {
        // "VLASTNOST_" takes 10 characters, the number 3 and the terminator 1, so 14 of the 16 are
        // used.
        char name[16];
        std::snprintf(name, sizeof name, "VLASTNOST_%03d", i);
        table.push_back(fw::ro<&Self::Filler>(name).withIndex(i));
        // At i = 150 the two measured properties follow 151 fillers and precede 149, so a scan
        // from either end of the table would pass about half of it first.
        if (i == kFillers / 2) {
            table.push_back(fw::field<&Self::Pocet>("Pocet"));
            table.push_back(fw::field<&Self::Plocha>("Plocha"));
        }
    }
    return table;
}

}  // namespace

FP_DEFINE_CLASS_TABLE(TBenchElement, benchTable)

namespace {

void GetIntegerByName(benchmark::State& state) {
    TBenchElement e;
    // The table spells the name "Pocet", so this read also depends on a lookup that ignores case.
    for (auto _ : state) benchmark::DoNotOptimize(e.GetPropertyValue("POCET"));
}
void GetIntegerDirect(benchmark::State& state) {
    TBenchElement e;
    for (auto _ : state) {
        // Letting the address escape makes the compiler assume that the member may have changed;
        // otherwise it could convert the constant 12345 once for the whole loop.
        benchmark::DoNotOptimize(&e);
        benchmark::DoNotOptimize(std::to_string(e.Pocet));
    }
}
void SetIntegerByName(benchmark::State& state) {
    TBenchElement e;
    const std::string text = "4711";
    for (auto _ : state) benchmark::DoNotOptimize(e.SetPropertyValue("Pocet", text));
}
void SetIntegerDirect(benchmark::State& state) {
    TBenchElement e;
    const std::string text = "4711";
    for (auto _ : state) {
        benchmark::DoNotOptimize(&e);
        e.Pocet = static_cast<std::int32_t>(platform::text::textToInt(text).value_or(0));
        // Forces the store to count as visible in each pass, so that a million equal writes are
        // not merged into one.
        benchmark::ClobberMemory();
    }
}
void GetFloatByName(benchmark::State& state) {
    TBenchElement e;
    for (auto _ : state) benchmark::DoNotOptimize(e.GetPropertyValue("plocha"));
}
void GetFloatDirect(benchmark::State& state) {
    TBenchElement e;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&e);
        benchmark::DoNotOptimize(platform::text::floatToText(e.Plocha));
    }
}
void SetFloatByName(benchmark::State& state) {
    TBenchElement e;
    const std::string text = "3,25";
    for (auto _ : state) benchmark::DoNotOptimize(e.SetPropertyValue("Plocha", text));
}
void SetFloatDirect(benchmark::State& state) {
    TBenchElement e;
    const std::string text = "3,25";
    for (auto _ : state) {
        benchmark::DoNotOptimize(&e);
        e.Plocha = StrToFloatDotOrComma(text);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(GetIntegerByName)->Iterations(kIterations);
BENCHMARK(GetIntegerDirect)->Iterations(kIterations);
BENCHMARK(SetIntegerByName)->Iterations(kIterations);
BENCHMARK(SetIntegerDirect)->Iterations(kIterations);
BENCHMARK(GetFloatByName)->Iterations(kIterations);
BENCHMARK(GetFloatDirect)->Iterations(kIterations);
BENCHMARK(SetFloatByName)->Iterations(kIterations);
BENCHMARK(SetFloatDirect)->Iterations(kIterations);

// Collects the times to print the ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Time per iteration, in nanoseconds because no benchmark here sets another unit. A
        // repeated run of the same name overwrites the earlier one.
        for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-22s %12s %12s %8s\n", "1 000 000 times", "by name", "direct", "ratio");
    for (const char* work : {"GetInteger", "SetInteger", "GetFloat", "SetFloat"}) {
        const auto byName = reporter.seconds.find(std::string(work) + "ByName/iterations:1000000");
        const auto direct = reporter.seconds.find(std::string(work) + "Direct/iterations:1000000");
        // A filter on the command line can leave out either half of a pair; no ratio is printed
        // then.
        if (byName == reporter.seconds.end() || direct == reporter.seconds.end()) continue;
        std::printf("%-22s %9.1f ns %9.1f ns %8.2f\n", work, byName->second, direct->second,
                    byName->second / direct->second);
    }
    benchmark::Shutdown();
    return 0;
}
