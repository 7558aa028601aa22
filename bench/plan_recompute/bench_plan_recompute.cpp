// Recomputing every storey of a synthetic forest unit (the stocks of every
// species row with their thinning and felling volumes, then the partial areas
// of every stand group) against a loop that makes the same mensuration calls
// (table stock, basal area, mean-stem volume) for the same species rows.
// The compartments are built (one in memory at a time) outside the timing.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "forest/base/ELesObec.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/ObjemoveRovnice.h"
#include "forest/model/SyntetickyCelek.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

namespace {

constexpr int kPorostuVOddeleni = 100;

void pripravit() {
    static bool hotovo = [] {
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerForestModel();
        platform::ui::installScripted();
        return true;
    }();
    (void)hotovo;
}

template <class F>
void kazdaSkupina(forest::TOddeleni& odd, F f) {
    for (TElement* d : odd.DilecMN()->Members())
        for (TElement* p : static_cast<forest::TDilec*>(d)->PorostMN()->Members())
            for (TElement* s : static_cast<forest::TPorost*>(p)->PorostniSkupinaMN()->Members())
                f(*static_cast<forest::TPorostniSkupina*>(s));
}

std::int64_t prepocet(forest::TOddeleni& odd) {
    std::int64_t soucet = 0;
    kazdaSkupina(odd, [&soucet](forest::TPorostniSkupina& p) {
        for (TElement* e : p.EtazMN()->Members()) {
            auto* etaz = static_cast<forest::TEtaz*>(e);
            forest::PrepoctiZasobyEtaze(*etaz);
            forest::PrepoctiTOetaze(*etaz);
            soucet += etaz->ZAKM;
        }
        forest::RozdelParcialniPlochy(p);
    });
    return soucet;
}

std::int64_t primo(forest::TOddeleni& odd) {
    std::int64_t soucet = 0;
    kazdaSkupina(odd, [&soucet](forest::TPorostniSkupina& p) {
        for (TElement* e : p.EtazMN()->Members())
            for (TElement* r : static_cast<forest::TEtaz*>(e)->DrevinaMN()->Members()) {
                auto* dr = static_cast<forest::TDrevina*>(r);
                const auto objemy = forest::TabulkoveObjemy(dr->GetDR_ZKR(), dr->TLOUSTKA, dr->VYSKA);
                soucet += static_cast<std::int64_t>(objemy.T);
                soucet += static_cast<std::int64_t>(forest::VycetniZakladna(dr->GetDR_ZKR(), dr->TLOUSTKA, dr->VYSKA));
                soucet += static_cast<std::int64_t>(objemy.M * 1000);
            }
    });
    return soucet;
}

template <bool Prepocet>
void Hodnoty(benchmark::State& state) {
    pripravit();
    const int porostu = static_cast<int>(state.range(0));
    forest::TLHCMoje lhc;
    for (auto _ : state) {
        std::int64_t soucet = 0;
        for (int c = 1; c * kPorostuVOddeleni <= porostu; ++c) {
            state.PauseTiming();
            forest::TOddeleni* odd = forest::NactiSyntetickeOddeleni(lhc, c);
            state.ResumeTiming();
            soucet += Prepocet ? prepocet(*odd) : primo(*odd);
        }
        benchmark::DoNotOptimize(soucet);
    }
    state.counters["na_porost"] =
        benchmark::Counter(static_cast<double>(porostu), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

void Prepocet(benchmark::State& state) { Hodnoty<true>(state); }
void Primo(benchmark::State& state) { Hodnoty<false>(state); }

}  // namespace

BENCHMARK(Prepocet)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Primo)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
