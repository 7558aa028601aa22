// Loading and saving the compartments of a synthetic unit of 20,000 stands
// in a generation-98 data set, against the same work done with the SQLite C
// API, in one run:
//   - loading every compartment against one SELECT per table ordered by
//     VAZBA, ID reading every value (target: at most 3x);
//   - a whole save of every compartment into a founded data set against
//     inserting the same rows and the counter updates with prepared
//     statements, one transaction per compartment (target: at most 3x);
//   - saving the changes after one species changed per compartment against
//     the whole save (target: at most a tenth).
// The program ends by printing the three ratios.
//
//   build-release/bench/bench_gen98_io [--benchmark_min_time=...]
//   FP_BENCH_POROSTU=2000 build-release/bench/bench_gen98_io   (a smaller unit)
//   FP_BENCH_JEN_CTENI=1 ...   (loading against its baseline only)
//   FP_BENCH_BEZ_PRUCHODU=1 ...   (without the timed walk of the cursors,
//                                   which is printed and not in a ratio)
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/dtbles98.h"
#include "platform/db/database.h"
#include "platform/ui/scripted.h"

namespace stdfs = std::filesystem;
namespace db = platform::db;

namespace {

double sekundy(double od) { return forest::CasVlaknaCPU() - od; }
const bool kBezBarev = std::getenv("FP_BENCH_BEZ_BAREV") != nullptr;

struct Prostredi {
    stdfs::path koren = stdfs::temp_directory_path() / ("fp_bench_gen98_io_" + std::to_string(::getpid()));
    stdfs::path program = koren / "program";
    stdfs::path zdroj = koren / "a" / "zdroj";
    stdfs::path cil = koren / "b" / "zdroj";
    stdfs::path sql = koren / "c" / "zdroj";
    int porostu = forest::PocetPorostuBenchmarku();

