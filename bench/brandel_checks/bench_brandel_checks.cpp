// The check run of the checker over synthetic units of 5,000, 10,000 and
// 20,000 stands, in one run: loading every compartment, running every check
// of the catalogue on it and writing the error rows, against loading the
// same compartments alone.  Targets: the run takes at most 3x the loading,
// and its time per stand grows by at most 10 % from 5,000 to 20,000 stands.
// The program ends by printing the ratios.
//
//   build-release/bench/bench_brandel_checks
//   FP_BENCH_POROSTU=1000 build-release/bench/bench_brandel_checks   (units of 1,000, 2,000, 4,000)
//   FP_BENCH_ROZPAD=1 ...   (the run on the smallest unit with no check, then with each number alone)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "platform/db/table.h"
#include "platform/ui/scripted.h"
#include "programs/brandel/SP_Kont.h"
#include "tests/exchange/ferum_tabulky.h"

namespace stdfs = std::filesystem;

namespace {

double sekundy(double od) { return forest::CasVlaknaCPU() - od; }

// The GIS area table (a row per stand group and per row of non-stocked or
// other land, with its area as the registered area and area P0) and harvest
// table (the thinning of the first thinned group of each compartment), so
// that the GIS comparison finds every compartment and the unit agrees with
// them.
void ZapisGisTabulky(const stdfs::path& slozka, const forest::VysledekSyntezy98& celek) {
    using platform::db::FieldType;
    std::vector<fptest::SloupecFerumu> sloupce{{"ODDELENI", FieldType::Integer, 4}, {"DILEC", FieldType::Alpha, 2},
                                               {"POROST", FieldType::Alpha, 2},     {"SKUPINA", FieldType::Alpha, 12},
                                               {"CISLO", FieldType::Integer, 8},    {"PLOCHA", FieldType::Float, 10, 4}};
    std::vector<std::vector<std::string>> plochy, tezby;
    auto plocha = [&](std::int32_t odd, const std::string& dil, const std::string& por, const std::string& skupina,
                      double ha) {
        plochy.push_back({std::to_string(odd), dil, por, skupina, std::to_string(plochy.size() + 1),
                          std::to_string(ha), std::to_string(ha)});
        return plochy.back();
    };
    std::size_t pozemek = 0;
    for (const auto& s : celek.skupiny) {
        auto r = plocha(s.odd, s.dil, s.por, s.psk, s.plocha);
        if (s.plochaProbirky > 0 && (tezby.empty() || tezby.back()[0] != r[0])) {
            r[5] = std::to_string(s.plochaProbirky);
            r[6] = "31006";  // the hatching of a thinning
            tezby.push_back(r);
        }
        // The stand's land rows after its groups.
        for (; pozemek < celek.pozemky.size(); ++pozemek) {
            const auto& p = celek.pozemky[pozemek];
            if (p.odd != s.odd || p.dil != s.dil || p.por != s.por) break;
            plocha(p.odd, p.dil, p.por, p.cislo, p.plocha);
        }
    }
    sloupce.push_back({"VYMERA", FieldType::Float, 10, 4});
    fptest::zapisTabulkuFerumu(slozka / "P0110.DBF", sloupce, plochy);
    sloupce.back() = {"KOD_SRF", FieldType::Integer, 6};
    fptest::zapisTabulkuFerumu(slozka / "P0135.DBF", sloupce, tezby);
}

struct Prostredi {
    stdfs::path koren = stdfs::temp_directory_path() / ("fp_bench_brandel_" + std::to_string(::getpid()));
    stdfs::path program = koren / "program";
    int zaklad = forest::PocetPorostuBenchmarku(5000);
    std::shared_ptr<platform::ui::ScriptedBackend> ui;

