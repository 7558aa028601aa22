// Loading and saving the compartments of a synthetic unit in a generation-97
// data set against the same work on generation 98, in one run: the unit is
// loaded from its generation-98 data set and saved whole into a new one, then
// saved into a generation-97 data set and loaded back from it.  Targets: the
// generation-97 save and load each at most 1.5x the generation-98 figures
// (colours left alone there, as generation 97 has none).  Thread CPU time,
// since the machine is shared.
//
//   build-release/bench/bench_gen97_io
//   FP_BENCH_POROSTU=2000 build-release/bench/bench_gen97_io   (a smaller unit)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "platform/db/database.h"
#include "platform/ui/scripted.h"

namespace stdfs = std::filesystem;
namespace db = platform::db;

namespace {

struct Prostredi {
    stdfs::path koren = stdfs::temp_directory_path() / ("fp_bench_gen97_io_" + std::to_string(::getpid()));
    stdfs::path program = koren / "program";
    stdfs::path zdroj98 = koren / "a" / "zdroj";
    stdfs::path cil98 = koren / "b" / "zdroj";
    stdfs::path cil97 = koren / "c" / "zdroj";
    int porostu = forest::PocetPorostuBenchmarku();

    Prostredi() {
        stdfs::remove_all(koren);
        const stdfs::path bin = FP_BIN_DIR;
        forest::PripravAdresarProgramu(program, bin);
        // Messages go to the error output: a save that fails says why.
        platform::ui::installScripted()->setEcho(&std::cerr);
        forest::ParametrySyntezy98 p;
        p.porostu = porostu;
        forest::VytvorSyntetickyCelek98(zdroj98, bin / "PRAZDDATA", p);
        forest::ZalozPrazdnyZdroj98(cil98, bin / "PRAZDDATA");
        db::Database::openFolder(cil98)->runSchema("INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 900001)");
        for (const stdfs::path& s : {cil97, cil97.parent_path() / "MRV"}) {
            stdfs::create_directories(s);
            db::Database::openFolder(s)->runSchemaFile(FP_SCHEMA_GEN97);
        }
        db::Database::openFolder(cil97)->runSchema("INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 900001)");
    }
    ~Prostredi() {
        std::error_code chyba;
        stdfs::remove_all(koren, chyba);
    }
    void qdn(const stdfs::path& data) {
        const std::string ini = (program / "qdn.ini").string();
        forest::ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + data.string());
        forest::ZapisDoIni(ini, "DATABASE", "MANAGER", "NE");
    }
};

// Generation 97 keeps a stand's label in one character: the synthetic
// unit's labels become letters before it is saved there.
void jednoznakovePorosty(forest::TOddeleni& odd) {
    for (TElement* d : odd.DilecMN()->Members()) {
        auto* dil = forest::JakoTrida<forest::TDilec>(d);
        if (!dil) continue;
        int i = 0;
        for (TElement* p : dil->PorostMN()->Members())
            if (auto* por = forest::JakoTrida<forest::TPorost>(p)) {
                por->SetPOR(std::string(1, static_cast<char>(i < 26 ? 'a' + i : 'A' + (i - 26) % 26)));
                ++i;
            }
    }
}

void Gen97(benchmark::State& state) {
    static Prostredi p;
    double nacteni98 = 0, ulozeni98 = 0, ulozeni97 = 0, nacteni97 = 0;
    for (auto _ : state) {
        p.qdn(p.zdroj98);
        auto zdroj = std::make_unique<forest::TOvr98>();
        zdroj->PresmerujDatabazi(forest::TOvr98::Databaze::Data, "Bench_kvV");
        zdroj->PresmerujDatabazi(forest::TOvr98::Databaze::MRV, "Bench_MRVV");
        zdroj->PresmerujDatabazi(forest::TOvr98::Databaze::Ciselnik, "Bench_CisV");
        std::vector<std::unique_ptr<forest::TOddeleni>> oddeleni;
        auto t = forest::CasVlaknaCPU();
        zdroj->TB_LHC.first();
        zdroj->TB_ODD.first();
        while (!zdroj->TB_ODD.eof()) oddeleni.push_back(forest::NactiOddeleni_DB98(*zdroj, true));
        nacteni98 = forest::CasVlaknaCPU() - t;

        p.qdn(p.cil98);
        {
            forest::TOvr98 cil;
            cil.TB_LHC.first();
            t = forest::CasVlaknaCPU();
            for (auto& odd : oddeleni)
                if (!forest::UlozOddeleni_DB98(*odd, cil, true)) std::fprintf(stderr, "uložení 98 selhalo\n");
            ulozeni98 = forest::CasVlaknaCPU() - t;
        }

        for (auto& odd : oddeleni) jednoznakovePorosty(*odd);
        p.qdn(p.cil97);
        forest::TOvr m97;
        m97.Tb_LHC.first();
        t = forest::CasVlaknaCPU();
        for (auto& odd : oddeleni)
            if (!forest::UlozOddeleni_db(*odd, m97)) std::fprintf(stderr, "uložení 97 selhalo\n");
        ulozeni97 = forest::CasVlaknaCPU() - t;
        const std::size_t pocet = oddeleni.size();
        oddeleni.clear();

        t = forest::CasVlaknaCPU();
        m97.TB_ODD.first();
        while (auto odd = forest::NactiOddeleni_db(m97)) oddeleni.push_back(std::move(odd));
        nacteni97 = forest::CasVlaknaCPU() - t;
        if (oddeleni.size() != pocet) std::fprintf(stderr, "načteno %zu z %zu oddělení\n", oddeleni.size(), pocet);
        oddeleni.clear();
        // The next round saves into an empty data set again.
        m97.SmazVsechnaOddeleni_db();
    }
    state.counters["nacteni97_ku_98"] = nacteni97 / nacteni98;
    state.counters["ulozeni97_ku_98"] = ulozeni97 / ulozeni98;
    std::printf("\n%d porostů: načtení 97 %.3f s / 98 %.3f s = %.2f (cíl 1,5); uložení 97 %.3f s / 98 %.3f s = %.2f "
                "(cíl 1,5)\n",
                p.porostu, nacteni97, nacteni98, nacteni97 / nacteni98, ulozeni97, ulozeni98, ulozeni97 / ulozeni98);
}

}  // namespace

BENCHMARK(Gen97)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
