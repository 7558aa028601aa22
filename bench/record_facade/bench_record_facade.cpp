// The conditional bulk edit over a forest unit of 20,000 stands: every
// compartment made the unit's current one, then "VEK > 40 AND ZAST > 20"
// writing DR_KVAL through the record facade.  The yardstick walks the same
// rows by hand, makes them current, reads VEK and ZAST by name from the
// storey and the species and writes DR_KVAL by name.  The compartments are
// built (one in memory at a time) outside the timing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "forest/base/ELesObec.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/EKolDot.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/SyntetickyCelek.h"
#include "framework/Framework.h"
#include "platform/text/regional.h"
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

std::int32_t cislo(const std::string& text) {
    return static_cast<std::int32_t>(platform::text::textToInt(text).value_or(0));
}

std::int64_t rucne(forest::TOddeleni& odd) {
    std::int64_t zapsano = 0;
    forest::TDilecMN* dilce = odd.DilecMN();
    for (TElement* d : dilce->Members()) {
        dilce->SetAktualniPrvek(d);
        forest::TPorostMN* porosty = static_cast<forest::TDilec*>(d)->PorostMN();
        for (TElement* p : porosty->Members()) {
            porosty->SetAktualniPrvek(p);
            forest::TPorostniSkupinaMN* skupiny = static_cast<forest::TPorost*>(p)->PorostniSkupinaMN();
            for (TElement* s : skupiny->Members()) {
                skupiny->SetAktualniPrvek(s);
                forest::TEtazMN* etaze = static_cast<forest::TPorostniSkupina*>(s)->EtazMN();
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
            }
        }
    }
    return zapsano;
}

template <bool PresPrezentaci>
void HromadnaZmena(benchmark::State& state) {
    pripravit();
    const int porostu = static_cast<int>(state.range(0));
    forest::TLHCMoje lhc;
    for (auto _ : state) {
        std::int64_t soucet = 0;
        for (int c = 1; c * kPorostuVOddeleni <= porostu; ++c) {
            state.PauseTiming();
            forest::TOddeleni* odd = forest::NactiSyntetickeOddeleni(lhc, c);
            state.ResumeTiming();
            if constexpr (PresPrezentaci) {
                forest::TLHCPrezCele prez(&lhc);
                prez.NastavVlastnostDlePodminky("VEK > 40 AND ZAST > 20", "DR_KVAL", "B");
                soucet += odd->DilecMN()->MemberCount();
            } else {
                soucet += rucne(*odd);
            }
        }
        benchmark::DoNotOptimize(soucet);
    }
    state.counters["na_porost"] =
        benchmark::Counter(static_cast<double>(porostu), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

void Prezentace(benchmark::State& state) { HromadnaZmena<true>(state); }
void Rucne(benchmark::State& state) { HromadnaZmena<false>(state); }

}  // namespace

BENCHMARK(Prezentace)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Rucne)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
