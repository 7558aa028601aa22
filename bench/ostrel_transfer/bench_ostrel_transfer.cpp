// "Všechna data" of ostrel: every compartment of a synthetic unit of 20,000
// stands (1,000 compartments) transferred into an empty data set, against the
// same work done with the SQLite C API in the same run: reading each
// compartment's rows parent by parent and inserting them with prepared
// statements, every row with a new ID from its counter and VAZBA pointing at
// its new parent, one transaction per compartment (target: at most 3x).
//
//   build-release/bench/bench_ostrel_transfer
//   FP_BENCH_POROSTU=2000 build-release/bench/bench_ostrel_transfer   (a smaller unit)
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/scripted.h"
#include "programs/ostrel/U_sehr.h"
#include "programs/ostrel/Uvyber.h"

namespace stdfs = std::filesystem;
namespace db = platform::db;

namespace {

// Measures one transfer done twice: by ostrel's own code into the folder cil, and by Zaklad with
// plain SQLite statements into the folder sql. Prostredi builds the source and both empty targets
// in a temporary folder and names the source and cil in the INI. Zaklad walks the table tree
// kStrom, copying each compartment with its descendants. VsechnaData takes the CPU time of both
// and then prints the row counts of the three data sets, which show whether the same work was
// done. Both targets must start empty, so the benchmark runs a single iteration.
struct Prostredi {
    stdfs::path koren = stdfs::temp_directory_path() / ("fp_bench_ostrel_" + std::to_string(::getpid()));
    stdfs::path program = koren / "program";
    stdfs::path zdroj = koren / "z" / "zdroj";
    stdfs::path cil = koren / "c" / "kam";
    stdfs::path sql = koren / "s" / "kam";
    int porostu = forest::PocetPorostuBenchmarku();

    Prostredi() {
        // The process number in the name can repeat, so a folder left by an earlier run is cleared
        // first.
        stdfs::remove_all(koren);
        const stdfs::path bin = FP_BIN_DIR;
        forest::PripravAdresarProgramu(program, bin);
        platform::ui::installScripted();
        forest::ParametrySyntezy98 p;
        p.porostu = porostu;
        forest::VytvorSyntetickyCelek98(zdroj, bin / "PRAZDDATA", p);
        // Source and targets come from the same templates, which the baseline's copying by column
        // position relies on.
        for (const auto& slozka : {cil, sql}) forest::ZalozPrazdnyZdroj98(slozka, bin / "PRAZDDATA");
        const std::string ini = (program / "qdn.ini").string();
        forest::ZapisDoIni(ini, "DATABASE", "DataNacist", "PATH=" + zdroj.string());
        // Only cil is named as the target here; the folder sql is known to the baseline alone.
        forest::ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + cil.string());
        forest::ZapisDoIni(ini, "DATABASE", "MANAGER", "NE");
    }
    ~Prostredi() {
        std::error_code chyba;
        stdfs::remove_all(koren, chyba);
    }
};

