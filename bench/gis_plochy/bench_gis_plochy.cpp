// The area run over a synthetic unit (20,000 stands, a P0110.DBF of about
// one and a quarter rows per stand group), against the same frame run that
// only copies the compartments into a new folder (loaded and saved with
// their colour columns, as the area run does), in one run.  Target: at most
// 2x.  The program ends by printing the ratio.
//
//   build-release/bench/bench_gis_plochy
//   FP_BENCH_POROSTU=2000 build-release/bench/bench_gis_plochy   (a smaller unit)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/synteticky_celek/MapaSyntetickehoCelku.h"
#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "exchange/LesFerum.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "platform/fs/settings.h"
#include "platform/ui/scripted.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/NacteniPloch.h"

namespace stdfs = std::filesystem;

namespace {

struct Prostredi {
    stdfs::path koren = stdfs::temp_directory_path() / ("fp_bench_gis_plochy_" + std::to_string(::getpid()));
    stdfs::path program = koren / "program";
    stdfs::path puvodni = koren / "puvodni" / "zdroj";
    stdfs::path zdroj = koren / "data" / "zdroj";
    stdfs::path gis = koren / "gis";
    int porostu = forest::PocetPorostuBenchmarku();
    int skupin = 0, radku = 0;
    std::shared_ptr<platform::ui::ScriptedBackend> ui;

    Prostredi() {
        stdfs::remove_all(koren);
        const stdfs::path bin = FP_BIN_DIR;
        forest::PripravAdresarProgramu(program, bin);
        stdfs::copy_file(bin / "P0110NAC.INI", program / "P0110NAC.INI");
        // The templates a new data-set folder is founded from.
        stdfs::copy(bin / "PRAZDDATA", program / "PRAZDDATA", stdfs::copy_options::recursive);
        ui = platform::ui::installScripted();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerForestModel();
        forest::VychoziStavModelu();
        forest::registerForestUnit();
        platform::SuiteSettings::current().windowsDir = koren / "windows";
        forest::ParametrySyntezy98 p;
        p.porostu = porostu;
        const auto v = forest::VytvorSyntetickyCelek98(puvodni, bin / "PRAZDDATA", p);
        skupin = static_cast<int>(v.skupiny.size());
        radku = forest::VytvorTabulkyFerumu(gis, v.skupiny);
        tessaro::NastavOtazkuZalohy([](const tessaro::DotazNaZalohu&) { return std::string("BEZZAL"); });
    }
    ~Prostredi() {
        std::error_code chyba;
        stdfs::remove_all(koren, chyba);
    }
    // A fresh copy of the source; source and target named the same, so the
    // run writes a new folder and the backup answer puts it in the source's place.
    void pripravZdroj() {
        stdfs::remove_all(koren / "data");
        stdfs::create_directories(zdroj.parent_path());
        stdfs::copy(puvodni.parent_path(), zdroj.parent_path(), stdfs::copy_options::recursive);
        const std::string ini = (program / "qdn.ini").string();
        forest::ZapisDoIni(ini, "DATABASE", "DataNacist", "PATH=" + zdroj.string());
        forest::ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + zdroj.string());
        forest::ZapisDoIni(ini, "DATABASE", "MANAGER", "NE");
        forest::ZapisDoIni(ini, "DATABASE", "FERUM", gis.string() + "\\P0110.dbf");
    }
};

void GisPlochy(benchmark::State& state) {
    Prostredi p;
    double kopie = 0, plochy = 0;
    for (auto _ : state) {
        {
            p.pripravZdroj();
            forest::TLesniCelek celek;
            celek.PreskocitBarvy = false;
            const double t = forest::CasVlaknaCPU();
            tessaro::TBehPrevodu beh(celek);
            beh.OtevriZdroj(tessaro::OtevreniZdroje::OtevriKev98);
            if (beh.OtevriCil(tessaro::StejnyAdresar::NovyAdresar, false)) beh.ProjdiOddeleni();
            if (!beh.Ukonci()) std::fprintf(stderr, "kopie se nepovedla\n");
            kopie = forest::CasVlaknaCPU() - t;
        }
        {
            p.pripravZdroj();
            forest::TLesniCelek celek;
            p.ui->answer(p.gis.string());  // the chooser of the first compartment
            const double t = forest::CasVlaknaCPU();
            if (!tessaro::NactiPlochyZP0110(celek)) std::fprintf(stderr, "načtení ploch se nepovedlo\n");
            plochy = forest::CasVlaknaCPU() - t;
        }
    }
    state.counters["plochy_s"] = plochy;
    state.counters["plochy_ku_kopii"] = plochy / kopie;
    std::printf("\n%d porostů, %d skupin, P0110 %d řádků: načtení ploch %.3f s / kopie %.3f s = %.2f (cíl 2)\n",
                p.porostu, p.skupin, p.radku, plochy, kopie, plochy / kopie);
}

}  // namespace

BENCHMARK(GisPlochy)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
