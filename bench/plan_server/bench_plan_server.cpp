// Writing the synthetic unit's compartments (100 stands each) into the plan
// database with VlozOddeleni_Ora, against inserting the same rows with
// prepared, bound SOCI statements, one transaction per compartment, in the
// same run.  Needs the PostgreSQL server of scripts/test (FP_PG_CONNINFO,
// FP_PG_USER, FP_PG_PASSWORD); without it the program says so and stops.
#include <benchmark/benchmark.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forest/base/ELesObec.h"
#include "forest/db/ZapisOra.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/SyntetickyCelek.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"
#include "tests/forest/db/viz_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The order is kept from here through nactiRadky into vlozRadky, so the yardstick fills the tables
// in this sequence. A table added here needs a LHC_KOD_ID column to filter on, and that must be
// its second column, because vlozRadky replaces the value at index 1.
const char* const kTabulky[] = {"MAJETEK", "POROST", "PREKRYV", "PS_V_KU", "POROST_SKUP", "ETAZ",
                                "DREVINA", "SKODY",  "DREV_ZALES", "BEZLESI", "JINE_POZ"};

// The rows of one table as texts (null: nullopt), with the unit ID's column.
struct Tabulka {
    std::string jmeno;
    // Taken from the rows as they are read. It stays 0 only for a table without rows, which
    // nactiRadky leaves out, so vlozRadky never builds an INSERT with an empty value list.
    std::size_t sloupcu = 0;
    std::vector<std::vector<std::optional<std::string>>> radky;
};

// Reads back what the writer stored under one unit ID and turns each value into text, so that
// vlozRadky can insert the same rows without knowing the column types.
std::vector<Tabulka> nactiRadky(soci::session& s, long long lhcKodId) {
    std::vector<Tabulka> vysledek;
    for (const char* t : kTabulky) {
        Tabulka tab;
        tab.jmeno = t;
        soci::rowset<soci::row> rs =
            (s.prepare << "SELECT * FROM " + tab.jmeno + " WHERE LHC_KOD_ID = " + std::to_string(lhcKodId));
        for (const soci::row& r : rs) {
            tab.sloupcu = r.size();
            std::vector<std::optional<std::string>> radek;
            for (std::size_t i = 0; i < r.size(); ++i) {
                // NULL has to be sorted out before get<T>, which throws in SOCI when the value is
                // null and no default is given.
                if (r.get_indicator(i) == soci::i_null) {
                    radek.emplace_back();
                    continue;
                }
                switch (r.get_properties(i).get_data_type()) {
                    case soci::dt_double: {
                        char buf[40];
                        // Fifteen significant digits bring a decimal value back as it was entered:
                        // 0.1 becomes "0.1", where seventeen digits would give
                        // 0.10000000000000001.
                        std::snprintf(buf, sizeof buf, "%.15g", r.get<double>(i));
                        radek.emplace_back(buf);
                        break;
                    }
                    case soci::dt_date: {
                        std::tm tm = r.get<std::tm>(i);
                        char buf[20];
                        std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
                        radek.emplace_back(buf);
                        break;
                    }
                    default:
                        // SOCI throws std::bad_cast when the value is not held as a string, so a
                        // column delivered as an integer would need its own case.
                        radek.emplace_back(r.get<std::string>(i));
                }
            }
            tab.radky.push_back(std::move(radek));
        }
        if (!tab.radky.empty()) vysledek.push_back(std::move(tab));
    }
    return vysledek;
}

// The yardstick: every row inserted with one prepared statement per table,
// all values bound as texts, one transaction.
void vlozRadky(soci::session& s, const std::vector<Tabulka>& tabulky, long long lhcKodId) {
    s.begin();
    for (const Tabulka& t : tabulky) {
        std::string sql = "INSERT INTO " + t.jmeno + " VALUES (";
        // Three columns give ":p0, :p1, :p2".
        for (std::size_t i = 0; i < t.sloupcu; ++i) sql += (i ? ", :p" : ":p") + std::to_string(i);
        sql += ")";
        // SOCI binds these by reference. They must keep their place and outlive the statement, so
        // they are sized once and declared before it; each row is sent by overwriting them.
        std::deque<std::string> hodnoty(t.sloupcu);
        std::deque<soci::indicator> indikatory(t.sloupcu);
        soci::statement st(s);
        // The variables are attached before define_and_bind, and the statement is prepared once
        // per table, so the row loop pays for execution only.
        for (std::size_t i = 0; i < t.sloupcu; ++i) st.exchange(soci::use(hodnoty[i], indikatory[i]));
        st.alloc();
        st.prepare(sql);
        st.define_and_bind();
        for (const auto& radek : t.radky) {
            for (std::size_t i = 0; i < t.sloupcu; ++i) {
                indikatory[i] = radek[i] ? soci::i_ok : soci::i_null;
                // Every row moves to the caller's unit ID. For a null value the empty text is only
                // a filler, since the indicator decides what is stored.
                hodnoty[i] = i == 1 ? std::to_string(lhcKodId) : radek[i].value_or("");
            }
            st.execute(true);
        }
    }
    s.commit();
}

