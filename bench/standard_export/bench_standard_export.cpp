// The export of a synthetic unit of 20,000 stands to standard 98 against the
// same rows read with plain SQL (the SQLite C API, one SELECT per data table)
// and written as delimited lines through a plain buffered stream, in one run
// (target: at most 3x).  The program ends by printing the ratio.
//
//   build-release/bench/bench_standard_export
//   FP_BENCH_POROSTU=2000 build-release/bench/bench_standard_export   (a smaller unit)
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/synteticky_celek/MapaSyntetickehoCelku.h"
#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "exchange/ExportyDoStandardu.h"
#include "exchange/ExportyStandardu.h"
#include "forest/base/ELesObec.h"
#include "forest/base/LesniProstredi.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/OperaceStandardu.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "platform/db/database.h"
#include "platform/ui/scripted.h"

namespace stdfs = std::filesystem;
namespace db = platform::db;

namespace {

// Seconds since `od`, which must itself be a reading of CasVlaknaCPU.
double sekundy(double od) { return forest::CasVlaknaCPU() - od; }

// The folder tree and registrations the export needs, built once and removed with the object.
// `program` and `zdroj` are derived from `koren`, so `koren` has to stay declared before them.
struct Prostredi {
    stdfs::path koren = stdfs::temp_directory_path() / ("fp_bench_standard_export_" + std::to_string(::getpid()));
    stdfs::path program = koren / "program";
    stdfs::path zdroj = koren / "a" / "zdroj";
    int porostu = forest::PocetPorostuBenchmarku();

    Prostredi() {
        // Clears what an earlier process with the same id may have left, so the run starts from an
        // empty tree.
        stdfs::remove_all(koren);
        const stdfs::path bin = FP_BIN_DIR;
        forest::PripravAdresarProgramu(program, bin);
        stdfs::copy_file(bin / "kev.ini", program / "kev.ini");
        platform::ui::installScripted();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerForestModel();
        forest::registerForestUnit();
        forest::registerExportyStandardu();
        forest::ParametrySyntezy98 p;
        p.porostu = porostu;
        forest::VytvorSyntetickyCelek98(zdroj, bin / "PRAZDDATA", p);
        // The MRV folder is put beside `zdroj`, under the same parent "a".
        forest::VytvorSouboryMRV(zdroj.parent_path() / "MRV");
        const std::string ini = (program / "qdn.ini").string();
        // Points the program's settings at the source folder generated above.
        forest::ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + zdroj.string());
        forest::ZapisDoIni(ini, "DATABASE", "MANAGER", "NE");
    }
    ~Prostredi() {
        std::error_code chyba;
        stdfs::remove_all(koren, chyba);
    }
};

// Every row of the data tables read through the C API and written as one
// line of "@"-separated values.
void sqlDoSouboru(const stdfs::path& slozka, const stdfs::path& soubor) {
    sqlite3* s = nullptr;
    // On failure std::exit still destroys static objects, so the static Prostredi in Standard98
    // removes its folder.
    if (sqlite3_open_v2((slozka / db::kTablesFileName).c_str(), &s, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(s));
        std::exit(1);
    }
    // Binary mode keeps the "\r\n" written below as it stands. The stream is flushed and closed
    // when the function returns, so the writing falls inside the caller's measured time.
    std::ofstream f(soubor, std::ios::binary);
    std::string radek;
    for (const char* t : forest::TabulkyOddeleni98()) {
        sqlite3_stmt* st = nullptr;
        // Rows are ordered by VAZBA and then ID, except in POSKOZ, where Druh_poskozeni is the
        // second key.
        const std::string dotaz = std::string("SELECT * FROM \"") + t + "\" ORDER BY VAZBA" +
                                  (std::string(t) == "POSKOZ" ? ", Druh_poskozeni" : ", ID");
        // A table whose SELECT cannot be prepared is passed over; SQLite leaves `st` null then, so
        // there is nothing to finalize.
        if (sqlite3_prepare_v2(s, dotaz.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
        const int sloupcu = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            radek.clear();
            for (int i = 0; i < sloupcu; ++i) {
                if (i) radek += '@';
                // A NULL column adds nothing but keeps its separator, so 1, NULL, 3 becomes
                // "1@@3". The byte count is asked for after the text, because it then refers to
                // the converted value.
                if (const auto* x = sqlite3_column_text(st, i))
                    radek.append(reinterpret_cast<const char*>(x), static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
            }
            radek += "\r\n";
            f << radek;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(s);
}

// Times three steps in turn: the export, a bare load of the compartments, and the plain SQL copy.
// Each step overwrites its variable, so the counters and the printed line hold the last iteration;
// the registration below asks for just one.
void Standard98(benchmark::State& state) {
    // Built before the timing loop, so generating the unit is not measured; it lives until the
    // program exits.
    static Prostredi p;
    double export_ = 0, sql = 0, nacteni = 0;
    for (auto _ : state) {
        auto t = forest::CasVlaknaCPU();
        {
            // The inner block destroys `celek` before the clock is read, so its destruction counts
            // towards the export.
            forest::TLesniCelek celek;
            celek.AdrStandardIniFile = (p.program / "kev.ini").string();
            if (!forest::ExportStandardu98(celek)) std::fprintf(stderr, "export selhal\n");
        }
        export_ = sekundy(t);
        t = forest::CasVlaknaCPU();
        {
            forest::TLesniCelek celek;
            celek.OtevriKev98();
            // The empty callback leaves only the cost of walking and loading the compartments,
            // which shows how much of the export is reading.
            forest::ProjdiOddeleniZdroje(celek, [](forest::TOddeleni&) {});
        }
        nacteni = sekundy(t);
        t = forest::CasVlaknaCPU();
        sqlDoSouboru(p.zdroj, p.koren / "radky.txt");
        sql = sekundy(t);
    }
    state.counters["export_s"] = export_;
    state.counters["export_ku_sql"] = export_ / sql;
    std::printf("\n%d porostů: export do standardu 98 %.3f s / SQL a zápis %.3f s = %.2f (cíl 3); "
                "samotné načtení oddělení %.3f s\n",
                p.porostu, export_, sql, export_ / sql, nacteni);
}

}  // namespace

BENCHMARK(Standard98)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
