// The XML export of a synthetic unit read from a generation-98 data set,
// against a hand loop doing the same work in the same run: the same rows
// read with plain SQL (one prepared statement per level, bound to the
// parent's ID) and the same elements written with libxml2's writer in
// Windows-1250 (target: at most 3x).  The hand loop reads every value of the
// tables a compartment is loaded from, as the export's loading does, and
// writes the elements of the numeric variant with its table-held attributes.  The peak resident memory is reported
// after the export of 2,000 stands and after the export of 20,000 stands
// (target: less than 25 % growth, one compartment is in memory at a time).
//
//   build-release/bench/bench_xml_export
//   FP_BENCH_POROSTU=4000 build-release/bench/bench_xml_export   (a smaller large unit)
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "forest/base/LesniProstredi.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"
#include "programs/quellan/XmlExport.h"

namespace stdfs = std::filesystem;

namespace {

// ru_maxrss is the highest resident size the process has reached so far, in kB on Linux. It never
// falls again, so a reading after a later step also covers everything that ran before it.
long PametKB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Prostredi {
    // The process ID in the folder name keeps two runs on the same machine from deleting each
    // other's data.
    stdfs::path koren = stdfs::temp_directory_path() / ("fp_bench_xml_export_" + std::to_string(::getpid()));
    stdfs::path program = koren / "program";
    stdfs::path bin = FP_BIN_DIR;

    Prostredi() {
        // The order matters: leftovers under the same name go first, then the program folder is
        // made, and only then can the DTD and the ini file be copied into it.
        stdfs::remove_all(koren);
        forest::PripravAdresarProgramu(program, bin);
        for (const char* f : {"XmlExpNU.dtd", "SubstituceDruhu.ini"}) stdfs::copy_file(bin / f, program / f);
        platform::ui::installScripted();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerLesCisVam();
        forest::registerForestModel();
        forest::registerForestUnit();
    }
    ~Prostredi() {
        // With an error code given, remove_all reports a failure instead of throwing, which a
        // destructor must not do.
        std::error_code chyba;
        stdfs::remove_all(koren, chyba);
    }
    // A unit of the size, made once.
    stdfs::path Zdroj(int porostu) {
        // Each size gets its own parent folder, because the generator puts "MRV" beside the data
        // folder and two units in one parent would share it.
        const stdfs::path zdroj = koren / ("u" + std::to_string(porostu)) / "zdroj";
        // The folder's existence decides whether to generate, so asking for 2000 stands twice
        // builds the unit once and the second call only rewrites the ini entries.
        if (!stdfs::exists(zdroj)) {
            forest::ParametrySyntezy98 p;
            p.porostu = porostu;
            forest::VytvorSyntetickyCelek98(zdroj, bin / "PRAZDDATA", p);
        }
        const std::string ini = (program / "qdn.ini").string();
        // The ini is written on every call, also for a unit that already exists, so it names the
        // unit asked for last.
        forest::ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + zdroj.string());
        forest::ZapisDoIni(ini, "DATABASE", "MANAGER", "NE");
        return zdroj;
    }
};

Prostredi& P() {
    // Built at the first call and destroyed at program exit, which is when the temporary folder is
    // removed.
    static Prostredi p;
    return p;
}

// The export of the numeric variant; the CPU seconds.
double Export(const stdfs::path& zdroj, const stdfs::path& vystup) {
    forest::TLesniCelek celek;
    celek.OtevriZdroj(false, zdroj.string(), false);
    quellan::ZadaniExportuXml z;
    z.celek = &celek;
    z.adresar = vystup;
    z.adresarProgramu = P().program;
    // The clock starts after the unit is opened, so the returned time covers the export call
    // alone. An export that was not carried out is reported on stderr and its time is returned all
    // the same.
    const double t = forest::CasVlaknaCPU();
    const auto v = quellan::ExportujDoXml(z);
    const double s = forest::CasVlaknaCPU() - t;
    if (!v.provedeno) std::fprintf(stderr, "export neproveden\n");
    return s;
}

// Only reading the compartments the export reads (its share of the time).
double Nacteni(const stdfs::path& zdroj) {
    forest::TLesniCelek celek;
    celek.OtevriZdroj(false, zdroj.string(), false);
    const double t = forest::CasVlaknaCPU();
    // Priprav comes before the first JeKonec test and is counted in the time; then each call loads
    // one compartment until the source is at its end.
    celek.Priprav();
    while (!celek.JeKonec()) celek.NactiDalsiOddeleni(false);
    return forest::CasVlaknaCPU() - t;
}