// Each round writes one new compartment with VlozOddeleni_Ora, then inserts an equal set of rows
// through vlozRadky. Two separate stopwatches add up both sides for the ratio, while the time the
// library reports covers the writer alone.
void BM_ZapisOddeleni(benchmark::State& state) {
    static bool hotovo = [] {
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerForestModel();
        platform::ui::installScripted();
        return true;
    }();
    (void)hotovo;
    fptest::VizServer server;
    if (!server.dostupny()) {
        state.SkipWithError("no plan database server: FP_PG_CONNINFO is not set (run under scripts/pg-cluster)");
        return;
    }
    forest::TDatabazeOra db;
    db.NastavPrihlaseni(fptest::VizServer::kAlias, server.uzivatel(), server.heslo());
    db.Pripoj();
    // A second connection sees only committed rows, so nactiRadky finds the compartment only after
    // the writer's transaction has ended.
    soci::session zaklad(soci::postgresql, server.spojeni() + " user=" + server.uzivatel() + " password=" + server.heslo());

    forest::TLHCMoje lhc;
    lhc.SetPropertyValue("LHC_KOD", "41");
    std::vector<Tabulka> radky;
    double zapis = 0, srovnani = 0;
    long long id = 0;
    std::int64_t oddeleni = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++id;
        lhc.SetPropertyValue("LHC_KOD_ID", std::to_string(id));
        // The unit ID grows with each round, so a read by that ID finds one compartment. The
        // compartment number stays within 1 to 900: ID 1 gives 2, ID 900 gives 1.
        forest::TOddeleni* odd = forest::NactiSyntetickeOddeleni(lhc, static_cast<std::int32_t>(id % 900 + 1));
        state.ResumeTiming();
        const auto t0 = Clock::now();
        if (!forest::VlozOddeleni_Ora(*odd, db)) state.SkipWithError("a compartment was refused");
        const auto t1 = Clock::now();
        state.PauseTiming();
        // The rows are read once, in the first round, and reused later. Reading ends before t2 is
        // taken, so it counts for neither side.
        if (radky.empty()) radky = nactiRadky(zaklad, id);
        const auto t2 = Clock::now();
        // The offset keeps the copies apart from the writer's IDs: round 1 writes unit 1 and
        // copies to unit 1000001.
        vlozRadky(zaklad, radky, 1000000 + id);
        const auto t3 = Clock::now();
        state.ResumeTiming();
        zapis += std::chrono::duration<double>(t1 - t0).count();
        srovnani += std::chrono::duration<double>(t3 - t2).count();
        ++oddeleni;
    }
    std::size_t pocet = 0;
    for (const auto& t : radky) pocet += t.radky.size();
    state.counters["rows_per_compartment"] = static_cast<double>(pocet);
    // Seconds become milliseconds per compartment: 0.5 s over 20 rounds gives 25. The divisor 1
    // covers a run without any finished round.
    state.counters["writer_ms"] = zapis * 1000 / static_cast<double>(oddeleni ? oddeleni : 1);
    state.counters["prepared_ms"] = srovnani * 1000 / static_cast<double>(oddeleni ? oddeleni : 1);
    // Above 1 the writer is slower than the prepared statements; 0 means that nothing was
    // measured.
    state.counters["ratio"] = srovnani > 0 ? zapis / srovnani : 0;
}
BENCHMARK(BM_ZapisOddeleni)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // Checked before the library starts. The exit code is 0, so a run without a server does not
    // count as a failure.
    if (!std::getenv("FP_PG_CONNINFO")) {
        std::puts("bench_plan_server: no plan database server (FP_PG_CONNINFO is not set); nothing measured.");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
