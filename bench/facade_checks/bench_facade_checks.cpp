// The code-list checks of the record facade over a forest unit of 20,000
// stands: the condition "CisKU_KODvPoradku = 0 OR CisTER_TYPvPoradku = 0"
// evaluated on every stand group made current.  The yardstick looks up the
// same cadastre and technology-type codes directly with HodnotaZCiselniku.
// The compartments are built (one in memory at a time) outside the timing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/po_oddelenich/PoOddelenich.h"
#include "forest/base/LesPodminky.h"
#include "forest/base/Lescisel.h"
#include "forest/model/EKolDot.h"

namespace {

constexpr int kKatastru = 50;

// A code-list folder with the cadastre and technology-type tables, removed
// when the program ends.
const std::filesystem::path& slozkaCiselniku() {
    static const forest::bench::DocasnaSlozka slozka("fp_bench_facade_checks", [] {
        std::string sql =
            "CREATE TABLE \"KU6\" (\"Kod\" CHAR(10), \"POPIS\" CHAR(40), PRIMARY KEY (\"Kod\"));"
            "CREATE TABLE \"CIS_TETY\" (\"Kod\" CHAR(4), \"POPIS\" CHAR(40), PRIMARY KEY (\"Kod\"));";
        for (int i = 0; i < kKatastru; ++i)
            sql += "INSERT INTO \"KU6\" VALUES ('" + std::to_string(600000 + i) + "', 'Katastr " +
                   std::to_string(i) + "');";
        for (int i = 11; i <= 59; ++i)
            sql += "INSERT INTO \"CIS_TETY\" VALUES ('" + std::to_string(i) + "', 'Typ " + std::to_string(i) + "');";
        return sql;
    }());
    return slozka.cesta();
}

// Codes for every stand group: most known, one in seven missing from its table.
void doplnKody(forest::TOddeleni& odd) {
    int i = 0;
    forest::bench::ZaKazdouSkupinu(odd, [&i](forest::TPorostniSkupina& psk) {
        psk.KU_KOD = 600000 + (i % 7 == 3 ? 999 : i % kKatastru);
        psk.TER_TYP = std::to_string(i % 11 == 5 ? 99 : 11 + i % 40);
        ++i;
    });
}

template <bool PresPrezentaci>
void Kontroly(benchmark::State& state) {
    forest::bench::PripravModel();
    const int porostu = static_cast<int>(state.range(0));
    forest::TLHCMoje lhc;
    auto* hub = new forest::tciselnik(slozkaCiselniku());
    lhc.AddElement(hub);
    const forest::TTabulka katastry = hub->Tabulka(forest::TabulkaCiselniku::tb_KU6a);
    const forest::TTabulka typy = hub->Tabulka(forest::TabulkaCiselniku::tb_TeTy1);
    forest::TLHCPrezCele prez(&lhc);
    const auto podminka = forest::VytvorPodminku("CisKU_KODvPoradku = 0 OR CisTER_TYPvPoradku = 0");
    for (auto _ : state) {
        const std::int64_t chybnych = forest::bench::PoOddelenich(
            state, lhc, porostu,
            [&](forest::TOddeleni& odd) {
                std::int64_t n = 0;
                forest::bench::ZaKazdouSkupinu(
                    odd,
                    [&](forest::TPorostniSkupina& psk) {
                        if constexpr (PresPrezentaci) {
                            n += forest::SplnujePodminku(&prez, podminka.get());
                        } else {
                            const std::string ku =
                                forest::HodnotaZCiselniku(katastry, "Kod", std::to_string(psk.KU_KOD), "POPIS");
                            const std::string typ = forest::HodnotaZCiselniku(typy, "Kod", psk.TER_TYP, "POPIS");
                            n += ku.empty() || ku.front() == '*' || typ.empty() || typ.front() == '*';
                        }
                    },
                    true);
                return n;
            },
            doplnKody);
        benchmark::DoNotOptimize(chybnych);
        state.counters["chybnych"] = static_cast<double>(chybnych);
    }
    state.counters["na_porost"] = forest::bench::NaPorost(porostu);
}

void PresPrezentaci(benchmark::State& state) { Kontroly<true>(state); }
void Primo(benchmark::State& state) { Kontroly<false>(state); }

}  // namespace

BENCHMARK(PresPrezentaci)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Primo)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