// --- the hand loop ---------------------------------------------------------------------------

struct Dotaz {
    // Owned by this object and finalised in its destructor. It stays null when the statement
    // cannot be prepared; Dalsi then returns false and the level has no rows.
    sqlite3_stmt* s = nullptr;
    // The columns written as attributes: (attribute, column index).
    std::vector<std::pair<std::string, int>> atributy;
    Dotaz(sqlite3* db, const std::string& sql, std::initializer_list<std::pair<const char*, const char*>> sloupce = {}) {
        sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
        // Column names are turned into indices once, so writing a row needs no lookup by name. The
        // comparison is case-sensitive, and a pair whose column is not in the result adds no
        // attribute.
        for (const auto& [atribut, sloupec] : sloupce)
            for (int i = 0; s && i < sqlite3_column_count(s); ++i)
                if (std::string(sqlite3_column_name(s, i)) == sloupec) atributy.emplace_back(atribut, i);
    }
    ~Dotaz() { sqlite3_finalize(s); }
    // The statement is used again for each parent row. SQLite refuses to bind a statement that is
    // still being stepped, so the reset has to come before the bind.
    void Vazba(sqlite3_int64 id) {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, id);
    }
    bool Dalsi() { return s && sqlite3_step(s) == SQLITE_ROW; }
    // The queries select *, so this relies on ID being the first column of every table read here.
    sqlite3_int64 Id() { return sqlite3_column_int64(s, 0); }
};

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// The attribute columns of the row; reals with a point and two decimals.
void Atributy(xmlTextWriterPtr w, Dotaz& d) {
    char buf[32];
    for (const auto& [atribut, i] : d.atributy) {
        const xmlChar* hodnota = nullptr;
        // The type is asked before the text is fetched, because sqlite3_column_text may convert
        // the value and the type is undefined afterwards. A real 12.5 becomes "12.50"; integers
        // and texts go out as SQLite renders them, and NULL becomes an empty attribute.
        if (sqlite3_column_type(d.s, i) == SQLITE_FLOAT) {
            std::snprintf(buf, sizeof buf, "%.2f", sqlite3_column_double(d.s, i));
            hodnota = reinterpret_cast<const xmlChar*>(buf);
        } else {
            hodnota = sqlite3_column_text(d.s, i);
        }
        xmlTextWriterWriteAttribute(w, X(atribut.c_str()), hodnota ? hodnota : X(""));
    }
}

// Output callback of the libxml2 buffer that turns each line feed into CR LF. It returns the
// number of bytes taken over, not the number written: for "a\nb" four bytes reach the file and 3
// is returned, as libxml2 expects.
int ZapisZaznam(void* f, const char* data, int delka) {
    for (int i = 0; i < delka; ++i) {
        if (data[i] == '\n') std::fputc('\r', static_cast<std::FILE*>(f));
        std::fputc(data[i], static_cast<std::FILE*>(f));
    }
    return delka;
}

// Reads every value of the row (what loading a compartment reads).
std::int64_t Hodnoty(sqlite3_stmt* s) {
    std::int64_t n = 0;
    for (int i = 0; i < sqlite3_column_count(s); ++i) n += sqlite3_column_type(s, i) == SQLITE_NULL ? 0 : 1;
    return n;
}

