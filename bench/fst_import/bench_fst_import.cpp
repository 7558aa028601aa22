// Importing the standard files of a synthetic unit of 20,000 stands into an
// empty generation-98 data set, against copying the same unit between two
// generation-98 data sets with the compartment loader and writer, in one run
// (target: at most 3x).  The standard files are written from the synthetic
// data set with the writing rules of the standard files: PP.FST (a row per
// species row, or per storey without species), BZL.FST, JP.FST and LHC.FST.
//
//   build-release/bench/bench_fst_import
//   FP_BENCH_POROSTU=2000 build-release/bench/bench_fst_import   (a smaller unit)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/synteticky_celek/SyntetickyCelek98.h"
#include "exchange/ImportyStandardu.h"
#include "exchange/fst/I_lhcstd.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "platform/db/database.h"
#include "platform/ui/scripted.h"

namespace stdfs = std::filesystem;
using namespace forest;

namespace {

// Builds a synthetic unit and its standard files in a temporary folder, then times two ways of
// filling a data set from it and reports their ratio. The constructor of Prostredi does the
// preparation before the timed loop: it makes the source, founds the two targets and has
// zapisStandard walk the source down to species rows. Import then runs the import and the
// compartment copy one after the other on the same thread clock. Both sides find their data
// through qdn.ini, so qdn has to be called before the module or import that is to use a folder.
const std::vector<std::string> kPP = {"LHC_KOD", "ODD",   "DIL",  "POR",  "KATEGORIE", "PSK",  "PSK_P",
                                      "PSK_TEXT", "SLT",  "ETAZ", "ETAZ_PP", "HS",     "VEK",  "ZAKM",
                                      "DR_ZKR",  "ZAST",  "BON_A", "DR_ZAS_HA", "POSKOZ_D", "POSKOZ_R"};
const std::vector<std::string> kBZL = {"LHC_KOD", "ODD", "DIL", "POR", "BZL", "BZL_P", "BZL_VYUZ"};
const std::vector<std::string> kJP = {"LHC_KOD", "ODD", "DIL", "POR", "JP", "JP_P", "JP_VYUZ"};

std::string hodnota(TElement* e, const char* vlastnost) { return DoStandardu(e->GetPropertyValue(vlastnost)); }
std::string real(TElement* e, const char* vlastnost) { return RealDoStandardu(CisloZTextu(e->GetPropertyValue(vlastnost))); }

// Joins one property of all members into a single field value. A null collection gives the same
// result as an empty one, which lets callers pass PoskozeniMNKdyzJe() unchecked.
template <class Mnozina>
std::string spoj(Mnozina* m, const char* vlastnost) {
    std::vector<std::string> kusy;
    if (m)
        for (TElement* c : m->Members()) kusy.push_back(hodnota(c, vlastnost));
    return SpojHodnotyStandardu(kusy);
}

// The standard files of the data set (the module's ODDELENI in table order).
void zapisStandard(TOvr98& modul, const stdfs::path& ishul) {
    stdfs::create_directories(ishul);
    ZapisovacDatStandardu pp(kPP), bzl(kBZL), jp(kJP), lhc({"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO"});
    TLHCMoje hlava;
    modul.TB_LHC.open();
    modul.TB_LHC.first();
    // The header is read from the current row of TB_LHC, hence the open and first before it.
    NactiLHC_DB98(hlava, modul);
    // The unit code leads each row in all four files and ties them together.
    const std::string kod = std::to_string(hlava.LHC_KOD);
    lhc.Radek({kod, DoStandardu852(hlava.LHC_NAZ), DoStandardu(hlava.LHP_OD), DoStandardu(hlava.LHP_DO)});
    modul.TB_ODD.open();
    // The loop has no step of its own: NactiOddeleni_DB98 moves TB_ODD past the compartment it has
    // read. Adding a next() here would skip compartments.
    for (modul.TB_ODD.first(); !modul.TB_ODD.eof();) {
        auto odd = NactiOddeleni_DB98(modul, true);
        const std::string o = std::to_string(odd->GetODD());
        for (TElement* d : odd->DilecMN()->Members()) {
            auto* dil = static_cast<TDilec*>(d);
            for (TElement* p : dil->PorostMN()->Members()) {
                auto* por = static_cast<TPorost*>(p);
                // Categories belong to the stand, so they are joined once and repeated on each of
                // its rows.
                const std::string kat = spoj(por->Kategorie1MN(), "KATEGORIE");
                for (TElement* s : por->PorostniSkupinaMN()->Members()) {
                    auto* psk = static_cast<TPorostniSkupina*>(s);
                    for (TElement* e : psk->EtazMN()->Members()) {
                        auto* etaz = static_cast<TEtaz*>(e);
                        // Values must stay in the order of kPP, as they are matched to columns by
                        // position alone. The first fourteen describe the stand, group and storey,
                        // the last six the species; a null species leaves those six empty.
                        // POSKOZ_R is filled from the property POSKOZ_R10.
                        auto radek = [&](TDrevina* dr) {
                            pp.Radek({kod, o, DoStandardu(dil->GetDIL()), DoStandardu(por->GetPOR()), kat,
                                      DoStandardu(psk->GetPSK()), real(psk, "PSK_P"), DoStandardu852(psk->PSK_TEXT),
                                      hodnota(psk, "SLT"), DoStandardu(etaz->GetETAZ()), real(etaz, "ETAZ_PP"),
                                      hodnota(etaz, "HS"), hodnota(etaz, "VEK"), hodnota(etaz, "ZAKM"),
                                      dr ? DoStandardu(dr->GetDR_ZKR()) : "", dr ? hodnota(dr, "ZAST") : "",
                                      dr ? hodnota(dr, "BON_A") : "", dr ? hodnota(dr, "DR_ZAS_HA") : "",
                                      dr ? spoj(dr->PoskozeniMNKdyzJe(), "POSKOZ_D") : "",
                                      dr ? spoj(dr->PoskozeniMNKdyzJe(), "POSKOZ_R10") : ""});
                        };
                        // A storey with three species gives three rows that differ in the last six
                        // columns; one without species still gives a row, so the storey is not
                        // lost.
                        if (etaz->DrevinaMN()->MemberCount() == 0) radek(nullptr);
                        for (TElement* dr : etaz->DrevinaMN()->Members()) radek(static_cast<TDrevina*>(dr));
                    }
                }
                // These rows hang on the stand itself, so a stand without groups still appears
                // here though it has no row in PP.FST.
                for (TElement* b : por->BezlesiMN()->Members())
                    bzl.Radek({kod, o, DoStandardu(dil->GetDIL()), DoStandardu(por->GetPOR()), hodnota(b, "BZL"),
                               real(b, "BZL_P"), DoStandardu852(b->GetPropertyValue("BZL_VYUZ"))});
                for (TElement* j : por->JinyPozemekMN()->Members())
                    jp.Radek({kod, o, DoStandardu(dil->GetDIL()), DoStandardu(por->GetPOR()), hodnota(j, "JP"),
                              real(j, "JP_P"), DoStandardu852(j->GetPropertyValue("JP_VYUZ"))});
            }
        }
    }
    pp.Uloz(ishul / "PP.FST");
    bzl.Uloz(ishul / "BZL.FST");
    jp.Uloz(ishul / "JP.FST");
    lhc.Uloz(ishul / "LHC.FST");
    // Binary mode keeps the CR LF pair exactly as written.
    std::ofstream(ishul / "KATALOG.FST", std::ios::binary) << "98\r\n";
    std::printf("PP.FST %d řádků, BZL.FST %d, JP.FST %d\n", pp.PocetRadku(), bzl.PocetRadku(), jp.PocetRadku());
}

struct Prostredi {
    // The process number keeps runs at the same time apart. This member must stay first, since the
    // paths below are initialised from it.
    stdfs::path koren = stdfs::temp_directory_path() / ("fp_bench_fst_import_" + std::to_string(::getpid()));
    stdfs::path program = koren / "program";
    stdfs::path zdroj = koren / "a" / "zdroj";
    stdfs::path import = koren / "b" / "zdroj";
    stdfs::path kopie = koren / "c" / "zdroj";
    stdfs::path ishul = koren / "ishul";
    int porostu = PocetPorostuBenchmarku();

