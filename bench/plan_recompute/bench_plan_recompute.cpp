// Recomputing every storey of a synthetic forest unit (the stocks of every
// species row with their thinning and felling volumes, then the partial areas
// of every stand group) against a loop that makes the same mensuration calls
// (table stock, basal area, mean-stem volume) for the same species rows.
// The compartments are built (one in memory at a time) outside the timing.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/po_oddelenich/PoOddelenich.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/model/ObjemoveRovnice.h"

namespace {

using forest::bench::ZaKazdouSkupinu;

std::int64_t prepocet(forest::TOddeleni& odd) {
    std::int64_t soucet = 0;
    ZaKazdouSkupinu(odd, [&soucet](forest::TPorostniSkupina& p) {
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
    ZaKazdouSkupinu(odd, [&soucet](forest::TPorostniSkupina& p) {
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
    forest::bench::PripravModel();
    const int porostu = static_cast<int>(state.range(0));
    forest::TLHCMoje lhc;
    for (auto _ : state)
        benchmark::DoNotOptimize(forest::bench::PoOddelenich(
            state, lhc, porostu, [](forest::TOddeleni& odd) { return Prepocet ? prepocet(odd) : primo(odd); }));
    state.counters["na_porost"] = forest::bench::NaPorost(porostu);
}

void Prepocet(benchmark::State& state) { Hodnoty<true>(state); }
void Primo(benchmark::State& state) { Hodnoty<false>(state); }

}  // namespace

BENCHMARK(Prepocet)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Primo)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
