#include "bench/synteticky_celek/SyntetickyCelek98.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "forest/base/ELesObec.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/dtbles98Sloupce.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/SyntetickyCelek.h"
#include "framework/Framework.h"
#include "platform/db/database.h"
#include "platform/db/table.h"

namespace forest {

namespace db = platform::db;
namespace stdfs = std::filesystem;

namespace {

void kopiruj(const stdfs::path& z, const stdfs::path& c) {
    stdfs::create_directories(c);
    for (const auto& e : stdfs::directory_iterator(z))
        if (e.is_regular_file() && e.path().filename() != "tables.lock")
            stdfs::copy_file(e.path(), c / e.path().filename(), stdfs::copy_options::overwrite_existing);
}

// A small deterministic generator of the additions.
struct Nahoda {
    std::uint32_t x;
    std::uint32_t operator()(std::uint32_t n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    }
};

class Zapisovac {
public:
    explicit Zapisovac(const stdfs::path& slozka) : slozka_(slozka.string()) {}

    db::Table& tabulka(const char* jmeno) {
        auto& t = tabulky_[jmeno];
        if (!t) {
            t = std::make_unique<db::Table>(slozka_, std::string(jmeno) + ".DB");
            t->open();
        }
        return *t;
    }
    // Appends the element's row with a new ID under the parent ID.
    std::int32_t radek(const char* jmeno, TObecnyLesniPrvek& p, std::int32_t vazba,
                       std::initializer_list<std::string_view> vlastni = {}) {
        db::Table& t = tabulka(jmeno);
        t.append();
        const std::int32_t id = dalsi(jmeno);
        t.field("ID").setInteger(id);
        t.field("VAZBA").setInteger(vazba);
        gen98::ZapisRadek(p, t, plany_.Plan(t, p.classInfo(), vlastni), false);
        t.post();
        return id;
    }
    std::int32_t dalsi(const char* jmeno) { return ++citace_[std::string(jmeno).substr(0, 8)]; }
    void citace() {
        db::Table& t = tabulka("ID");
        for (const auto& [jmeno, id] : citace_) {
            t.append();
            t.field("Tabulka").setString(jmeno);
            t.field("ID").setInteger(id);
            t.post();
        }
    }

private:
    std::string slozka_;
    std::map<std::string, std::unique_ptr<db::Table>> tabulky_;
    std::map<std::string, std::int32_t> citace_;
    gen98::Sloupce98 plany_;
};

}  // namespace

void ZalozPrazdnyZdroj98(const stdfs::path& slozkaDat, const stdfs::path& sablony) {
    kopiruj(sablony / "ZDROJ", slozkaDat);
    kopiruj(sablony / "MRV", slozkaDat.parent_path() / "MRV");
}

VysledekSyntezy98 VytvorSyntetickyCelek98(const stdfs::path& slozkaDat, const stdfs::path& sablony,
                                          const ParametrySyntezy98& p) {
    fw::registerFramework();
    registerELesObec();
    registerForestModel();
    ZalozPrazdnyZdroj98(slozkaDat, sablony);
    auto databaze = db::Database::openFolder(slozkaDat);
    Zapisovac z(slozkaDat);
    VysledekSyntezy98 v;

    db::Transaction tx(*databaze);
    db::Table& lhcTab = z.tabulka("LHC");
    lhcTab.append();
    lhcTab.field("ID").setInteger(1);
    v.lhcKod = 900000 + static_cast<std::int32_t>(p.seed % 1000);
    lhcTab.field("LHC_KOD").setInteger(v.lhcKod);
    lhcTab.field("LHC_NAZ").setString("Syntetický celek");
    lhcTab.field("LHP_OD").setString("1.1.2020");
    lhcTab.field("LHP_DO").setString("31.12.2029");
    lhcTab.field("Puv_Dat").setString("KEV 98");
    lhcTab.field("LHO").setString("N");
    lhcTab.post();

    TLHCMoje lhc;
    TvarSynteze tvar;
    tvar.porostuVOddeleni = p.porostuVOddeleni;
    tvar.porostuVDilci = p.porostuVDilci;
    tvar.skupinVPorostu = 1;
    tvar.etaziVeSkupine = 2;
    tvar.drevinVEtazi = 3;
    const int oddeleni = (p.porostu + p.porostuVOddeleni - 1) / p.porostuVOddeleni;
    for (int c = 1; c <= oddeleni; ++c) {
        Nahoda n{p.seed * 2654435761u ^ static_cast<std::uint32_t>(c)};
        TOddeleni* odd = NactiSyntetickeOddeleni(lhc, c, tvar);
        const std::int32_t oddId = z.radek("ODDELENI", *odd, 1);
        ++v.oddeleni;
        int cisloPorostu = 0;
        for (TElement* de : odd->DilecMN()->Members()) {
            auto* dil = static_cast<TDilec*>(de);
            const std::int32_t dilId = z.radek("DILEC", *dil, oddId);
            for (TElement* pe : dil->PorostMN()->Members()) {
                auto* por = static_cast<TPorost*>(pe);
                ++cisloPorostu;
                ++v.porostu;
                por->Kategorie1MN()->NovyPrvek("10");
                por->Kategorie1MN()->Kategorie1()->KATEGORIE = "10";
                const std::int32_t porId = z.radek("POROST", *por, dilId, {"ZVL_STATUS", "OLH"});
                db::Table& pozn = z.tabulka("POR_POZN");
                for (int r = 0; r < 2; ++r) {
                    pozn.append();
                    pozn.field("ID").setInteger(r);
                    pozn.field("VAZBA").setInteger(porId);
                    pozn.field("POZNAMKA").setString("Porost " + por->GetPOR() + ", řádek " + std::to_string(r + 1));
                    pozn.post();
                }
                z.radek("PREKRYV", *por->Kategorie1MN()->Kategorie1(), porId);
                if (cisloPorostu % 4 == 0) {
                    por->BezlesiMN()->NovyPrvek("1");
                    TBezlesi* b = por->Bezlesi();
                    b->SetBZL(1);
                    b->SetPlocha(0.1 + n(50) / 100.0);
                    z.radek("BEZLESI", *b, porId, {"LES_URAD"});
                }
                for (TElement* se : por->PorostniSkupinaMN()->Members()) {
                    auto* psk = static_cast<TPorostniSkupina*>(se);
                    psk->PSK_TEXT = "Poznámka skupiny " + psk->GetPSK();
                    const std::int32_t pskId = z.radek("PS", *psk, porId, {"LES_URAD"});
                    v.skupiny.push_back({c, dil->GetDIL(), por->GetPOR(), psk->GetPSK()});
                    db::Table& pp = z.tabulka("PS_POZN");
                    pp.append();
                    pp.field("ID").setInteger(z.dalsi("PS_POZN"));
                    pp.field("VAZBA").setInteger(pskId);
                    pp.field("POZNAMKA").setString(psk->PSK_TEXT);
                    pp.post();
                    for (TElement* ee : psk->EtazMN()->Members()) {
                        auto* e = static_cast<TEtaz*>(ee);
                        if (e->VEK > 30) e->TV_P = 0.5;
                        const std::int32_t etazId = z.radek("ETAZ", *e, pskId, {"Rok_zjisteni_zasoby"});
                        bool prvni = true;
                        for (TElement* re : e->DrevinaMN()->Members()) {
                            auto* d = static_cast<TDrevina*>(re);
                            const std::int32_t drId = z.radek("DREVINA", *d, etazId, {"STAV_ZPRAC"});
                            ++v.drevin;
                            if (e->TV_P > 0) {
                                db::Table& navrh = z.tabulka("NAVRH");
                                navrh.append();
                                navrh.field("ID").setInteger(z.dalsi("NAVRH"));
                                navrh.field("VAZBA").setInteger(etazId);
                                navrh.field("N_Druh_vykonu").setInteger(11);
                                navrh.field("N_Zkratka_Dreviny").setString(d->DR_ZKR());
                                navrh.field("N_Plocha").setFloat(prvni ? e->TV_P : 0);
                                navrh.field("N_Objem").setInteger(5 + n(25));
                                navrh.field("N_Nalehavost").setString("1");
                                navrh.field("Pocet_Zasahu").setInteger(1);
                                navrh.post();
                                ++v.navrhu;
                            }
                            if (prvni) {
                                db::Table& posk = z.tabulka("POSKOZ");
                                posk.append();
                                posk.field("VAZBA").setInteger(drId);
                                posk.field("Druh_poskozeni").setInteger(1 + n(9));
                                posk.field("Stupen_poskozeni").setInteger(10 * (1 + n(5)));
                                posk.post();
                                ++v.poskozeni;
                            }
                            prvni = false;
                        }
                    }
                }
                if (cisloPorostu % 5 == 0) {
                    por->JinyPozemekMN()->NovyPrvek("1");
                    TJinyPozemek* j = por->JinyPozemek();
                    j->SetJP(1);
                    j->SetPlocha(0.05);
                    z.radek("JINE_POZ", *j, porId, {"LES_URAD", "DRUH_POZ"});
                }
            }
        }
    }
    z.citace();
    tx.commit();
    return v;
}

const std::vector<const char*>& TabulkyOddeleni98() {
    static const std::vector<const char*> tabulky{"ODDELENI", "DILEC",   "POROST",  "POR_POZN", "PREKRYV",
                                                  "ZvlSt",    "PS",      "PS_POZN", "BEZLESI",  "JINE_POZ",
                                                  "OST_POZ",  "ETAZ",    "DREVINA", "NAVRH",    "POSKOZ"};
    return tabulky;
}

double CasVlaknaCPU() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int PocetPorostuBenchmarku(int vychozi) {
    if (const char* p = std::getenv("FP_BENCH_POROSTU")) return std::max(20, std::atoi(p));
    return vychozi;
}

void PripravAdresarProgramu(const stdfs::path& program, const stdfs::path& bin) {
    stdfs::create_directories(program / "ciselnik");
    for (const auto& e : stdfs::directory_iterator(bin / "ciselnik"))
        if (e.is_regular_file() && e.path().filename() != "tables.lock")
            stdfs::copy_file(e.path(), program / "ciselnik" / e.path().filename());
    NastavAdresarProgramu(program);
}

}  // namespace forest