    Prostredi() {
        stdfs::remove_all(koren);
        const stdfs::path bin = FP_BIN_DIR;
        PripravAdresarProgramu(program, bin);
        platform::ui::installScripted();
        ParametrySyntezy98 p;
        p.porostu = porostu;
        VytvorSyntetickyCelek98(zdroj, bin / "PRAZDDATA", p);
        registerForestUnit();
        ZalozPrazdnyZdroj98(import, bin / "PRAZDDATA");
        ZalozPrazdnyZdroj98(kopie, bin / "PRAZDDATA");
        // The copy saves compartments under an existing unit row, so one is inserted here; the
        // import target gets none.
        platform::db::Database::openFolder(kopie)->runSchema("INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 900001)");
        qdn(zdroj);
        TOvr98 modul;
        zapisStandard(modul, ishul);
    }
    ~Prostredi() {
        std::error_code chyba;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        stdfs::remove_all(koren, chyba);
    }
    void qdn(const stdfs::path& data) {
        const std::string ini = (program / "qdn.ini").string();
        ZapisDoIni(ini, "DATABASE", "DATA", "PATH=" + data.string());
        ZapisDoIni(ini, "DATABASE", "MANAGER", "NE");
    }
};

void Import(benchmark::State& state) {
    Prostredi p;
    double import = 0, kopie = 0;
    bool ok = false;
    for (auto _ : state) {
        {
            // The clock starts after the switch of data set and the making of celek, so neither
            // counts as import time.
            p.qdn(p.import);
            TLesniCelek celek;
            const double t = CasVlaknaCPU();
            ok = ImportStandardu98(CilKev98, nullptr, p.ishul.string(), celek);
            import = CasVlaknaCPU() - t;
        }
        {
            p.qdn(p.zdroj);
            auto zdroj = std::make_unique<TOvr98>();
            // The source module is redirected to database names of its own while qdn.ini still
            // names the source; then the ini can turn to the copy and both modules stay open side
            // by side.
            zdroj->PresmerujDatabazi(TOvr98::Databaze::Data, "Bench_fstZ");
            zdroj->PresmerujDatabazi(TOvr98::Databaze::MRV, "Bench_fstZM");
            zdroj->PresmerujDatabazi(TOvr98::Databaze::Ciselnik, "Bench_fstZC");
            p.qdn(p.kopie);
            TOvr98 cil;
            cil.TB_LHC.open();
            cil.TB_LHC.first();
            const double t = CasVlaknaCPU();
            // Opening and walking the source table is inside the measured time, while opening the
            // target's TB_LHC is not.
            zdroj->TB_ODD.open();
            for (zdroj->TB_ODD.first(); !zdroj->TB_ODD.eof();) {
                auto odd = NactiOddeleni_DB98(*zdroj, true);
                // A failed save is reported and the copying goes on with the next compartment.
                if (!UlozOddeleni_DB98(*odd, cil, true)) std::fprintf(stderr, "kopie oddělení selhala\n");
            }
            kopie = CasVlaknaCPU() - t;
        }
    }
    if (!ok) state.SkipWithError("import selhal");
    state.counters["import_s"] = import;
    // An import of 6 s against a copy of 2 s gives 3.00, just within the target.
    state.counters["import_ku_kopii"] = import / kopie;
    std::printf("\n%d porostů: import %.3f s / kopie %.3f s = %.2f (cíl 3)\n", p.porostu, import, kopie,
                import / kopie);
}

}  // namespace

// One iteration, because a second would find both targets already filled. The reported real time
// covers both halves with their setup, whereas the counters hold thread CPU time of the measured
// parts.
BENCHMARK(Import)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
