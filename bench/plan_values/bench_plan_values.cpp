// The computed values of a forest unit of 20,000 stands read by name: HMOT,
// VypoctenaTabulkovaZasoba, BON_R and DR_NAZ of every species row and
// Etaz_ZAS_CELK of every storey.  The yardstick calls the same mensuration
// functions and code-list look-ups directly with the same inputs.  The
// compartments are built (one in memory at a time) outside the timing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/po_oddelenich/PoOddelenich.h"
#include "forest/base/Lescisel.h"
#include "forest/model/Dreviny.h"
#include "forest/model/ObjemoveRovnice.h"
#include "platform/text/regional.h"

namespace {

// A code-list folder with the species table of the synthetic units, removed
// when the program ends.
const std::filesystem::path& slozkaCiselniku() {
    // The folder is made on the first call and shared by both benchmarks. Being static, it also
    // keeps the returned path reference valid until the program ends.
    static const forest::bench::DocasnaSlozka slozka(
        "fp_bench_plan_values",
        "CREATE TABLE \"CIS_DREV\" (\"CKOD\" CHAR(3), \"POPIS_CS\" CHAR(30), \"NKOD\" SMALLINT,"
        " \"POPIS_INT\" CHAR(30), \"CISLO_SLHP\" SMALLINT, \"POP_NEMEC\" CHAR(30), \"KOD_NEM\" CHAR(5),"
        " PRIMARY KEY (\"CKOD\"));"
        "INSERT INTO \"CIS_DREV\" VALUES ('SM', 'smrk ztepilý', 1, 'Picea abies', 1, 'Fichte', 'FI'),"
        " ('JD', 'jedle bělokorá', 2, 'Abies alba', 2, 'Tanne', 'TA'),"
        " ('BO', 'borovice lesní', 10, 'Pinus sylvestris', 10, 'Kiefer', 'KI'),"
        " ('MD', 'modřín opadavý', 20, 'Larix decidua', 20, 'Lärche', 'LA'),"
        " ('DB', 'dub letní', 30, 'Quercus robur', 30, 'Stieleiche', 'SEI'),"
        " ('BK', 'buk lesní', 40, 'Fagus sylvatica', 40, 'Buche', 'BU'),"
        " ('JS', 'jasan ztepilý', 50, 'Fraxinus excelsior', 50, 'Esche', 'ES'),"
        " ('BR', 'bříza bradavičnatá', 63, 'Betula pendula', 63, 'Birke', 'BI');");
    return slozka.cesta();
}

// Reads every value through its property name and adds up only the text lengths, which is enough
// to keep the reads from being dropped.
std::int64_t podleJmen(forest::TOddeleni& odd) {
    std::int64_t soucet = 0;
    forest::bench::ZaKazdouSkupinu(odd, [&soucet](forest::TPorostniSkupina& s) {
        for (TElement* e : s.EtazMN()->Members()) {
            auto* etaz = static_cast<forest::TEtaz*>(e);
            soucet += etaz->GetPropertyValue("Etaz_ZAS_CELK").size();
            for (TElement* r : etaz->DrevinaMN()->Members())
                soucet += r->GetPropertyValue("HMOT").size() + r->GetPropertyValue("VypoctenaTabulkovaZasoba").size() +
                          r->GetPropertyValue("BON_R").size() + r->GetPropertyValue("DR_NAZ").size();
        }
    });
    return soucet;
}

// Takes the inputs straight from the fields and calls the functions itself. It adds up values
// where podleJmen() adds text lengths, so the two sums differ by design and only the times can be
// compared.
std::int64_t primo(forest::TOddeleni& odd, const forest::TTabulka& dreviny) {
    namespace txt = platform::text;
    std::int64_t soucet = 0;
    forest::bench::ZaKazdouSkupinu(odd, [&](forest::TPorostniSkupina& s) {
        for (TElement* e : s.EtazMN()->Members()) {
            auto* etaz = static_cast<forest::TEtaz*>(e);
            // Counterpart of Etaz_ZAS_CELK: the storey's total is gathered from its species rows
            // in the same pass and added once after them.
            std::int64_t zasoba = 0;
            for (TElement* r : etaz->DrevinaMN()->Members()) {
                auto* dr = static_cast<forest::TDrevina*>(r);
                zasoba += dr->ZasCel;
                const std::string zkratka = dr->DR_ZKR();
                // Rounds to two decimals with ties to even, then scales to a whole number for the
                // sum: 0.125 becomes 0.12 and adds 12.
                soucet += static_cast<std::int64_t>(
                    txt::roundHalfEven(forest::HmotaStromuDleSkupiny(dreviny, zkratka, dr->TLOUSTKA, dr->VYSKA), 2) *
                    100);
                soucet += txt::roundHalfEvenToInt(
                    static_cast<double>(forest::TabulkoveObjemy(zkratka, dr->TLOUSTKA, dr->VYSKA).T));
                // The age comes from the storey, the site class from the species row, so this call
                // needs both levels.
                soucet += forest::RelativniBonita(zkratka, etaz->VEK, dr->BON_A);
                soucet += forest::HodnotaZCiselniku(dreviny, "CKOD", zkratka, "POPIS_CS").size();
            }
            soucet += zasoba;
        }
    });
    return soucet;
}

// The flag picks the side being measured, while setup, loop and counter stay common to both. The
// choice is an ordinary conditional, so both branches must compile in either instantiation.
template <bool PodleJmen>
void Hodnoty(benchmark::State& state) {
    forest::bench::PripravModel();
    const int porostu = static_cast<int>(state.range(0));
    forest::TLHCMoje lhc;
    // Attached to the unit before any compartment is built, because podleJmen() is handed nothing
    // but the compartment. It stays in place for all iterations.
    auto* hub = new forest::tciselnik(slozkaCiselniku());
    lhc.AddElement(hub);
    // Fetched once ahead of the loop, so primo() is timed without the cost of getting the table;
    // it still pays for each look-up in it.
    const forest::TTabulka dreviny = hub->tb_DrevCis();
    for (auto _ : state)
        benchmark::DoNotOptimize(forest::bench::PoOddelenich(state, lhc, porostu, [&](forest::TOddeleni& odd) {
            return PodleJmen ? podleJmen(odd) : primo(odd, dreviny);
        }));
    state.counters["na_porost"] = forest::bench::NaPorost(porostu);
}

// The plain wrappers give the two instantiations readable names in the report.
void PodleJmen(benchmark::State& state) { Hodnoty<true>(state); }
void Primo(benchmark::State& state) { Hodnoty<false>(state); }

}  // namespace

// Iteration counts and rates follow wall time instead of processor time; both sides must use the
// same clock and size to stay comparable.
BENCHMARK(PodleJmen)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Primo)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
