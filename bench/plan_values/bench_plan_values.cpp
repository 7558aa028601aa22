// The computed values of a forest unit of 20,000 stands read by name: HMOT,
// VypoctenaTabulkovaZasoba, BON_R and DR_NAZ of every species row and
// Etaz_ZAS_CELK of every storey.  The yardstick calls the same mensuration
// functions and code-list look-ups directly with the same inputs.  The
// compartments are built (one in memory at a time) outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "forest/base/ELesObec.h"
#include "forest/base/Lescisel.h"
#include "forest/model/Dreviny.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/ObjemoveRovnice.h"
#include "forest/model/SyntetickyCelek.h"
#include "framework/Framework.h"
#include "platform/db/database.h"
#include "platform/text/regional.h"
#include "platform/ui/scripted.h"

namespace {

constexpr int kPorostuVOddeleni = 100;

// A code-list folder with the species table of the synthetic units, removed
// when the program ends.
struct SlozkaCiselniku {
    std::filesystem::path cesta =
        std::filesystem::temp_directory_path() / ("fp_bench_plan_values_" + std::to_string(::getpid()));
    SlozkaCiselniku() {
        std::filesystem::remove_all(cesta);
        std::filesystem::create_directories(cesta);
        platform::db::Database::openFolder(cesta)->runSchema(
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
    }
    ~SlozkaCiselniku() {
        std::error_code chyba;
        std::filesystem::remove_all(cesta, chyba);
    }
};

const std::filesystem::path& slozkaCiselniku() {
    static const SlozkaCiselniku slozka;
    return slozka.cesta;
}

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

std::int64_t podleJmen(forest::TOddeleni& odd) {
    std::int64_t soucet = 0;
    for (TElement* d : odd.DilecMN()->Members())
        for (TElement* p : static_cast<forest::TDilec*>(d)->PorostMN()->Members())
            for (TElement* s : static_cast<forest::TPorost*>(p)->PorostniSkupinaMN()->Members())
                for (TElement* e : static_cast<forest::TPorostniSkupina*>(s)->EtazMN()->Members()) {
                    auto* etaz = static_cast<forest::TEtaz*>(e);
                    soucet += etaz->GetPropertyValue("Etaz_ZAS_CELK").size();
                    for (TElement* r : etaz->DrevinaMN()->Members())
                        soucet += r->GetPropertyValue("HMOT").size() +
                                  r->GetPropertyValue("VypoctenaTabulkovaZasoba").size() +
                                  r->GetPropertyValue("BON_R").size() + r->GetPropertyValue("DR_NAZ").size();
                }
    return soucet;
}

std::int64_t primo(forest::TOddeleni& odd, const forest::TTabulka& dreviny) {
    namespace txt = platform::text;
    std::int64_t soucet = 0;
    for (TElement* d : odd.DilecMN()->Members())
        for (TElement* p : static_cast<forest::TDilec*>(d)->PorostMN()->Members())
            for (TElement* s : static_cast<forest::TPorost*>(p)->PorostniSkupinaMN()->Members())
                for (TElement* e : static_cast<forest::TPorostniSkupina*>(s)->EtazMN()->Members()) {
                    auto* etaz = static_cast<forest::TEtaz*>(e);
                    std::int64_t zasoba = 0;
                    for (TElement* r : etaz->DrevinaMN()->Members()) {
                        auto* dr = static_cast<forest::TDrevina*>(r);
                        zasoba += dr->ZasCel;
                        const std::string zkratka = dr->DR_ZKR();
                        soucet += static_cast<std::int64_t>(
                            txt::roundHalfEven(
                                forest::HmotaStromuDleSkupiny(dreviny, zkratka, dr->TLOUSTKA, dr->VYSKA), 2) *
                            100);
                        soucet += txt::roundHalfEvenToInt(
                            static_cast<double>(forest::TabulkoveObjemy(zkratka, dr->TLOUSTKA, dr->VYSKA).T));
                        soucet += forest::RelativniBonita(zkratka, etaz->VEK, dr->BON_A);
                        soucet += forest::HodnotaZCiselniku(dreviny, "CKOD", zkratka, "POPIS_CS").size();
                    }
                    soucet += zasoba;
                }
    return soucet;
}

template <bool PodleJmen>
void Hodnoty(benchmark::State& state) {
    pripravit();
    const int porostu = static_cast<int>(state.range(0));
    forest::TLHCMoje lhc;
    auto* hub = new forest::tciselnik(slozkaCiselniku());
    lhc.AddElement(hub);
    const forest::TTabulka dreviny = hub->tb_DrevCis();
    for (auto _ : state) {
        std::int64_t soucet = 0;
        for (int c = 1; c * kPorostuVOddeleni <= porostu; ++c) {
            state.PauseTiming();
            forest::TOddeleni* odd = forest::NactiSyntetickeOddeleni(lhc, c);
            state.ResumeTiming();
            soucet += PodleJmen ? podleJmen(*odd) : primo(*odd, dreviny);
        }
        benchmark::DoNotOptimize(soucet);
    }
    state.counters["na_porost"] =
        benchmark::Counter(static_cast<double>(porostu), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

void PodleJmen(benchmark::State& state) { Hodnoty<true>(state); }
void Primo(benchmark::State& state) { Hodnoty<false>(state); }

}  // namespace

BENCHMARK(PodleJmen)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Primo)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
