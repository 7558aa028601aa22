// Writing and reading back a model file of 100,000 elements with five stored
// properties each (an integer, a float, a text, a Boolean and a character),
// in groups of 1,000 under one root.  Prints elements per second for each
// direction.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/E_Class.h"
#include "framework/Elements.h"
#include "framework/Framework.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"

namespace {

// Builds a three-level tree in memory (root, groups, items) and measures turning it into a string
// and back, with no disk access involved. The write benchmark keeps one tree and serialises it in
// each pass. The read benchmark serialises a tree once before the timing and rebuilds it from that
// string in each pass.
constexpr int kGroups = 100;
constexpr int kPerGroup = 1000;

class TBenchModelItem : public TOwnerEntity {
    FP_CLASS(TBenchModelItem, TOwnerEntity)
public:
    std::int32_t Kod = 0;
    double Plocha = 0;
    std::string Popis;
    bool Platny = false;
    char Znak = ' ';
};

}  // namespace

FP_DEFINE_CLASS(TBenchModelItem,
    fw::field<&Self::Kod>("Kod"),
    fw::field<&Self::Plocha>("Plocha"),
    fw::field<&Self::Popis>("Popis"),
    fw::field<&Self::Platny>("Platny"),
    fw::field<&Self::Znak>("Znak"))

namespace {

std::unique_ptr<TOwnerEntity> buildModel() {
    fw::registerFramework();
    // The initialiser of the static runs once per process, although both benchmarks call
    // buildModel.
    static const bool registered = [] {
        RegisterElementClass(TBenchModelItem::staticClass());
        return true;
    }();
    (void)registered;
    auto root = std::make_unique<TOwnerEntity>("model");
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new TOwnerEntity("skupina " + std::to_string(g));
        root->AddElement(group);
        for (int i = 0; i < kPerGroup; ++i) {
            auto* e = new TBenchModelItem;
            e->SetName("prvek " + std::to_string(i));
            // Unique over the whole model, from 1 to 100,000: item 5 of group 2 gets 2 * 1000 + 5
            // + 1 = 2006.
            e->Kod = g * kPerGroup + i + 1;
            e->Plocha = 0.25 * (i + 1);
            e->Popis = "porost č. " + std::to_string(i);
            e->Platny = i % 2 == 0;
            e->Znak = static_cast<char>('A' + i % 26);
            group->AddElement(e);
        }
    }
    return root;
}

// Counts the items only; the 100 groups and the root are written and read too but are left out of
// the rate.
constexpr double kElements = kGroups * kPerGroup;

void BM_WriteModel(benchmark::State& state) {
    auto model = buildModel();
    std::size_t bytes = 0;
    for (auto _ : state) {
        fw::ModelWriter writer;
        const std::string file = writer.Write(model.get());
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    // The library multiplies the value by the number of passes and divides by the time: 10 passes
    // in 2 s give 500,000 elements/s.
    state.counters["elements/s"] = benchmark::Counter(kElements, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteModel)->Unit(benchmark::kMillisecond);

void BM_ReadModel(benchmark::State& state) {
    std::string file;
    {
        // The inner block frees the model and the writer before the timing starts, leaving only
        // the text.
        auto model = buildModel();
        fw::ModelWriter writer;
        file = writer.Write(model.get());
    }
    for (auto _ : state) {
        fw::ModelReader reader;
        std::unique_ptr<TElement> root(reader.Read(file));
        // Freeing the tree is kept out of the time. Without the explicit reset it would be
        // destroyed at the end of the pass, with the clock running.
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.counters["elements/s"] = benchmark::Counter(kElements, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