    Prostredi() {
        stdfs::remove_all(koren);
        const stdfs::path bin = FP_BIN_DIR;
        forest::PripravAdresarProgramu(program, bin);
        platform::ui::installScripted();
        forest::ParametrySyntezy98 p;
        p.porostu = porostu;
        forest::VytvorSyntetickyCelek98(zdroj, bin / "PRAZDDATA", p);
        for (const auto& slozka : {cil, sql}) {
            forest::ZalozPrazdnyZdroj98(slozka, bin / "PRAZDDATA");
            db::Database::openFolder(slozka)->runSchema("INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 900001)");
        }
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

sqlite3* otevri(const stdfs::path& slozka, int priznaky) {
    sqlite3* s = nullptr;
    if (sqlite3_open_v2((slozka / db::kTablesFileName).c_str(), &s, priznaky, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(s));
        std::exit(1);
    }
    return s;
}

std::string poradi(const char* t) {
    if (std::string(t) == "POSKOZ") return " ORDER BY VAZBA, Druh_poskozeni";
    return " ORDER BY VAZBA, ID";
}

// Every value of every row of the data tables, read through the C API.
std::int64_t cteniSql(const stdfs::path& slozka) {
    sqlite3* s = otevri(slozka, SQLITE_OPEN_READONLY);
    std::int64_t soucet = 0;
    std::string text;
    for (const char* t : forest::TabulkyOddeleni98()) {
        sqlite3_stmt* st = nullptr;
        const std::string dotaz = std::string("SELECT * FROM \"") + t + "\"" + poradi(t);
        if (sqlite3_prepare_v2(s, dotaz.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
        const int sloupcu = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sloupcu; ++i) switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER: soucet += sqlite3_column_int64(st, i); break;
                    case SQLITE_FLOAT: soucet += static_cast<std::int64_t>(sqlite3_column_double(st, i)); break;
                    case SQLITE_TEXT:
                        text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
                        soucet += static_cast<std::int64_t>(text.size());
                        break;
                    default: break;
                }
        sqlite3_finalize(st);
    }
    sqlite3_close(s);
    return soucet;
}

// The rows of the data tables as they are, to be inserted again.
struct Radky {
    std::string tabulka;
    int sloupcu = 0;
    std::vector<std::vector<std::string>> hodnoty;  // null as a missing optional is not needed here
    std::vector<std::vector<int>> typy;
};

std::vector<Radky> nactiRadky(const stdfs::path& slozka) {
    sqlite3* s = otevri(slozka, SQLITE_OPEN_READONLY);
    std::vector<Radky> v;
    for (const char* t : forest::TabulkyOddeleni98()) {
        sqlite3_stmt* st = nullptr;
        const std::string dotaz = std::string("SELECT * FROM \"") + t + "\"" + poradi(t);
        if (sqlite3_prepare_v2(s, dotaz.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
        Radky r;
        r.tabulka = t;
        r.sloupcu = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> h;
            std::vector<int> ty;
            for (int i = 0; i < r.sloupcu; ++i) {
                ty.push_back(sqlite3_column_type(st, i));
                const auto* x = sqlite3_column_text(st, i);
                h.emplace_back(x ? reinterpret_cast<const char*>(x) : "");
            }
            r.hodnoty.push_back(std::move(h));
            r.typy.push_back(std::move(ty));
        }
        sqlite3_finalize(st);
        v.push_back(std::move(r));
    }
    sqlite3_close(s);
    return v;
}

// The same rows inserted with prepared statements in `davek` transactions,
// each updating the counters of the tables it wrote.
void vlozeniSql(const stdfs::path& slozka, const std::vector<Radky>& radky, int davek) {
    sqlite3* s = otevri(slozka, SQLITE_OPEN_READWRITE);
    std::vector<sqlite3_stmt*> vlozeni;
    for (const Radky& r : radky) {
        std::string dotaz = "INSERT INTO \"" + r.tabulka + "\" VALUES (";
        for (int i = 0; i < r.sloupcu; ++i) dotaz += i ? ",?" : "?";
        dotaz += ")";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s, dotaz.c_str(), -1, &st, nullptr);
        vlozeni.push_back(st);
    }
    sqlite3_stmt* citac = nullptr;
    sqlite3_prepare_v2(s, "INSERT OR REPLACE INTO \"ID\" (Tabulka, ID) VALUES (?, ?)", -1, &citac, nullptr);
    for (int d = 0; d < davek; ++d) {
        sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
        for (std::size_t t = 0; t < radky.size(); ++t) {
            const Radky& r = radky[t];
            const std::size_t od = r.hodnoty.size() * static_cast<std::size_t>(d) / static_cast<std::size_t>(davek);
            const std::size_t po = r.hodnoty.size() * static_cast<std::size_t>(d + 1) / static_cast<std::size_t>(davek);
            sqlite3_stmt* st = vlozeni[t];
            for (std::size_t i = od; i < po; ++i) {
                for (int c = 0; c < r.sloupcu; ++c) {
                    const std::string& h = r.hodnoty[i][static_cast<std::size_t>(c)];
                    switch (r.typy[i][static_cast<std::size_t>(c)]) {
                        case SQLITE_INTEGER: sqlite3_bind_int64(st, c + 1, std::atoll(h.c_str())); break;
                        case SQLITE_FLOAT: sqlite3_bind_double(st, c + 1, std::atof(h.c_str())); break;
                        case SQLITE_TEXT: sqlite3_bind_text(st, c + 1, h.c_str(), static_cast<int>(h.size()), SQLITE_STATIC); break;
                        default: sqlite3_bind_null(st, c + 1); break;
                    }
                }
                sqlite3_step(st);
                sqlite3_reset(st);
                // Every row with an ID takes it from its counter.
                if (r.tabulka != "POSKOZ" && r.tabulka != "POR_POZN") {
                    sqlite3_bind_text(citac, 1, r.tabulka.substr(0, 8).c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int64(citac, 2, static_cast<std::int64_t>(i + 1));
                    sqlite3_step(citac);
                    sqlite3_reset(citac);
                }
            }
        }
        sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* st : vlozeni) sqlite3_finalize(st);
    sqlite3_finalize(citac);
    sqlite3_close(s);
}

// The module's cursors walked parent to child as the loader walks them,
// every value of every row read, no element made.
std::int64_t pruchod(forest::TOvr98& m) {
    std::int64_t n = 0;
    auto radky = [&](db::Table& t) {
        for (t.first(); !t.eof(); t.next())
            for (int i = 0; i < t.fieldCount(); ++i) n += t.value(i).isNull() ? 0 : 1;
    };
    for (m.TB_ODD.first(); !m.TB_ODD.eof(); m.TB_ODD.next())
        for (m.TB_DL.first(); !m.TB_DL.eof(); m.TB_DL.next())
            for (m.TB_Porost.first(); !m.TB_Porost.eof(); m.TB_Porost.next()) {
                for (db::Table* t : {&m.TB_POR_POZN, &m.TB_PREKRYV1, &m.Tb_ZvlSt, &m.Tb_BZL}) radky(*t);
                for (m.TB_SK.first(); !m.TB_SK.eof(); m.TB_SK.next()) {
                    radky(m.TB_PS_POZN);
                    for (m.TB_ETAZ.first(); !m.TB_ETAZ.eof(); m.TB_ETAZ.next()) {
                        for (db::Table* t : {&m.TB_NAVRH, &m.TB_TEZOB, &m.TB_Pror, &m.TB_ZAL}) radky(*t);
                        for (m.TB_DR.first(); !m.TB_DR.eof(); m.TB_DR.next()) radky(m.Tb_Poskoz);
                    }
                }
                for (db::Table* t : {&m.Tb_jine, &m.Tb_OST}) radky(*t);
            }
    return n;
}

void Gen98(benchmark::State& state) {
    static Prostredi p;
    double nacteni = 0, sql = 0, ulozeni = 0, vlozeni = 0, zmeny = 0;
    for (auto _ : state) {
        // Loading every compartment.
        p.qdn(p.zdroj);
        auto zdroj = std::make_unique<forest::TOvr98>();
        zdroj->PresmerujDatabazi(forest::TOvr98::Databaze::Data, "Bench_kvV");
        zdroj->PresmerujDatabazi(forest::TOvr98::Databaze::MRV, "Bench_MRVV");
        zdroj->PresmerujDatabazi(forest::TOvr98::Databaze::Ciselnik, "Bench_CisV");
        std::vector<std::unique_ptr<forest::TOddeleni>> oddeleni;
        auto t = forest::CasVlaknaCPU();
        if (!std::getenv("FP_BENCH_BEZ_PRUCHODU")) benchmark::DoNotOptimize(pruchod(*zdroj));
        std::printf("průchod kurzorů %.3f s\n", sekundy(t));
        t = forest::CasVlaknaCPU();
        zdroj->TB_LHC.first();
        zdroj->TB_ODD.first();
        while (!zdroj->TB_ODD.eof()) oddeleni.push_back(forest::NactiOddeleni_DB98(*zdroj, kBezBarev));
        nacteni = sekundy(t);
        if (std::getenv("FP_BENCH_JEN_NACTENI")) {
            std::printf("načtení %.3f s\n", nacteni);
            std::exit(0);
        }
        t = forest::CasVlaknaCPU();
        benchmark::DoNotOptimize(cteniSql(p.zdroj));
        sql = sekundy(t);
        if (std::getenv("FP_BENCH_JEN_CTENI")) {  // loading and its baseline only
            std::printf("%d porostů: načtení %.3f s / SQL %.3f s = %.2f (cíl 3)\n", p.porostu, nacteni, sql, nacteni / sql);
            std::exit(0);
        }

        // Whole save into a founded data set.
        p.qdn(p.cil);
        forest::TOvr98 cil;
        cil.TB_LHC.first();
        t = forest::CasVlaknaCPU();
        for (auto& odd : oddeleni)
            if (!forest::UlozOddeleni_DB98(*odd, cil, kBezBarev)) std::fprintf(stderr, "uložení selhalo\n");
        ulozeni = sekundy(t);
        const auto radky = nactiRadky(p.zdroj);
        t = forest::CasVlaknaCPU();
        vlozeniSql(p.sql, radky, static_cast<int>(oddeleni.size()));
        vlozeni = sekundy(t);

        // One species changed per compartment, saved by its changes.
        for (auto& odd : oddeleni) {
            auto* e = odd->Dilec()->Porost()->PorostniSkupina()->EtazDlePoradi(0);
            auto* d = e->DrevinaDlePoradi(0);
            d->ZAST += 1;
            d->SetBylEditovan(true);
        }
        t = forest::CasVlaknaCPU();
        for (auto& odd : oddeleni)
            if (!forest::UlozZmeny_DB98(*odd, cil, kBezBarev)) std::fprintf(stderr, "uložení změn selhalo\n");
        zmeny = sekundy(t);
        oddeleni.clear();
    }
    state.counters["nacteni_s"] = nacteni;
    state.counters["nacteni_ku_sql"] = nacteni / sql;
    state.counters["ulozeni_ku_vlozeni"] = ulozeni / vlozeni;
    state.counters["zmeny_ku_ulozeni"] = zmeny / ulozeni;
    std::printf("\n%d porostů: načtení %.3f s / SQL %.3f s = %.2f (cíl 3); uložení %.3f s / vložení %.3f s = %.2f "
                "(cíl 3); změny %.3f s / uložení = %.3f (cíl 0,1)\n",
                p.porostu, nacteni, sql, nacteni / sql, ulozeni, vlozeni, ulozeni / vlozeni, zmeny, zmeny / ulozeni);
}

}  // namespace

BENCHMARK(Gen98)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
