// The code-list checks of the record facade over a forest unit of 20,000
// stands: the condition "CisKU_KODvPoradku = 0 OR CisTER_TYPvPoradku = 0"
// evaluated on every stand group made current.  The yardstick looks up the
// same cadastre and technology-type codes directly with HodnotaZCiselniku.
// The compartments are built (one in memory at a time) outside the timing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "forest/base/ELesObec.h"
#include "forest/base/LesPodminky.h"
#include "forest/base/Lescisel.h"
#include "forest/model/EKolDot.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/SyntetickyCelek.h"
#include "framework/Framework.h"
#include "platform/db/database.h"
#include "platform/ui/scripted.h"

namespace {

constexpr int kPorostuVOddeleni = 100;
constexpr int kKatastru = 50;

// A code-list folder with the cadastre and technology-type tables, removed
// when the program ends.
struct SlozkaCiselniku {
    std::filesystem::path cesta =
        std::filesystem::temp_directory_path() / ("fp_bench_facade_checks_" + std::to_string(::getpid()));
    SlozkaCiselniku() {
        std::filesystem::remove_all(cesta);
        std::filesystem::create_directories(cesta);
        std::string sql =
            "CREATE TABLE \"KU6\" (\"Kod\" CHAR(10), \"POPIS\" CHAR(40), PRIMARY KEY (\"Kod\"));"
            "CREATE TABLE \"CIS_TETY\" (\"Kod\" CHAR(4), \"POPIS\" CHAR(40), PRIMARY KEY (\"Kod\"));";
        for (int i = 0; i < kKatastru; ++i)
            sql += "INSERT INTO \"KU6\" VALUES ('" + std::to_string(600000 + i) + "', 'Katastr " +
                   std::to_string(i) + "');";
        for (int i = 11; i <= 59; ++i)
            sql += "INSERT INTO \"CIS_TETY\" VALUES ('" + std::to_string(i) + "', 'Typ " + std::to_string(i) + "');";
        platform::db::Database::openFolder(cesta)->runSchema(sql);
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

// Codes for every stand group: most known, one in seven missing from its table.
void doplnKody(forest::TOddeleni& odd) {
    int i = 0;
    for (TElement* d : odd.DilecMN()->Members())
        for (TElement* p : static_cast<forest::TDilec*>(d)->PorostMN()->Members())
            for (TElement* s : static_cast<forest::TPorost*>(p)->PorostniSkupinaMN()->Members()) {
                auto* psk = static_cast<forest::TPorostniSkupina*>(s);
                psk->KU_KOD = 600000 + (i % 7 == 3 ? 999 : i % kKatastru);
                psk->TER_TYP = std::to_string(i % 11 == 5 ? 99 : 11 + i % 40);
                ++i;
            }
}

template <class Skupina>
void zaKazdouSkupinu(forest::TOddeleni& odd, Skupina&& skupina) {
    forest::TDilecMN* dilce = odd.DilecMN();
    for (TElement* d : dilce->Members()) {
        dilce->SetAktualniPrvek(d);
        forest::TPorostMN* porosty = static_cast<forest::TDilec*>(d)->PorostMN();
        for (TElement* p : porosty->Members()) {
            porosty->SetAktualniPrvek(p);
            forest::TPorostniSkupinaMN* skupiny = static_cast<forest::TPorost*>(p)->PorostniSkupinaMN();
            for (TElement* s : skupiny->Members()) {
                skupiny->SetAktualniPrvek(s);
                skupina(*static_cast<forest::TPorostniSkupina*>(s));
            }
        }
    }
}

template <bool PresPrezentaci>
void Kontroly(benchmark::State& state) {
    pripravit();
    const int porostu = static_cast<int>(state.range(0));
    forest::TLHCMoje lhc;
    auto* hub = new forest::tciselnik(slozkaCiselniku());
    lhc.AddElement(hub);
    const forest::TTabulka katastry = hub->Tabulka(forest::TabulkaCiselniku::tb_KU6a);
    const forest::TTabulka typy = hub->Tabulka(forest::TabulkaCiselniku::tb_TeTy1);
    forest::TLHCPrezCele prez(&lhc);
    const auto podminka = forest::VytvorPodminku("CisKU_KODvPoradku = 0 OR CisTER_TYPvPoradku = 0");
    for (auto _ : state) {
        std::int64_t chybnych = 0;
        for (int c = 1; c * kPorostuVOddeleni <= porostu; ++c) {
            state.PauseTiming();
            forest::TOddeleni* odd = forest::NactiSyntetickeOddeleni(lhc, c);
            doplnKody(*odd);
            state.ResumeTiming();
            zaKazdouSkupinu(*odd, [&](forest::TPorostniSkupina& psk) {
                if constexpr (PresPrezentaci) {
                    chybnych += forest::SplnujePodminku(&prez, podminka.get());
                } else {
                    const std::string ku = forest::HodnotaZCiselniku(katastry, "Kod", std::to_string(psk.KU_KOD), "POPIS");
                    const std::string typ = forest::HodnotaZCiselniku(typy, "Kod", psk.TER_TYP, "POPIS");
                    chybnych += ku.empty() || ku.front() == '*' || typ.empty() || typ.front() == '*';
                }
            });
        }
        benchmark::DoNotOptimize(chybnych);
        state.counters["chybnych"] = static_cast<double>(chybnych);
    }
    state.counters["na_porost"] =
        benchmark::Counter(static_cast<double>(porostu), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

void PresPrezentaci(benchmark::State& state) { Kontroly<true>(state); }
void Primo(benchmark::State& state) { Kontroly<false>(state); }

}  // namespace

BENCHMARK(PresPrezentaci)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Primo)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