    Prostredi() {
        stdfs::remove_all(koren);
        forest::PripravAdresarProgramu(program, FP_BIN_DIR);
        forest::NaplnCiselnikyProgramu(program);
        ui = platform::ui::installScripted();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerLesCisVam();
        forest::registerForestModel();
        forest::registerForestDb();
        forest::registerForestUnit();
    }
    ~Prostredi() {
        std::error_code chyba;
        stdfs::remove_all(koren, chyba);
    }
    stdfs::path data(int porostu) {
        const stdfs::path slozka = koren / std::to_string(porostu) / "zdroj";
        if (!stdfs::exists(slozka)) {
            forest::ParametrySyntezy98 p;
            p.porostu = porostu;
            const auto vysledek = forest::VytvorSyntetickyCelek98(slozka, stdfs::path(FP_BIN_DIR) / "PRAZDDATA", p);
            ZapisGisTabulky(slozka.parent_path() / "gis", vysledek);
        }
        // The run asks once for the folder of each GIS table.
        for (int i = 0; i < 2; ++i) ui->answer((slozka.parent_path() / "gis").string());
        const std::string ini = (program / "qdn.ini").string();
        forest::ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + slozka.string());
        forest::ZapisDoIni(ini, "DATABASE", "MANAGER", "NE");
        return slozka;
    }
};

// Every compartment loaded and freed, nothing else.
double nacteni(forest::TOvr98& modul) {
    const auto t = forest::CasVlaknaCPU();
    modul.TB_ODD.first();
    while (!modul.TB_ODD.eof()) {
        auto odd = forest::NactiOddeleni_DB98(modul, true);
        if (!odd) break;
        benchmark::DoNotOptimize(odd.get());
    }
    return sekundy(t);
}

struct Vysledek {
    int porostu = 0;
    double nacteni = 0, beh = 0;
    long chyb = 0;
};

Vysledek mer(Prostredi& p, int porostu) {
    p.data(porostu);
    forest::TOvr98 modul;
    Vysledek v;
    v.porostu = porostu;
    v.nacteni = nacteni(modul);
    brandel::TMnozinaKontrol vse;
    for (const auto& z : brandel::Zaskrtavatka()) vse.Pridej(z.cislo);
    platform::db::Table chyby;
    forest::TLesniCelek celek;
    brandel::ProstrediBehu prostredi;
    prostredi.mnozina = [&] { return vse; };
    const auto t = forest::CasVlaknaCPU();
    brandel::ProvedKontroly(celek, modul, chyby, prostredi);
    v.beh = sekundy(t);
    v.chyb = static_cast<long>(chyby.recordCount());
    return v;
}

// The run with no check and with each number of a box alone: what each
// check adds to the walk.
void Rozpad(Prostredi& p) {
    p.data(p.zaklad);
    forest::TOvr98 modul;
    std::vector<int> cisla = {0};
    for (const auto& z : brandel::Zaskrtavatka()) cisla.push_back(z.cislo);
    for (int n : cisla) {
        brandel::TMnozinaKontrol m;
        if (n) m.Pridej(n);
        platform::db::Table chyby;
        forest::TLesniCelek celek;
        brandel::ProstrediBehu prostredi;
        prostredi.mnozina = [&] { return m; };
        const auto t = forest::CasVlaknaCPU();
        brandel::ProvedKontroly(celek, modul, chyby, prostredi);
        std::printf("kontrola %3d: %.3f s, %ld chyb\n", n, sekundy(t), static_cast<long>(chyby.recordCount()));
    }
}

void Kontroly(benchmark::State& state) {
    static Prostredi p;
    const bool rozpad = std::getenv("FP_BENCH_ROZPAD") != nullptr;
    std::vector<Vysledek> v;
    for (auto _ : state) {
        v.clear();
        if (rozpad) {
            Rozpad(p);
            continue;
        }
        for (int nasobek : {1, 2, 4}) v.push_back(mer(p, p.zaklad * nasobek));
    }
    if (v.empty()) return;
    for (const Vysledek& x : v)
        std::printf("%d porostů: načtení %.3f s, běh kontrol %.3f s (%ld chyb) = %.2f× načtení (cíl 3); %.1f µs na porost\n",
                    x.porostu, x.nacteni, x.beh, x.chyb, x.beh / x.nacteni, x.beh / x.porostu * 1e6);
    const double rust = (v.back().beh / v.back().porostu) / (v.front().beh / v.front().porostu);
    std::printf("čas na porost %d → %d porostů: %.3f× (cíl nejvýš 1,10)\n", v.front().porostu, v.back().porostu,
                rust);
    state.counters["beh_ku_nacteni"] = v.back().beh / v.back().nacteni;
    state.counters["rust_na_porost"] = rust;
}

}  // namespace

BENCHMARK(Kontroly)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
