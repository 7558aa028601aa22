// The table cursor against the same work done with the SQLite C API:
// appending 100,000 rows of a 20-column table in one transaction, scanning
// them, 100,000 exact key finds, 10,000 master/detail moves, and an ordered
// scan and 10,000 exact finds over an index of 100,000 Czech names.  Each pair is
// run on tables of the same schema (Czech collation included) and the program
// ends by printing every cursor / C API time ratio (the target is at most 2).
//
//   build-release/bench/bench_platform_db
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/text/text.h"

using namespace platform::db;
namespace stdfs = std::filesystem;

namespace {

constexpr int kRows = 100000;
constexpr int kMasters = 10000;
// The detail table gets 10,000 * 3 = 30,000 rows.
constexpr int kDetailsPerMaster = 3;
constexpr int kColumns = 20;

// A fresh folder per benchmark run.
struct Scratch {
    stdfs::path dir;
    Scratch() {
        // The process ID keeps programs running side by side apart, and the counter does the same
        // for several folders within one process.
        static int n = 0;
        dir = stdfs::temp_directory_path() /
              ("fp-bench-db-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        // An earlier process with the same ID may have left a folder behind; its tables would
        // otherwise mix with the new ones.
        stdfs::remove_all(dir);
        stdfs::create_directories(dir);
    }
    ~Scratch() {
        std::error_code ec;
        // The overload with an error code does not throw for file system errors, which would end
        // the program if it happened in a destructor.
        stdfs::remove_all(dir, ec);
    }
};

// ID, VAZBA and 18 data columns, alternately text and number.
TableDef rowDef() {
    TableDef d;
    d.fields.push_back({"ID", FieldType::Float});
    d.fields.push_back({"VAZBA", FieldType::Float});
    for (int i = 0; i < kColumns - 2; ++i) {
        std::string name(1, 'C');
        name += std::to_string(i);
        // Even columns are numbers, odd ones texts of size 20, nine of each. rawFill and
        // cursorFill repeat this parity test, so the three places have to change together.
        d.fields.push_back({name, i % 2 ? FieldType::Alpha : FieldType::Float, i % 2 ? 20 : 0});
    }
    d.primaryKey = {"ID"};
    // This index serves the master/detail pair: the cursor selects it by name, the C API query
    // filters on its column.
    d.indexes = {IndexDef{"VAZBA", {"VAZBA"}}};
    return d;
}

// The longest text, for row 99999 and column 17, has 14 characters and so fits the field size of
// 20.
std::string textOf(int row, int col) {
    return "řádek " + std::to_string(row) + "/" + std::to_string(col);
}

// A connection of the C API with the settings and the collation the table layer uses.
sqlite3* rawConnect(const stdfs::path& dir) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2((dir / kTablesFileName).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite knows a collation only on the connection that registered it, and a statement that
    // needs an unknown one fails. The texts arrive with byte lengths and no promised terminator,
    // hence the string views.
    sqlite3_create_collation_v2(
        raw, "CZECH", SQLITE_UTF8, nullptr,
        [](void*, int la, const void* a, int lb, const void* b) {
            return platform::text::compare(
                std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
        },
        nullptr);
    // Applies to this connection alone and makes commits wait for the disk.
    sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return raw;
}

// Creates the two tables of the benchmark in the folder and connects.
sqlite3* rawOpen(const stdfs::path& dir) {
    auto db = Database::openFolder(dir);
    db->createTable("T", rowDef());
    db->createTable("D", rowDef());
    return rawConnect(dir);
}

// --- Filling -----------------------------------------------------------------------------

void rawFill(sqlite3* db, const char* table, int rows, int parents) {
    std::string sql = std::string("INSERT INTO ") + table + " VALUES (?";
    for (int i = 1; i < kColumns; ++i) sql += ",?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    // One transaction spans all rows; otherwise each insert would be committed, and synchronised
    // to disk, on its own.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int r = 0; r < rows; ++r) {
        sqlite3_bind_double(st, 1, r + 1);
        // Spreads the rows evenly over the parents: with 30,000 rows and 10,000 parents, rows 0 to
        // 2 get parent 1 and row 29999 gets parent 10000. Zero parents skips the division.
        // Otherwise there must be at least as many rows as parents, or the inner quotient is 0.
        sqlite3_bind_double(st, 2, parents ? r / (rows / parents) + 1 : 0);
        for (int c = 0; c < kColumns - 2; ++c) {
            if (c % 2) {
                std::string s = textOf(r, c);
                // The text is gone before the statement runs, so SQLite has to take its own copy.
                sqlite3_bind_text(st, c + 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_double(st, c + 3, r * 1.5 + c);
            }
        }
        sqlite3_step(st);
        // A statement must be reset before new values can be bound; the prepared plan is kept.
        sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

void cursorFill(Database& db, const stdfs::path& dir, const char* table, int rows, int parents) {
    Table t(dir.string(), std::string(table) + ".DB");
    t.open();
    std::vector<Field> f;
    // The fields are looked up once and then reused for every row, as the C API side reuses its
    // prepared statement.
    for (int i = 0; i < kColumns; ++i) f.push_back(t.field(i));
    // The transaction is started on the database object, not the table, so db must be open on the
    // same folder as dir.
    db.startTransaction();
    for (int r = 0; r < rows; ++r) {
        t.append();
        f[0].setFloat(r + 1);
        f[1].setFloat(parents ? r / (rows / parents) + 1 : 0);
        // Data columns start at index 2 here but at parameter 3 in rawFill, because SQLite numbers
        // its parameters from 1.
        for (int c = 0; c < kColumns - 2; ++c) {
            if (c % 2)
                f[static_cast<std::size_t>(c + 2)].setString(textOf(r, c));
            else
                f[static_cast<std::size_t>(c + 2)].setFloat(r * 1.5 + c);
        }
        t.post();
    }
    db.commit();
}

// The processor time of this thread: the machine the benchmark runs on is
// shared, and wall time there measures the neighbours as much as the work.
double threadSeconds() {
    timespec t{};
    // Counts only the calling thread while it is running. Time spent waiting, for instance for the
    // disk at a commit, is left out on both sides.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Hands the measured time to the library, which uses it only for benchmarks registered with
// UseManualTime. The value is set, not added, so one iteration may call this just once.
template <class F>
void timed(benchmark::State& state, F&& work) {
    const double start = threadSeconds();
    work();
    state.SetIterationTime(threadSeconds() - start);
}

void BM_Append_Cursor(benchmark::State& state) {
    for (auto _ : state) {
        // Each iteration starts with empty tables; a second fill of the same table would repeat
        // the primary keys.
        Scratch s;
        sqlite3* raw = rawOpen(s.dir);
        // The raw connection was needed only for creating the tables and is closed before the
        // cursor's work begins.
        sqlite3_close(raw);
        // Declared after the folder, so it is released first, before the folder is deleted.
        auto db = Database::openFolder(s.dir);
        timed(state, [&] { cursorFill(*db, s.dir, "T", kRows, 0); });
    }
}

void BM_Append_CApi(benchmark::State& state) {
    for (auto _ : state) {
        Scratch s;
        sqlite3* raw = rawOpen(s.dir);
        timed(state, [&] { rawFill(raw, "T", kRows, 0); });
        // By now rawFill has finalised its statement; sqlite3_close refuses to close a connection
        // that still has open ones.
        sqlite3_close(raw);
    }
}

// --- Reading -------------------------------------------------------------------------------

// Reads every column of the current row as the programs would.
struct Sink {
    // Both sides add what they read to such totals, and passing them to DoNotOptimize at the end
    // keeps the reads from being removed.
    double sum = 0;
    std::size_t chars = 0;
};

// The parameter first is the position of the table's first column in the result row; the callers
// here select the columns alone and pass 0.
void readRaw(sqlite3_stmt* st, int first, Sink& sink) {
    for (int c = 0; c < kColumns; ++c) {
        int i = first + c;
        if (sqlite3_column_type(st, i) == SQLITE_TEXT) {
            // The copy is deliberate work: the cursor side gets its text as a string too, so
            // leaving it out here would tilt the ratio.
            std::string s(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                          static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
            sink.chars += s.size();
        } else {
            sink.sum += sqlite3_column_double(st, i);
        }
    }
}

// The declared field type picks the branch, while readRaw asks for the type of the stored value.
// Both give the same split for the rows filled here.
void readCursor(const std::vector<Field>& f, Sink& sink) {
    for (int c = 0; c < kColumns; ++c) {
        const Field& fd = f[static_cast<std::size_t>(c)];
        if (fd.type() == FieldType::Alpha)
            sink.chars += fd.asString().size();
        else
            sink.sum += fd.asFloat();
    }
}

struct Filled {
    Scratch s;
    // With masters at 0, T gets the given number of rows and D stays empty. Otherwise rows is
    // ignored: Filled(0, 10000) puts 10,000 rows in T and 30,000 in D. Filling goes through the C
    // API for both sides, so they read the same data.
    Filled(int rows, int masters) {
        sqlite3* raw = rawOpen(s.dir);
        rawFill(raw, "T", masters ? masters : rows, 0);
        if (masters) rawFill(raw, "D", masters * kDetailsPerMaster, masters);
        sqlite3_close(raw);
    }
};

void BM_Scan_Cursor(benchmark::State& state) {
    Filled data(kRows, 0);
    Sink sink;
    // The folder's database stays open across the runs, as the C API's
    // connection does (the programs keep their tables open too).
    const auto database = Database::openFolder(data.s.dir);
    for (auto _ : state) {
        // The table is opened and its fields are fetched for each iteration, but ahead of the
        // stopwatch, so only the walk over the rows is timed.
        Table t(data.s.dir.string(), "T.DB");
        t.open();
        std::vector<Field> f;
        for (int i = 0; i < kColumns; ++i) f.push_back(t.field(i));
        timed(state, [&] {
            for (t.first(); !t.eof(); t.next()) readCursor(f, sink);
        });
    }
    benchmark::DoNotOptimize(sink);
}

void BM_Scan_CApi(benchmark::State& state) {
    Filled data(kRows, 0);
    sqlite3* raw = rawConnect(data.s.dir);
    Sink sink;
    for (auto _ : state) {
        timed(state, [&] {
            sqlite3_stmt* st = nullptr;
            // The statement is prepared and finalised inside the timed part, unlike the cursor's
            // opening; against 100,000 rows that is a small share.
            sqlite3_prepare_v2(raw, "SELECT * FROM T ORDER BY ID", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) readRaw(st, 0, sink);
            sqlite3_finalize(st);
        });
    }
    sqlite3_close(raw);
    benchmark::DoNotOptimize(sink);
}

// Gives 1 to n, the very IDs that rawFill writes, so every search finds a row. The fixed seed
// gives both benchmarks the same order, and shuffling keeps the searches from simply moving on to
// the next row.
std::vector<int> shuffledKeys(int n) {
    std::vector<int> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) keys[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
    return keys;
}

void BM_FindKey_Cursor(benchmark::State& state) {
    Filled data(kRows, 0);
    auto keys = shuffledKeys(kRows);
    Sink sink;
    // The folder's database stays open across the runs, as the C API's
    // connection does (the programs keep their tables open too).
    const auto database = Database::openFolder(data.s.dir);
    for (auto _ : state) {
        Table t(data.s.dir.string(), "T.DB");
        t.open();
        std::vector<Field> f;
        for (int i = 0; i < kColumns; ++i) f.push_back(t.field(i));
        // Each hit also reads all 20 columns, so the time covers the search and the row together,
        // as on the C API side.
        timed(state, [&] {
            for (int k : keys)
                if (t.findKey({Value(k)})) readCursor(f, sink);
        });
    }
    benchmark::DoNotOptimize(sink);
}

void BM_FindKey_CApi(benchmark::State& state) {
    Filled data(kRows, 0);
    auto keys = shuffledKeys(kRows);
    sqlite3* raw = rawConnect(data.s.dir);
    Sink sink;
    for (auto _ : state) {
        timed(state, [&] {
            sqlite3_stmt* st = nullptr;
            // Prepared once for all keys, so the time per search is binding, stepping and
            // resetting.
            sqlite3_prepare_v2(raw, "SELECT * FROM T WHERE ID = ?", -1, &st, nullptr);
            for (int k : keys) {
                // Bound as a double because ID is declared as a Float field.
                sqlite3_bind_double(st, 1, k);
                // One step is enough: ID is the primary key, so no second row can match.
                if (sqlite3_step(st) == SQLITE_ROW) readRaw(st, 0, sink);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        });
    }
    sqlite3_close(raw);
    benchmark::DoNotOptimize(sink);
}

void BM_MasterDetail_Cursor(benchmark::State& state) {
    Filled data(0, kMasters);
    Sink sink;
    // The folder's database stays open across the runs, as the C API's
    // connection does (the programs keep their tables open too).
    const auto database = Database::openFolder(data.s.dir);
    for (auto _ : state) {
        Table master(data.s.dir.string(), "T.DB"), detail(data.s.dir.string(), "D.DB");
        master.open();
        // The index and the master are set before the detail table is opened, and both tables must
        // outlive the loop because the detail keeps working with the master's position.
        detail.setIndexName("VAZBA");
        detail.setMaster(&master);
        detail.open();
        Field id = master.field("ID");
        std::vector<Field> f;
        for (int i = 0; i < kColumns; ++i) f.push_back(detail.field(i));
        timed(state, [&] {
            // For every master the detail loop starts afresh and is meant to visit that master's
            // three rows, the same ones the C API query selects by VAZBA.
            for (master.first(); !master.eof(); master.next()) {
                sink.sum += id.asFloat();
                for (detail.first(); !detail.eof(); detail.next()) readCursor(f, sink);
            }
        });
    }
    benchmark::DoNotOptimize(sink);
}

void BM_MasterDetail_CApi(benchmark::State& state) {
    Filled data(0, kMasters);
    sqlite3* raw = rawConnect(data.s.dir);
    Sink sink;
    for (auto _ : state) {
        timed(state, [&] {
            sqlite3_stmt *m = nullptr, *d = nullptr;
            sqlite3_prepare_v2(raw, "SELECT ID FROM T ORDER BY ID", -1, &m, nullptr);
            // Within one VAZBA value the rows come in rowid order, so the order is fixed and not
            // left to the query plan.
            sqlite3_prepare_v2(raw, "SELECT * FROM D WHERE VAZBA = ? ORDER BY VAZBA, rowid", -1, &d,
                               nullptr);
            while (sqlite3_step(m) == SQLITE_ROW) {
                double id = sqlite3_column_double(m, 0);
                sink.sum += id;
                sqlite3_bind_double(d, 1, id);
                while (sqlite3_step(d) == SQLITE_ROW) readRaw(d, 0, sink);
                // Needed before the next master's ID is bound: SQLite rejects a bind on a
                // statement that has been stepped and not reset.
                sqlite3_reset(d);
            }
            sqlite3_finalize(m);
            sqlite3_finalize(d);
        });
    }
    sqlite3_close(raw);
    benchmark::DoNotOptimize(sink);
}

// --- Czech names ------------------------------------------------------------------------

constexpr int kNames = 100000;

// 100,000 distinct Czech names ("Dvořák Jiří 17"), in a shuffled order.
std::vector<std::string> czechNames() {
    static const char* surnames[] = {
        "Novák", "Svoboda", "Dvořák", "Černý", "Procházka", "Kučera", "Veselý", "Horák", "Němec", "Marek",
        "Pospíšil", "Hájek", "Jelínek", "Král", "Růžička", "Beneš", "Fiala", "Sedláček", "Doležal", "Zeman",
        "Kolář", "Navrátil", "Čermák", "Vaněk", "Urban", "Blažek", "Kříž", "Kovář", "Bartoš", "Vlček",
        "Polák", "Kopecký", "Musil", "Šimek", "Konečný", "Malý", "Holub", "Štěpánek", "Čech", "Chalupa"};
    static const char* given[] = {
        "Jan", "Jiří", "Petr", "Josef", "Pavel", "Martin", "Tomáš", "Jaroslav", "Miroslav", "Zdeněk",
        "Václav", "Michal", "František", "Jakub", "Milan", "Karel", "Lukáš", "David", "Ondřej", "Marie",
        "Jana", "Eva", "Hana", "Anna", "Lenka", "Kateřina", "Věra", "Lucie", "Alena", "Petra",
        "Šárka", "Žaneta", "Řehoř", "Ctibor", "Chrudoš"};
    std::vector<std::string> names;
    names.reserve(kNames);
    // The three parts work like digits: the surname changes every row, the given name every 40
    // rows, the number every 40 * 35 = 1400. Row 1443 gets surname 3, given name 1 and number 1,
    // so no combination repeats. The divisors are written out and must follow the lengths of the
    // two lists.
    for (int r = 0; r < kNames; ++r)
        names.push_back(std::string(surnames[r % 40]) + " " + given[(r / 40) % 35] + " " + std::to_string(r / 1400));
    // A fixed seed, so that both benchmarks insert and search the names in the same order.
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    return names;
}

// A table of names with an index on the name (the Czech collation of every
// text column), filled through the C API.
struct Names {
    Scratch s;
    // Kept after the filling, because the benchmarks take their search keys from it.
    std::vector<std::string> names = czechNames();
    Names() {
        {
            // The inner block releases the table layer's handle before the raw connection is
            // opened.
            auto db = Database::openFolder(s.dir);
            TableDef d;
            d.fields = {{"ID", FieldType::Integer}, {"JMENO", FieldType::Alpha, 40}};
            d.primaryKey = {"ID"};
            d.indexes = {IndexDef{"JMENO", {"JMENO"}}};
            db->createTable("J", d);
        }
        sqlite3* raw = rawConnect(s.dir);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO J VALUES (?, ?)", -1, &st, nullptr);
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int r = 0; r < kNames; ++r) {
            const std::string& n = names[static_cast<std::size_t>(r)];
            sqlite3_bind_int(st, 1, r + 1);
            // No copy is needed here: the vector is not changed while the statement uses its
            // texts.
            sqlite3_bind_text(st, 2, n.data(), static_cast<int>(n.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }
};

// The ordered scan, then 10,000 exact finds by name.
void BM_CzechNames_Cursor(benchmark::State& state) {
    Names data;
    Sink sink;
    // The folder's database stays open across the runs, as the C API's
    // connection does (the programs keep their tables open too).
    const auto database = Database::openFolder(data.s.dir);
    for (auto _ : state) {
        Table t(data.s.dir.string(), "J.DB");
        // Chosen before opening. The scan then runs in name order, and findKey takes a name
        // instead of an ID.
        t.setIndexName("JMENO");
        t.open();
        Field id = t.field("ID"), name = t.field("JMENO");
        timed(state, [&] {
            for (t.first(); !t.eof(); t.next()) {
                sink.sum += id.asFloat();
                sink.chars += name.asString().size();
            }
            // Every tenth name makes 10,000 searches. The list is shuffled, so they jump about the
            // alphabet instead of following the index.
            for (int k = 0; k < kNames; k += 10)
                if (t.findKey({Value(data.names[static_cast<std::size_t>(k)])})) sink.sum += id.asFloat();
        });
    }
    benchmark::DoNotOptimize(sink);
}

void BM_CzechNames_CApi(benchmark::State& state) {
    Names data;
    sqlite3* raw = rawConnect(data.s.dir);
    Sink sink;
    for (auto _ : state) {
        timed(state, [&] {
            sqlite3_stmt *scan = nullptr, *find = nullptr;
            sqlite3_prepare_v2(raw, "SELECT rowid, ID, JMENO FROM J ORDER BY JMENO", -1, &scan, nullptr);
            while (sqlite3_step(scan) == SQLITE_ROW) {
                sink.sum += sqlite3_column_double(scan, 1);
                std::string s(reinterpret_cast<const char*>(sqlite3_column_text(scan, 2)),
                              static_cast<std::size_t>(sqlite3_column_bytes(scan, 2)));
                sink.chars += s.size();
            }
            sqlite3_finalize(scan);
            // The comparison uses the column's own collation, so the search follows the same Czech
            // rules as the index.
            sqlite3_prepare_v2(raw, "SELECT rowid, ID, JMENO FROM J WHERE JMENO = ?", -1, &find, nullptr);
            for (int k = 0; k < kNames; k += 10) {
                const std::string& n = data.names[static_cast<std::size_t>(k)];
                // The name stays alive in data until after the reset, so SQLite may point at it
                // directly.
                sqlite3_bind_text(find, 1, n.data(), static_cast<int>(n.size()), SQLITE_STATIC);
                if (sqlite3_step(find) == SQLITE_ROW) sink.sum += sqlite3_column_double(find, 1);
                sqlite3_reset(find);
            }
            sqlite3_finalize(find);
        });
    }
    sqlite3_close(raw);
    benchmark::DoNotOptimize(sink);
}

// UseManualTime is required because timed() supplies the times. The iteration counts are fixed for
// each pair, and the names must keep the form BM_work_Cursor and BM_work_CApi, by which main()
// finds the partners.
BENCHMARK(BM_Append_Cursor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Append_CApi)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_Cursor)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_CApi)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindKey_Cursor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindKey_CApi)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterDetail_Cursor)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterDetail_CApi)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CzechNames_Cursor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CzechNames_CApi)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Prints the usual table and keeps the times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // With manual timing the real time is what timed() reported, per iteration. The base class
    // still prints its table; a name reported again replaces its earlier time.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Filled during the run and read by main() afterwards, so the reporter has to outlive the run.
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTable cursor / SQLite C API (target: at most 2)\n");
    // These words must match the middle part of the benchmark names; a new pair appears in the
    // summary only once it is added here.
    for (const char* work : {"Append", "Scan", "FindKey", "MasterDetail", "CzechNames"}) {
        // Zero stands for a benchmark that did not run, for instance because a filter on the
        // command line left it out.
        double cursor = 0, capi = 0;
        for (const auto& [name, t] : reporter.times) {
            // Tests for a beginning, not for equality, because the library appends parts such as
            // the iteration count to the name.
            if (name.find(std::string("BM_") + work + "_Cursor") == 0) cursor = t;
            if (name.find(std::string("BM_") + work + "_CApi") == 0) capi = t;
        }
        // A ratio is printed only when both partners ran. Times of 150 and 100 give 1.50 and "ok";
        // exactly 2 still passes. "OVER" is only printed and does not change the exit code.
        if (cursor > 0 && capi > 0)
            std::printf("  %-13s %6.2f  %s\n", work, cursor / capi, cursor / capi <= 2 ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return 0;
}
