// The conditional bulk edit over a forest unit of 20,000 stands: every
// compartment made the unit's current one, then "VEK > 40 AND ZAST > 20"
// writing DR_KVAL through the record facade.  The yardstick walks the same
// rows by hand, makes them current, reads VEK and ZAST by name from the
// storey and the species and writes DR_KVAL by name.  The compartments are
// built (one in memory at a time) outside the timing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/po_oddelenich/PoOddelenich.h"
#include "forest/model/EKolDot.h"
#include "platform/text/regional.h"

namespace {

std::int32_t cislo(const std::string& text) {
    return static_cast<std::int32_t>(platform::text::textToInt(text).value_or(0));
}

std::int64_t rucne(forest::TOddeleni& odd) {
    std::int64_t zapsano = 0;
    forest::bench::ZaKazdouSkupinu(
        odd,
        [&zapsano](forest::TPorostniSkupina& s) {
            forest::TEtazMN* etaze = s.EtazMN();
            for (TElement* e : etaze->Members()) {
                etaze->SetAktualniPrvek(e);
                forest::TDrevinaMN* dreviny = static_cast<forest::TEtaz*>(e)->DrevinaMN();
                for (TElement* r : dreviny->Members()) {
                    dreviny->SetAktualniPrvek(r);
                    if (cislo(e->GetPropertyValue("VEK")) > 40 && cislo(r->GetPropertyValue("ZAST")) > 20) {
                        r->SetPropertyValue("DR_KVAL", "B");
                        ++zapsano;
                    }
                }
            }
        },
        true);
    return zapsano;
}

template <bool PresPrezentaci>
void HromadnaZmena(benchmark::State& state) {
    forest::bench::PripravModel();
    const int porostu = static_cast<int>(state.range(0));
    forest::TLHCMoje lhc;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            forest::bench::PoOddelenich(state, lhc, porostu, [&lhc](forest::TOddeleni& odd) -> std::int64_t {
                if constexpr (PresPrezentaci) {
                    forest::TLHCPrezCele prez(&lhc);
                    prez.NastavVlastnostDlePodminky("VEK > 40 AND ZAST > 20", "DR_KVAL", "B");
                    return static_cast<std::int64_t>(odd.DilecMN()->MemberCount());
                } else {
                    return rucne(odd);
                }
            }));
    state.counters["na_porost"] = forest::bench::NaPorost(porostu);
}

void Prezentace(benchmark::State& state) { HromadnaZmena<true>(state); }
void Rucne(benchmark::State& state) { HromadnaZmena<false>(state); }

}  // namespace

BENCHMARK(Prezentace)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Rucne)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