// Walks the tables as nested loops, one prepared statement per level, and returns the CPU seconds.
// The time includes opening the database, preparing the statements and closing the output.
double RucniSmycka(const stdfs::path& zdroj, const stdfs::path& vystup) {
    const double t = forest::CasVlaknaCPU();
    sqlite3* db = nullptr;
    sqlite3_open_v2((zdroj / "tables.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::int64_t hodnot = 0;
    {
        using Sloupce = std::initializer_list<std::pair<const char*, const char*>>;
        // Builds the query of a child level: the rows whose VAZBA equals the bound parent ID, in
        // ID order unless another column is given.
        auto dotaz = [&](const char* tabulka, Sloupce sloupce = {}, const char* poradi = "ID") {
            return std::make_unique<Dotaz>(
                db, std::string("SELECT * FROM \"") + tabulka + "\" WHERE VAZBA = ? ORDER BY " + poradi, sloupce);
        };
        Dotaz odd(db, "SELECT * FROM ODDELENI ORDER BY ID", {{"ODD", "ODD"}});
        auto dil = dotaz("DILEC", {{"DIL", "DIL"}});
        auto por = dotaz("POROST", {{"POR", "POR"}, {"MAJ_KOD", "MAJ_KOD"}, {"MAJ_DRUH", "MAJ_DRUH"},
                                    {"LES_OBL", "LES_OBL"}, {"LES_PODOBL", "LES_PODOBL"},
                                    {"ZVL_STATUT", "ZVL_STATUS"}, {"OLH", "OLH"}, {"PAS_OHR", "PAS_OHR"}});
        // These tables get no attribute list because their rows are only read and counted, never
        // written.
        auto porPozn = dotaz("POR_POZN"), zvl = dotaz("ZvlSt"), pskPozn = dotaz("PS_POZN"),
             ost = dotaz("OST_POZ"), navrh = dotaz("NAVRH");
        auto kat = dotaz("PREKRYV", {{"KATEGORIE", "KTG_STR"}});
        auto psk = dotaz("PS", {{"PSK", "PSK"}, {"PSK_P", "PSK_P"}, {"PSK_P0", "PSK_P0"}, {"PSK_V", "PSK_V"},
                                {"LT", "LT"}, {"SLT", "SLT"}, {"KATUZE_KOD", "KU_KOD"}});
        auto bzl = dotaz("BEZLESI", {{"BZL", "BZL"}, {"BZL_P", "BZL_P"}, {"BZL_VYUZ", "BZL_VYUZ"},
                                     {"KATUZE_KOD", "KU_KOD"}});
        auto jp = dotaz("JINE_POZ", {{"JP", "JP"}, {"JP_P", "JP_P"}, {"JP_VYUZ", "JP_VYUZ"}, {"KATUZE_KOD", "KU_KOD"}});
        auto etz = dotaz("ETAZ", {{"ETAZ", "ETAZ"}, {"ETAZ_PS", "ETAZ_PS"}, {"ETAZ_PP", "ETAZ_PP"}, {"HS", "HS"},
                                  {"VEK", "VEK"}, {"ZAKM", "ZAKM"}, {"OBMYTI", "OBMYTI"}, {"OBN_DOBA", "OBN_DOBA"}});
        auto drv = dotaz("DREVINA", {{"DR_ZKR", "DR_ZKR"}, {"ZAST", "ZAST"}, {"VYSKA", "VYSKA"},
                                     {"TLOUSTKA", "TLOUSTKA"}, {"DR_ZAS_HA", "DR_ZAS_HA"},
                                     {"DR_ZAS_CEL", "DR_ZAS_CELK"}});
        auto pos = dotaz("POSKOZ", {{"POSKOZ_D", "Druh_poskozeni"}, {"POSKOZ_ST", "Stupen_poskozeni"}},
                         "Druh_poskozeni");
        stdfs::create_directories(vystup);
        std::FILE* f = std::fopen((vystup / "rucne.xml").c_str(), "wb");
        // No close callback is passed, so freeing the writer leaves the file open and it is closed
        // by hand below.
        xmlTextWriterPtr w = xmlNewTextWriter(xmlOutputBufferCreateIO(ZapisZaznam, nullptr, f, nullptr));
        xmlTextWriterSetIndent(w, 1);
        xmlTextWriterSetIndentString(w, X("  "));
        // SQLite hands out UTF-8 and the writer works in UTF-8; naming the encoding here makes it
        // convert the output to Windows-1250.
        xmlTextWriterStartDocument(w, "1.0", "Windows-1250", nullptr);
        xmlTextWriterStartElement(w, X("DATAISLH"));
        xmlTextWriterStartElement(w, X("LHC"));
        // The rows of a level: written as elements with their children, or
        // (without a name) only read.
        auto uroven = [&](Dotaz& d, sqlite3_int64 vazba, const char* jmeno, auto&& deti) {
            // Rebinding restarts the statement, so one statement must not be in use at two depths
            // at once. Each level has its own, and a parent keeps its position while its children
            // are read.
            d.Vazba(vazba);
            while (d.Dalsi()) {
                hodnot += Hodnoty(d.s);
                if (jmeno) {
                    xmlTextWriterStartElement(w, X(jmeno));
                    Atributy(w, d);
                }
                // The children come after the attributes, since libxml2 accepts attributes only
                // until the element gets its first content.
                deti(d.Id());
                if (jmeno) xmlTextWriterEndElement(w);
            }
        };
        auto nic = [](sqlite3_int64) {};
        // Compartments have no parent to bind, so they are stepped directly here and not through
        // uroven.
        while (odd.Dalsi()) {
            xmlTextWriterStartElement(w, X("ODD"));
            Atributy(w, odd);
            uroven(*dil, odd.Id(), "DIL", [&](sqlite3_int64 d) {
                uroven(*por, d, "POR", [&](sqlite3_int64 p) {
                    uroven(*porPozn, p, nullptr, nic);
                    uroven(*zvl, p, nullptr, nic);
                    uroven(*kat, p, "KAT", nic);
                    uroven(*psk, p, "PSK", [&](sqlite3_int64 s) {
                        uroven(*pskPozn, s, nullptr, nic);
                        uroven(*etz, s, "ETZ", [&](sqlite3_int64 e) {
                            uroven(*navrh, e, nullptr, nic);
                            uroven(*drv, e, "DRV", [&](sqlite3_int64 r) { uroven(*pos, r, "POS", nic); });
                        });
                    });
                    uroven(*bzl, p, "BZL", nic);
                    uroven(*jp, p, "JP", nic);
                    uroven(*ost, p, nullptr, nic);
                });
            });
            xmlTextWriterEndElement(w);
        }
        // Also closes the LHC and DATAISLH elements, which are still open. Freeing the writer then
        // flushes the buffer through ZapisZaznam, so the file may be closed only after that.
        xmlTextWriterEndDocument(w);
        xmlFreeTextWriter(w);
        std::fclose(f);
    }
    // The inner block has ended by now and its statements are finalised; sqlite3_close refuses a
    // connection that still has open ones.
    sqlite3_close(db);
    // Uses the count of values, so that the compiler cannot drop the reading loops as having no
    // effect.
    benchmark::DoNotOptimize(hodnot);
    return forest::CasVlaknaCPU() - t;
}

void XmlExport(benchmark::State& state) {
    Prostredi& p = P();
    const int velky = forest::PocetPorostuBenchmarku();
    double export2000 = 0, exportVelky = 0, rucne = 0, nacteni = 0;
    long pamet2000 = 0, pametVelky = 0;
    for (auto _ : state) {
        // The small unit has to go first: peak memory only grows, so its reading would be
        // meaningless after the large export.
        const stdfs::path maly = p.Zdroj(2000);
        export2000 = Export(maly, p.koren / "x2000");
        pamet2000 = PametKB();
        const stdfs::path zdroj = p.Zdroj(velky);
        exportVelky = Export(zdroj, p.koren / "xvelky");
        pametVelky = PametKB();
        rucne = RucniSmycka(zdroj, p.koren / "xrucne");
        nacteni = Nacteni(zdroj);
    }
    state.counters["export_ku_rucne"] = exportVelky / rucne;
    // A fraction of the small unit's peak: 100,000 kB followed by 120,000 kB gives 0.2 here and
    // 20.0 % in the printed line.
    state.counters["narust_pameti"] = static_cast<double>(pametVelky - pamet2000) / static_cast<double>(pamet2000);
    std::printf("\nexport 2000 porostů %.3f s, špička paměti %ld kB\n", export2000, pamet2000);
    std::printf("export %d porostů %.3f s, špička paměti %ld kB (nárůst %.1f %%, cíl pod 25 %%)\n", velky,
                exportVelky, pametVelky, 100.0 * static_cast<double>(pametVelky - pamet2000) / pamet2000);
    std::printf("ruční smyčka %.3f s; export / ruční smyčka = %.2f (cíl nejvýš 3)\n", rucne, exportVelky / rucne);
    std::printf("z exportu samotné načtení oddělení %.3f s\n", nacteni);
}

}  // namespace

// One iteration is enough, as the body takes its own CPU times and computes the ratio from them.
// The real time shown by the framework also includes generating the units.
BENCHMARK(XmlExport)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