// A connection of the C API with the collation and the settings the table layer uses.
sqlite3* otevri(const stdfs::path& slozka, int priznaky) {
    sqlite3* s = nullptr;
    // The callers' flags do not include SQLITE_OPEN_CREATE, so a missing file is an error that
    // ends the program, not a new empty database.
    if (sqlite3_open_v2((slozka / db::kTablesFileName).c_str(), &s, priznaky, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(s));
        std::exit(1);
    }
    // SQLite keeps collations per connection, and a statement that needs an unregistered one
    // fails. The texts come with byte lengths and need not end in a zero, hence the views built
    // from pointer and length.
    sqlite3_create_collation_v2(
        s, "CZECH", SQLITE_UTF8, nullptr,
        [](void*, int la, const void* a, int lb, const void* b) {
            return platform::text::compare(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                           std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
        },
        nullptr);
    sqlite3_exec(s, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return s;
}

// A table of the plan tree: its children, its counter ("" none).
struct Uzel {
    const char* tabulka;
    // The key in citace_ and, cut to 8 characters, in the ID table. It can differ from the table's
    // name, as for ZvlSt; with "" the rows get no new number.
    const char* citac;
    std::vector<Uzel> deti;
};

// The nesting sets the order of the copy: a table's rows are read by the IDs of the rows one level
// up. Each table stands here once, because its statements are stored under its name.
const Uzel kStrom{
    "ODDELENI",
    "ODDELENI",
    {{"DILEC",
      "DILEC",
      {{"POROST",
        "POROST",
        {{"POR_POZN", "POR_POZN", {}},
         {"PS", "PS", {{"PS_POZN", "PS_POZN", {}}, {"ETAZ", "ETAZ", {{"DREVINA", "DREVINA", {{"POSKOZ", "", {}}}},
                                                                    {"NAVRH", "NAVRH", {}}}}}},
         {"BEZLESI", "BEZLESI", {}},
         {"JINE_POZ", "JINE_POZ", {}},
         {"OST_POZ", "OST_POZ", {}},
         {"PREKRYV", "PREKRYV", {}},
         {"ZvlSt", "ZVL_STATUT", {}}}}}}}};

// The baseline: rows read by their parent's ID and inserted with prepared statements.
class Zaklad {
public:
    // All statements are prepared once here and reused for each parent, so the measured part only
    // binds, steps and resets.
    Zaklad(const stdfs::path& z, const stdfs::path& c)
        : z_(otevri(z, SQLITE_OPEN_READONLY)), c_(otevri(c, SQLITE_OPEN_READWRITE)) {
        priprav(kStrom);
        sqlite3_prepare_v2(c_, "INSERT OR REPLACE INTO \"ID\" (Tabulka, ID) VALUES (?, ?)", -1, &citac_, nullptr);
    }
    ~Zaklad() {
        // Statements have to be finalized first: sqlite3_close refuses to close a connection that
        // still has some.
        for (auto& [k, p] : prikazy_) {
            sqlite3_finalize(p.cteni);
            sqlite3_finalize(p.vlozeni);
        }
        sqlite3_finalize(citac_);
        sqlite3_close(z_);
        sqlite3_close(c_);
    }
    std::int64_t spust() {
        // The row with ID 1 is the parent of all copied compartments; spust passes the same 1 to
        // kopiruj as the new parent.
        sqlite3_exec(c_, "INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 900001)", nullptr, nullptr, nullptr);
        sqlite3_stmt* odd = nullptr;
        sqlite3_prepare_v2(z_, "SELECT ID FROM ODDELENI ORDER BY ID", -1, &odd, nullptr);
        // The IDs are collected and the query finalized before copying, so no read of this list
        // stays open during the transactions.
        std::vector<std::int64_t> oddeleni;
        while (sqlite3_step(odd) == SQLITE_ROW) oddeleni.push_back(sqlite3_column_int64(odd, 0));
        sqlite3_finalize(odd);
        std::int64_t radku = 0;
        for (std::int64_t id : oddeleni) {
            // IMMEDIATE takes the write lock at once instead of at the first insert.
            sqlite3_exec(c_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            radku += kopiruj(kStrom, id, 1);
            sqlite3_exec(c_, "COMMIT", nullptr, nullptr, nullptr);
        }
        return radku;
    }

private:
    struct Prikazy {
        sqlite3_stmt* cteni = nullptr;
        sqlite3_stmt* vlozeni = nullptr;
        // The positions of the ID and VAZBA columns, counted from 0; -1 when the table has no such
        // column.
        int sloupcu = 0, id = -1, vazba = -1;
    };
    void priprav(const Uzel& u) {
        Prikazy p;
        const std::string t = u.tabulka;
        // A fixed order within a parent makes the new IDs follow the old: the first rows read,
        // with IDs 7 and 9, become 1 and 2.
        const std::string poradi = t == "POSKOZ" ? "Druh_poskozeni" : "ID";
        // The root table is read by its own ID, one compartment at a time; the others by the ID of
        // their parent.
        const std::string kde = t == "ODDELENI" ? "ID" : "VAZBA";
        // SELECT * here and the INSERT without column names below need the same columns in the
        // same order in both data sets.
        sqlite3_prepare_v2(z_, ("SELECT * FROM \"" + t + "\" WHERE " + kde + " = ? ORDER BY " + poradi).c_str(), -1,
                           &p.cteni, nullptr);
        p.sloupcu = sqlite3_column_count(p.cteni);
        std::string vloz = "INSERT INTO \"" + t + "\" VALUES (";
        // Three columns give VALUES (?,?,?).
        for (int i = 0; i < p.sloupcu; ++i) {
            vloz += i ? ",?" : "?";
            const std::string jmeno = sqlite3_column_name(p.cteni, i);
            if (jmeno == "ID") p.id = i;
            if (jmeno == "VAZBA") p.vazba = i;
        }
        sqlite3_prepare_v2(c_, (vloz + ")").c_str(), -1, &p.vlozeni, nullptr);
        prikazy_[t] = p;
        for (const Uzel& d : u.deti) priprav(d);
    }
    // Copies the rows of the table under the source parent `rodic` to the
    // target parent `novyRodic`, then their children.
    std::int64_t kopiruj(const Uzel& u, std::int64_t rodic, std::int64_t novyRodic) {
        Prikazy& p = prikazy_[u.tabulka];
        std::vector<std::pair<std::int64_t, std::int64_t>> radky;  // old ID, new ID
        sqlite3_bind_int64(p.cteni, 1, rodic);
        while (sqlite3_step(p.cteni) == SQLITE_ROW) {
            std::int64_t novy = -1;
            if (*u.citac) {
                // A missing key starts at 0, so the first row gets 1. The counters run on across
                // compartments, which keeps the IDs unique within a table.
                novy = ++citace_[u.citac];
                // The key is cut to 8 characters: ZVL_STATUT is stored as ZVL_STAT.
                // SQLITE_TRANSIENT makes SQLite copy the text, as the temporary string is gone
                // after this statement.
                sqlite3_bind_text(citac_, 1, std::string(u.citac).substr(0, 8).c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(citac_, 2, novy);
                sqlite3_step(citac_);
                sqlite3_reset(citac_);
            }
            // Parameters are numbered from 1 and columns from 0. A table without a counter has
            // novy = -1, so an ID column there would be copied unchanged. Other values keep their
            // type, nulls included.
            for (int i = 0; i < p.sloupcu; ++i) {
                if (i == p.id && novy >= 0)
                    sqlite3_bind_int64(p.vlozeni, i + 1, novy);
                else if (i == p.vazba)
                    sqlite3_bind_int64(p.vlozeni, i + 1, novyRodic);
                else
                    sqlite3_bind_value(p.vlozeni, i + 1, sqlite3_column_value(p.cteni, i));
            }
            sqlite3_step(p.vlozeni);
            sqlite3_reset(p.vlozeni);
            // The read statement still stands on the same row, since only the insert was stepped.
            // Without an ID column the old ID is noted as -1.
            radky.emplace_back(p.id >= 0 ? sqlite3_column_int64(p.cteni, p.id) : -1, novy);
        }
        // The statement has to be reset before the next parent's ID is bound to it.
        sqlite3_reset(p.cteni);
        std::int64_t n = static_cast<std::int64_t>(radky.size());
        // Children are copied only after all rows of this level, because they need the new IDs.
        // Rows without an old ID have none to look up. The count includes descendants: one row
        // with two children of three rows each gives 1 + 2 + 6 = 9.
        for (const auto& [stary, novy] : radky)
            if (stary >= 0)
                for (const Uzel& d : u.deti) n += kopiruj(d, stary, novy);
        return n;
    }

    sqlite3* z_;
    sqlite3* c_;
    sqlite3_stmt* citac_ = nullptr;
    std::map<std::string, Prikazy> prikazy_;
    std::map<std::string, std::int64_t> citace_;
};

// The rows of the plan tables, in total and per table ("ODDELENI 1000 ...").
std::int64_t radkuVe(const stdfs::path& slozka, std::string& poTabulkach) {
    sqlite3* s = otevri(slozka, SQLITE_OPEN_READONLY);
    std::int64_t n = 0;
    for (const char* t : forest::TabulkyOddeleni98()) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s, (std::string("SELECT count(*) FROM \"") + t + "\"").c_str(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) {
            n += sqlite3_column_int64(st, 0);
            poTabulkach += std::string(t) + " " + std::to_string(sqlite3_column_int64(st, 0)) + " ";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(s);
    return n;
}

void VsechnaData(benchmark::State& state) {
    static Prostredi p;
    double prenos = 0, zaklad = 0;
    for (auto _ : state) {
        {
            ostrel::Vyber vyber;
            // Called before the clock is read, so its work is not counted; the constructor of
            // Zaklad is likewise left out below.
            vyber.FormShow();
            const double t = forest::CasVlaknaCPU();
            ostrel::PrenesVsechnaOddeleni(vyber.Zdroj(), vyber.Cil());
            prenos = forest::CasVlaknaCPU() - t;
        }
        {
            Zaklad z(p.zdroj, p.sql);
            const double t = forest::CasVlaknaCPU();
            benchmark::DoNotOptimize(z.spust());
            zaklad = forest::CasVlaknaCPU() - t;
        }
    }
    std::string zt, ct, st;
    // Counted after both blocks have ended, when the form and the baseline's connections are gone.
    const auto zdrojRadku = radkuVe(p.zdroj, zt), cilRadku = radkuVe(p.cil, ct), sqlRadku = radkuVe(p.sql, st);
    std::printf("\nzdroj: %s\npřenos: %s\nzáklad: %s\n", zt.c_str(), ct.c_str(), st.c_str());
    state.counters["prenos_s"] = prenos;
    state.counters["prenos_ku_zakladu"] = prenos / zaklad;
    // The casts make the 64-bit counts match %lld, as std::int64_t may be a plain long.
    std::printf("\n%d porostů: řádků zdroj %lld, přenos %lld, základ %lld\n"
                "Všechna data %.3f s / základ %.3f s = %.2f (cíl 3)\n",
                p.porostu, static_cast<long long>(zdrojRadku), static_cast<long long>(cilRadku),
                static_cast<long long>(sqlRadku), prenos, zaklad, prenos / zaklad);
}

}  // namespace

// The time the library reports covers both transfers together; the ratio is in the counter and the
// printed line.
BENCHMARK(VsechnaData)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
