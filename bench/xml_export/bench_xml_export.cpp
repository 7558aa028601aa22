// The XML export of a synthetic unit read from a generation-98 data set,
// against a hand loop doing the same work in the same run: the same rows
// read with plain SQL (one prepared statement per level, bound to the
// parent's ID) and the same elements written with libxml2's writer in
// Windows-1250 (target: at most 3x).  The peak resident memory is reported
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

long PametKB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Prostredi {
    stdfs::path koren = stdfs::temp_directory_path() / ("fp_bench_xml_export_" + std::to_string(::getpid()));
    stdfs::path program = koren / "program";
    stdfs::path bin = FP_BIN_DIR;

    Prostredi() {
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
        std::error_code chyba;
        stdfs::remove_all(koren, chyba);
    }
    // A unit of the size, made once.
    stdfs::path Zdroj(int porostu) {
        const stdfs::path zdroj = koren / ("u" + std::to_string(porostu)) / "zdroj";
        if (!stdfs::exists(zdroj)) {
            forest::ParametrySyntezy98 p;
            p.porostu = porostu;
            forest::VytvorSyntetickyCelek98(zdroj, bin / "PRAZDDATA", p);
        }
        const std::string ini = (program / "qdn.ini").string();
        forest::ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + zdroj.string());
        forest::ZapisDoIni(ini, "DATABASE", "MANAGER", "NE");
        return zdroj;
    }
};

Prostredi& P() {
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
    const double t = forest::CasVlaknaCPU();
    const auto v = quellan::ExportujDoXml(z);
    const double s = forest::CasVlaknaCPU() - t;
    if (!v.provedeno) std::fprintf(stderr, "export neproveden\n");
    return s;
}

// --- the hand loop ---------------------------------------------------------------------------

struct Dotaz {
    sqlite3_stmt* s = nullptr;
    Dotaz(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
    ~Dotaz() { sqlite3_finalize(s); }
    void Vazba(sqlite3_int64 id) {
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, id);
    }
    bool Dalsi() { return sqlite3_step(s) == SQLITE_ROW; }
    sqlite3_int64 Id() { return sqlite3_column_int64(s, 0); }
};

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Every column after ID written as an attribute of its name (floats with a point).
void Atributy(xmlTextWriterPtr w, sqlite3_stmt* s) {
    for (int i = 1; i < sqlite3_column_count(s); ++i) {
        const unsigned char* t = sqlite3_column_text(s, i);
        xmlTextWriterWriteAttribute(w, X(sqlite3_column_name(s, i)), t ? t : X(""));
    }
}

int ZapisZaznam(void* f, const char* data, int delka) {
    for (int i = 0; i < delka; ++i) {
        if (data[i] == '\n') std::fputc('\r', static_cast<std::FILE*>(f));
        std::fputc(data[i], static_cast<std::FILE*>(f));
    }
    return delka;
}

double RucniSmycka(const stdfs::path& zdroj, const stdfs::path& vystup) {
    const double t = forest::CasVlaknaCPU();
    sqlite3* db = nullptr;
    sqlite3_open_v2((zdroj / "tables.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    {
        Dotaz odd(db, "SELECT ID, ODD FROM ODDELENI ORDER BY ID");
        Dotaz dil(db, "SELECT ID, DIL FROM DILEC WHERE VAZBA = ? ORDER BY ID");
        Dotaz por(db, "SELECT ID, POR, MAJ_KOD, MAJ_DRUH, LES_OBL, LES_PODOBL, ZVL_STATUS, OLH, PAS_OHR FROM POROST "
                      "WHERE VAZBA = ? ORDER BY ID");
        Dotaz kat(db, "SELECT ID, KTG_STR FROM PREKRYV WHERE VAZBA = ? ORDER BY ID");
        Dotaz psk(db, "SELECT ID, PSK, PSK_P, PSK_P0, PSK_V, LT, SLT, KU_KOD FROM PS WHERE VAZBA = ? ORDER BY ID");
        Dotaz etz(db, "SELECT ID, ETAZ, ETAZ_PS, ETAZ_PP, HS, VEK, ZAKM, OBMYTI, OBN_DOBA FROM ETAZ "
                      "WHERE VAZBA = ? ORDER BY ID");
        Dotaz drv(db, "SELECT ID, DR_ZKR, ZAST, VYSKA, TLOUSTKA, DR_ZAS_HA, DR_ZAS_CELK FROM DREVINA "
                      "WHERE VAZBA = ? ORDER BY ID");
        Dotaz bzl(db, "SELECT ID, BZL, BZL_P, KU_KOD FROM BEZLESI WHERE VAZBA = ? ORDER BY ID");
        stdfs::create_directories(vystup);
        std::FILE* f = std::fopen((vystup / "rucne.xml").c_str(), "wb");
        xmlTextWriterPtr w = xmlNewTextWriter(xmlOutputBufferCreateIO(ZapisZaznam, nullptr, f, nullptr));
        xmlTextWriterSetIndent(w, 1);
        xmlTextWriterSetIndentString(w, X("  "));
        xmlTextWriterStartDocument(w, "1.0", "Windows-1250", nullptr);
        xmlTextWriterStartElement(w, X("DATAISLH"));
        xmlTextWriterStartElement(w, X("LHC"));
        auto uroven = [&](Dotaz& d, sqlite3_int64 vazba, const char* jmeno, auto&& deti) {
            d.Vazba(vazba);
            while (d.Dalsi()) {
                xmlTextWriterStartElement(w, X(jmeno));
                Atributy(w, d.s);
                deti(d.Id());
                xmlTextWriterEndElement(w);
            }
        };
        auto nic = [](sqlite3_int64) {};
        while (odd.Dalsi()) {
            xmlTextWriterStartElement(w, X("ODD"));
            Atributy(w, odd.s);
            uroven(dil, odd.Id(), "DIL", [&](sqlite3_int64 d) {
                uroven(por, d, "POR", [&](sqlite3_int64 p) {
                    uroven(kat, p, "KAT", nic);
                    uroven(psk, p, "PSK", [&](sqlite3_int64 s) {
                        uroven(etz, s, "ETZ", [&](sqlite3_int64 e) { uroven(drv, e, "DRV", nic); });
                    });
                    uroven(bzl, p, "BZL", nic);
                });
            });
            xmlTextWriterEndElement(w);
        }
        xmlTextWriterEndDocument(w);
        xmlFreeTextWriter(w);
        std::fclose(f);
    }
    sqlite3_close(db);
    return forest::CasVlaknaCPU() - t;
}

void XmlExport(benchmark::State& state) {
    Prostredi& p = P();
    const int velky = forest::PocetPorostuBenchmarku();
    double export2000 = 0, exportVelky = 0, rucne = 0;
    long pamet2000 = 0, pametVelky = 0;
    for (auto _ : state) {
        const stdfs::path maly = p.Zdroj(2000);
        export2000 = Export(maly, p.koren / "x2000");
        pamet2000 = PametKB();
        const stdfs::path zdroj = p.Zdroj(velky);
        exportVelky = Export(zdroj, p.koren / "xvelky");
        pametVelky = PametKB();
        rucne = RucniSmycka(zdroj, p.koren / "xrucne");
    }
    state.counters["export_ku_rucne"] = exportVelky / rucne;
    state.counters["narust_pameti"] = static_cast<double>(pametVelky - pamet2000) / static_cast<double>(pamet2000);
    std::printf("\nexport 2000 porostů %.3f s, špička paměti %ld kB\n", export2000, pamet2000);
    std::printf("export %d porostů %.3f s, špička paměti %ld kB (nárůst %.1f %%, cíl pod 25 %%)\n", velky,
                exportVelky, pametVelky, 100.0 * static_cast<double>(pametVelky - pamet2000) / pamet2000);
    std::printf("ruční smyčka %.3f s; export / ruční smyčka = %.2f (cíl nejvýš 3)\n", rucne, exportVelky / rucne);
}

}  // namespace

BENCHMARK(XmlExport)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
