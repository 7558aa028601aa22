/*
 * Builds a synthetic forest unit as a folder of database tables and fills the code lists that the
 * unit's codes are looked up in. The empty template tables are copied first. The management-set
 * folder next to the data folder is then filled, and the generated compartments are walked from
 * the top down. Each element becomes a row whose VAZBA holds the ID of its parent row, so a parent
 * is written before its children. One writer hands out the IDs and keeps the tables open, and its
 * counters go into the table ID as the last step before the commit. The labels and areas met on
 * the walk are returned to the caller.
 */
#include "bench/synteticky_celek/SyntetickyCelek98.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesCisVamMrv.h"
#include "forest/base/SouborModelu.h"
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

// Copies the regular files directly in `z`, without descending into subfolders. Files of the same
// name in `c` are replaced, but others already there stay, so the target is not emptied first. A
// missing source folder throws from the directory iterator.
void kopiruj(const stdfs::path& z, const stdfs::path& c) {
    stdfs::create_directories(c);
    for (const auto& e : stdfs::directory_iterator(z))
        if (e.is_regular_file() && e.path().filename() != "tables.lock")
            stdfs::copy_file(e.path(), c / e.path().filename(), stdfs::copy_options::overwrite_existing);
}

// A small deterministic generator of the additions.
struct Nahoda {
    // The whole state of the generator; two generators started with the same value give the same
    // sequence.
    std::uint32_t x;
    std::uint32_t operator()(std::uint32_t n) {
        // The unsigned product wraps modulo 2^32 by definition, so the sequence is the same on
        // each platform. The low eight bits are dropped because they repeat with short periods in
        // such a generator. The answer lies in 0 to n - 1, so n(50) gives 0 to 49, and `n` must
        // not be zero.
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    }
};

// Writes rows into the tables of one folder. Tables and ID counters live as long as the writer, so
// one writer has to serve the whole unit: a second one would number from 1 again.
class Zapisovac {
public:
    explicit Zapisovac(const stdfs::path& slozka) : slozka_(slozka.string()) {}

    // Opens a table at its first use and answers the same open table afterwards. The map holds
    // pointers, so a reference handed out earlier stays valid when further tables are added.
    db::Table& tabulka(const char* jmeno) {
        auto& t = tabulky_[jmeno];
        if (!t) {
            t = std::make_unique<db::Table>(slozka_, std::string(jmeno) + ".DB");
            t->open();
        }
        return *t;
    }
    // Appends the element's row with a new ID under the parent ID; `doplnek`
    // then fills the columns a planner enters that the element leaves empty.
    std::int32_t radek(const char* jmeno, TObecnyLesniPrvek& p, std::int32_t vazba,
                       std::initializer_list<std::string_view> vlastni = {},
                       const std::function<void(db::Table&)>& doplnek = {}) {
        // The order matters: the ID and parent come first, then the columns of the element, and
        // `doplnek` last before the post, so that its values land in the same row. `doplnek` is
        // called once and before this method returns, so its lambdas may capture locals by
        // reference and draw random numbers in a fixed order.
        db::Table& t = tabulka(jmeno);
        t.append();
        const std::int32_t id = dalsi(jmeno);
        t.field("ID").setInteger(id);
        t.field("VAZBA").setInteger(vazba);
        gen98::ZapisRadek(p, t, plany_.Plan(t, p.classInfo(), vlastni), false);
        if (doplnek) doplnek(t);
        t.post();
        return id;
    }
    // Counters are kept under the first eight characters of the name, so longer names that agree
    // in these would share one sequence. The increment comes before the value is answered, which
    // makes the first ID 1.
    std::int32_t dalsi(const char* jmeno) { return ++citace_[std::string(jmeno).substr(0, 8)]; }
    // Stores the last ID given out for each counted table. It has to run once, after the last row,
    // or the stored numbers would lag behind the tables. Tables numbered without `dalsi`, such as
    // LHC, POR_POZN and POSKOZ, get no row here.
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
    // The last ID given out under each shortened table name; a missing entry starts at 0.
    std::map<std::string, std::int32_t> citace_;
    gen98::Sloupce98 plany_;
};

// --- The codes the unit carries ------------------------------------------------

// A code and its description in a code list.
struct Kod {
    // Both pointers refer to string literals, so the struct owns nothing and can be copied freely.
    const char* kod;
    const char* popis;
};

// The code lists of the program folder ("ciselnik") that the unit's codes are
// looked up in: the file, its code and description fields and the codes.
struct Ciselnik {
    const char* soubor;
    // The field names are kept per list because they differ: CIS_DREV.DB has CKOD and POPIS_CS
    // where the others have KOD and POPIS.
    const char* pole;
    const char* popis;
    std::vector<Kod> kody;
};

// Built at the first call and shared afterwards. A code newly written into the unit needs its
// entry here too, as with "LO" and "PR" for BZL_DRUH or 26 for Druh_poskozeni. Some codes stand in
// two lists, such as CIS_LEOB.DB and CISLOB99.DB, and must be changed in both.
const std::vector<Ciselnik>& CiselnikyCelku() {
    static const std::vector<Ciselnik> c{
        {"CIS_DREV.DB", "CKOD", "POPIS_CS",
         {{"SM", "smrk ztepilý"}, {"BK", "buk lesní"}, {"JD", "jedle bělokorá"}, {"BO", "borovice lesní"},
          {"DB", "dub zimní"}, {"MD", "modřín opadavý"}, {"BR", "bříza bělokorá"}, {"JS", "jasan ztepilý"}}},
        {"KATEGORI.DB", "KOD", "POPIS", {{"10", "les hospodářský"}}},
        {"DRUH_VLA.DB", "KOD", "POPIS", {{"1", "státní lesy"}, {"2", "obecní lesy"}, {"3", "soukromé lesy"}}},
        {"POT_VLA.DB", "KOD", "POPIS", {{"1", "stát"}, {"2", "obec"}, {"3", "fyzická osoba"}}},
        {"CIS_LEOB.DB", "KOD", "POPIS", {{"16", "Českomoravská vrchovina"}}},
        {"CISLOB99.DB", "KOD", "POPIS", {{"16", "Českomoravská vrchovina"}}},
        {"SDR_POR.DB", "KOD", "POPIS", {{"N", "porost nesdružený"}, {"S", "porost sdružený"}}},
        {"ORP.DB", "KOD", "POPIS", {{"203707", "Jihlava"}}},
        {"CIS_LDU.DB", "KOD", "POPIS", {{"3707", "Jihlava"}}},
        {"KU6.DB", "KOD", "POPIS", {{"656372", "Hubenov"}, {"656381", "Kamenice u Jihlavy"}, {"656399", "Rančířov"}}},
        {"KVAL_P.DB", "KOD", "POPIS", {{"1", "plocha shodná s výměrou"}, {"2", "plocha odlišná od výměry"}}},
        {"CIS_DAN.DB", "KOD", "POPIS", {{"N", "bez osvobození"}, {"O", "osvobozeno"}}},
        {"ZPUSOB.DB", "KOD", "POPIS", {{"1", "podrostní"}, {"2", "násečný"}, {"3", "holosečný"}, {"4", "výběrný"}}},
        {"CIS_ZJZ.DB", "KOD", "POPIS",
         {{"1", "odhad"}, {"2", "porostní zásobní tabulky"}, {"3", "relaskopické šetření"}}},
        {"CIS_NALEKomb.DB", "KOD", "POPIS", {{"1", "naléhavý"}, {"2", "odložitelný"}}},
        {"CIS_NALE.DB", "KOD", "POPIS", {{"1", "naléhavý"}, {"2", "odložitelný"}}},
        {"GEN_KLAS.DB", "KOD", "POPIS",
         {{"A", "uznaný zdroj A"}, {"B", "uznaný zdroj B"}, {"C", "neuznaný porost"}, {"D", "nevhodný porost"},
          {"S", "semenný sad"}}},
        {"IMISE.DB", "KOD", "POPIS", {{"0", "bez imisního ohrožení"}, {"A", "pásmo A"}, {"B", "pásmo B"}}},
        {"IMISE99.DB", "KOD", "POPIS", {{"0", "bez imisního ohrožení"}, {"A", "pásmo A"}, {"B", "pásmo B"}}},
        {"CISPOSK1.DB", "KOD", "POPIS", {{"26", "ohryz zvěří"}}},
        {"CIS_POSK.DB", "KOD", "POPIS", {{"26", "ohryz zvěří"}}},
        {"CIS_BEZL.DB", "KOD", "POPIS", {{"LO", "louka"}, {"PR", "průsek"}}},
        {"Cis_jine.db", "KOD", "POPIS", {{"CE", "lesní cesta"}, {"SK", "skládka"}}},
    };
    return c;
}

// The values a planner enters for a stand, group, storey and land row.
constexpr const char* LesniOblast = "16";
constexpr const char* ChybnaLesniOblast = "99";  // in no code list
constexpr const char* Sdruzeni = "N";
constexpr std::int32_t Urad = 203707;  // the district office: 200000 and the code of the ORP
// The order is shared with the names in ZapisCiselnikyMRV, and the codes with KU6.DB in the
// program's lists.
constexpr std::int32_t Katastry[] = {656372, 656381, 656399};
// Written both to TAB_HS.DB and to each storey row, so the constants keep the two in step. The
// numbers also fit one another: 110 - 30 / 2 = 95.
constexpr std::int32_t HospodarskySoubor = 45, Obmyti = 110, ObnovniDoba = 30, PocatekObnovy = 95;

// The kind of ownership and the forest manager of an estate.
std::int32_t DruhVlastnictvi(std::int32_t majetek) { return majetek < 120 ? 1 : majetek < 135 ? 2 : 3; }
// Even estates get manager 1 and odd ones manager 2, the two codes entered in OLH.DB: estate 100
// gives 1, estate 101 gives 2.
std::int32_t HospodarMajetku(std::int32_t majetek) { return 1 + majetek % 2; }

// The code lists of the management-set folder: estates 100 to 149 (the
// builder's owners), their two forest managers, the management set, the
// cadastres and the organisational levels (one forest district of five
// beats).
void ZapisCiselnikyMRV(const stdfs::path& slozkaMRV) {
    auto databaze = db::Database::openFolder(slozkaMRV);
    db::Transaction tx(*databaze);
    const std::string slozka = slozkaMRV.string();
    // Opens one table for the length of the callback; it is destroyed on return, so no table of
    // this function is still open at the commit.
    auto radky = [&](const char* soubor, const std::function<void(db::Table&)>& zapis) {
        db::Table t(slozka, soubor);
        t.open();
        zapis(t);
    };
    radky("MAJETKY.DB", [](db::Table& t) {
        // Covers 100 to 149. The kind and manager come from the same functions that fill the stand
        // rows, so a stand agrees with its estate here as long as its MAJ_KOD lies in this range.
        for (std::int32_t m = 100; m < 150; ++m) {
            t.append();
            t.field("MAJ_KOD").setInteger(m);
            t.field("MAJ_DRUH").setInteger(DruhVlastnictvi(m));
            t.field("MAJ_NAZ").setString("Majetek " + std::to_string(m));
            t.field("OLH").setInteger(HospodarMajetku(m));
            t.post();
        }
    });
    radky("OLH.DB", [](db::Table& t) {
        const Kod hospodari[] = {{"1", "Ing. Jan Dvořák"}, {"2", "Ing. Marie Horáková"}};
        for (const Kod& h : hospodari) {
            t.append();
            t.field("KOD").setString(h.kod);
            t.field("POPIS").setString(h.popis);
            t.field("OKR_URAD").setString("3707");
            t.field("CIS_LIC").setString(std::string("L-") + h.kod);
            t.post();
        }
    });
    radky("TAB_HS.DB", [](db::Table& t) {
        t.append();
        t.field("CISLO_HS").setInteger(HospodarskySoubor);
        t.field("NAZEV_HS").setString("živná stanoviště středních poloh");
        t.field("OBMYTI").setInteger(Obmyti);
        t.field("OBN_DOBA").setInteger(ObnovniDoba);
        t.field("POC_OBNOVY").setInteger(PocatekObnovy);
        t.field("POD_MEL_DR").setInteger(0);
        t.post();
    });
    radky("KATASTRY.DB", [](db::Table& t) {
        // Runs parallel to `Katastry` by index, so a cadastre added there needs its name at the
        // same place here; the loop is bounded by the length of `Katastry` alone.
        const char* jmena[] = {"Hubenov", "Kamenice u Jihlavy", "Rančířov"};
        for (std::size_t i = 0; i < std::size(Katastry); ++i) {
            t.append();
            t.field("KOD").setString(std::to_string(Katastry[i]));
            t.field("POPIS").setString(jmena[i]);
            // The office code without its leading 200000: 203707 - 200000 = 3707, the value that
            // OLH.DB carries as text in OKR_URAD.
            t.field("ORP").setInteger(Urad - 200000);
            t.post();
        }
    });
    radky("ORGUR1.DB", [](db::Table& t) {
        t.append();
        t.field("KOD").setInteger(1);
        t.field("POPIS").setString("Lesní správa Jihlava");
        t.post();
    });
    radky("ORGUR2.DB", [](db::Table& t) {
        // Five beats, because the compartments are assigned to beats 1 to 5 in turn; the two
        // counts have to change together.
        for (int r = 1; r <= 5; ++r) {
            t.append();
            t.field("KOD").setInteger(r);
            t.field("POPIS").setString("Revír " + std::to_string(r));
            t.post();
        }
    });
    // Reached only when all the lists are written; an exception in any of them leaves before the
    // commit.
    tx.commit();
}

// The management-set decision tables of the management-set folder: every
// species of the unit in category 10 takes row 1, whose set for the forest
// types "5S" is 45.
void ZapisRozhodovaciTabulky(const stdfs::path& slozkaMRV) {
    constexpr int Sloupec = 12;  // the column of the nutrient-rich forest types
    const std::string slozka = slozkaMRV.string();
    THospSoubMrvMN soubory;
    // The new element is fetched through AktualniPrvek right after NovyPrvek, before another is
    // added, so the cast reaches the one just created. The two other sets below are filled the
    // same way.
    soubory.NovyPrvek("1");
    auto* soubor = static_cast<THospSoubMrv*>(soubory.AktualniPrvek());
    // Row number 1 ties this element to the species row below, whose CisRadku is also 1. Column 0
    // repeats the number as text, while the set itself stands in `Sloupec`, the same index under
    // which "5S" is entered.
    soubor->CisRad1 = 1;
    soubor->SetSlHospSoub(0, "1");
    soubor->SetSlHospSoub(Sloupec, std::to_string(HospodarskySoubor));
    TLesTypMrvMN typy;
    typy.NovyPrvek("1");
    static_cast<TLesTypMrv*>(typy.AktualniPrvek())->SetSlLesTyp(Sloupec, "5S");
    TDrKtgMrvMN radky;
    radky.NovyPrvek("1");
    auto* radek = static_cast<TDrKtgMrv*>(radky.AktualniPrvek());
    radek->CisRadku = 1;
    radek->Ktg_ZvlSt = "10";
    // The same eight codes as in CIS_DREV.DB; a species added to the unit has to be listed here as
    // well to be covered by row 1.
    radek->ZkrDrev = "SM,BK,JD,BO,DB,MD,BR,JS";
    // Saves the three sets in turn and throws at the first failure, so files written before it
    // remain in the folder.
    for (const auto& [mnozina, jmeno] : {std::pair<TElement*, const char*>{&soubory, "HsMrv.Vmr"},
                                         {&typy, "LTMrv.Vmr"},
                                         {&radky, "DrKtgMrv.Vmr"}})
        if (!UlozSouborModelu(mnozina, slozka + "\\" + jmeno, 0))
            throw std::runtime_error("nelze zapsat " + slozka + "/" + jmeno);
}

}  // namespace

// The management-set folder is placed beside the data folder, not in it: for "unit/ZDROJ" it is
// "unit/MRV". The path must not end in a separator, since parent_path would then answer the data
// folder itself.
void ZalozPrazdnyZdroj98(const stdfs::path& slozkaDat, const stdfs::path& sablony) {
    kopiruj(sablony / "ZDROJ", slozkaDat);
    kopiruj(sablony / "MRV", slozkaDat.parent_path() / "MRV");
}

// The same parameters and templates give the same rows, since the only random source is seeded
// from `p.seed`. `p.porostuVOddeleni` is a divisor and must not be zero. The counts in the result
// are taken during the walk, not copied from the parameters.
VysledekSyntezy98 VytvorSyntetickyCelek98(const stdfs::path& slozkaDat, const stdfs::path& sablony,
                                          const ParametrySyntezy98& p) {
    fw::registerFramework();
    registerELesObec();
    registerForestModel();
    // Has to precede everything that opens a table, because the tables are the copied templates.
    // Copying over an earlier unit also puts the template tables back to their initial state.
    ZalozPrazdnyZdroj98(slozkaDat, sablony);
    registerLesCisVam();
    ZapisCiselnikyMRV(slozkaDat.parent_path() / "MRV");
    ZapisRozhodovaciTabulky(slozkaDat.parent_path() / "MRV");
    auto databaze = db::Database::openFolder(slozkaDat);
    // Declared after the database and before the transaction, so on leaving the function the
    // transaction object goes first, then the open tables and the database last.
    Zapisovac z(slozkaDat);
    VysledekSyntezy98 v;

    db::Transaction tx(*databaze);
    db::Table& lhcTab = z.tabulka("LHC");
    lhcTab.append();
    // The single unit row has the fixed ID 1, which is passed as the parent of each compartment
    // below.
    lhcTab.field("ID").setInteger(1);
    // Keeps the code within 900000 to 900999. Seed 1 gives 900001, and so does seed 1001, so the
    // code alone does not tell seeds apart.
    v.lhcKod = 900000 + static_cast<std::int32_t>(p.seed % 1000);
    lhcTab.field("LHC_KOD").setInteger(v.lhcKod);
    lhcTab.field("LHC_NAZ").setString("Syntetický celek");
    lhcTab.field("LHP_OD").setString("1.1.2020");
    lhcTab.field("LHP_DO").setString("31.12.2029");
    lhcTab.field("Puv_Dat").setString("KEV 98");
    lhcTab.field("LHO").setString("N");
    lhcTab.post();

    TLHCMoje lhc;
    // The parameters steer only the number of stands; one group per stand, two storeys per group
    // and three species per storey are fixed here.
    TvarSynteze tvar;
    tvar.porostuVOddeleni = p.porostuVOddeleni;
    tvar.porostuVDilci = p.porostuVDilci;
    tvar.skupinVPorostu = 1;
    tvar.etaziVeSkupine = 2;
    tvar.drevinVEtazi = 3;
    // Rounds up to whole compartments, so the unit can hold more stands than asked for: 45 stands
    // at 20 each give (45 + 19) / 20 = 3 compartments.
    const int oddeleni = (p.porostu + p.porostuVOddeleni - 1) / p.porostuVOddeleni;
    for (int c = 1; c <= oddeleni; ++c) {
        // Each compartment starts its own sequence from the seed and its number, so an additional
        // draw in one does not shift the values of the others. Within a compartment the order of
        // the draws decides the data.
        Nahoda n{p.seed * 2654435761u ^ static_cast<std::uint32_t>(c)};
        TOddeleni* odd = NactiSyntetickeOddeleni(lhc, c, tvar);
        const std::int32_t oddId = z.radek("ODDELENI", *odd, 1);
        ++v.oddeleni;
        // A compartment lies in one cadastre and one beat.
        const std::int32_t katastr = Katastry[(c - 1) % std::size(Katastry)];
        // Beats cycle by five and cadastres by three, so a pair returns after 15 compartments.
        // Compartment 6 is in beat 1 again, but in cadastre 656399.
        const std::int32_t revir = 1 + (c - 1) % 5;
        // Counts through all the DILEC elements of the compartment and starts again with the next.
        // It picks the stands that get land rows, while `v.porostu` runs on through the unit and
        // picks the stands with the odd forest region.
        int cisloPorostu = 0;
        for (TElement* de : odd->DilecMN()->Members()) {
            auto* dil = static_cast<TDilec*>(de);
            const std::int32_t dilId = z.radek("DILEC", *dil, oddId);
            for (TElement* pe : dil->PorostMN()->Members()) {
                auto* por = static_cast<TPorost*>(pe);
                ++cisloPorostu;
                ++v.porostu;
                // The category is added to the element before any row of the stand is written; its
                // own row in PREKRYV follows once the stand's ID is known.
                por->Kategorie1MN()->NovyPrvek("10");
                por->Kategorie1MN()->Kategorie1()->KATEGORIE = "10";
                const std::int32_t majetek = por->MAJ_KOD;
                // The owner's kind and forest manager as the estates table
                // has them, the forest region and the organisational levels.
                const std::int32_t porId =
                    z.radek("POROST", *por, dilId, {"ZVL_STATUS", "OLH"}, [&](db::Table& t) {
                        t.field("MAJ_DRUH").setInteger(DruhVlastnictvi(majetek));
                        t.field("OLH").setInteger(HospodarMajetku(majetek));
                        // Every 50th stand carries a forest region the code
                        // list lacks: a plan handed to the checker is rarely
                        // free of faults, and the run keeps writing error rows.
                        t.field("LES_OBL").setString(v.porostu % 50 == 0 ? ChybnaLesniOblast : LesniOblast);
                        t.field("SDR_POR").setString(Sdruzeni);
                        t.field("ORG_UROVEN1").setInteger(1);
                        t.field("ORG_UROVEN2").setInteger(revir);
                    });
                // The two note rows are numbered 0 and 1 within each stand, so their ID is unique
                // only together with VAZBA. The text counts from 1.
                db::Table& pozn = z.tabulka("POR_POZN");
                for (int r = 0; r < 2; ++r) {
                    pozn.append();
                    pozn.field("ID").setInteger(r);
                    pozn.field("VAZBA").setInteger(porId);
                    pozn.field("POZNAMKA").setString("Porost " + por->GetPOR() + ", řádek " + std::to_string(r + 1));
                    pozn.post();
                }
                z.radek("PREKRYV", *por->Kategorie1MN()->Kategorie1(), porId);
                // The columns of a piece of land the planner fills alike for
                // groups and land rows: office, cadastre, area quality 1
                // with the registered area and area P0 equal to the area.
                auto pozemek = [&](db::Table& t, const char* plocha0, const char* vymera, double plocha) {
                    t.field("LES_URAD").setInteger(Urad);
                    t.field("KU_KOD").setInteger(katastr);
                    t.field("KVAL_P").setInteger(1);
                    t.field(plocha0).setFloat(plocha);
                    t.field(vymera).setFloat(plocha);
                };
                // "5S" is the forest type entered in the decision tables, so these rows fall under
                // the same column there.
                auto lesniTyp = [](db::Table& t) {
                    t.field("LT").setString("5S1");
                    t.field("SLT").setString("5S");
                };
                // Stands 4, 8, 12 and so on of the compartment get one piece of non-stocked land.
                if (cisloPorostu % 4 == 0) {
                    por->BezlesiMN()->NovyPrvek("1");
                    TBezlesi* b = por->Bezlesi();
                    b->SetBZL(1);
                    // Gives 0.10 to 0.59 in steps of a hundredth; a draw of 37 gives 0.47. It is
                    // drawn once and kept, so the element, the row and the returned label agree.
                    const double plocha = 0.1 + n(50) / 100.0;
                    b->SetPlocha(plocha);
                    z.radek("BEZLESI", *b, porId, {"LES_URAD"}, [&](db::Table& t) {
                        pozemek(t, "BZL_P0", "BZL_V", plocha);
                        lesniTyp(t);
                        t.field("MAJ_KOD").setInteger(majetek);
                        t.field("MAJ_DRUH").setInteger(DruhVlastnictvi(majetek));
                        // One value in four gives "PR". This draw follows the one for the area,
                        // since the callback runs inside `radek`.
                        t.field("BZL_DRUH").setString(n(4) == 0 ? "PR" : "LO");
                    });
                    v.pozemky.push_back({c, dil->GetDIL(), por->GetPOR(), "1", plocha});
                }
                for (TElement* se : por->PorostniSkupinaMN()->Members()) {
                    auto* psk = static_cast<TPorostniSkupina*>(se);
                    // Set before the group's row is written, and used again below for the row in
                    // PS_POZN.
                    psk->PSK_TEXT = "Poznámka skupiny " + psk->GetPSK();
                    const double plochaSkupiny = psk->Plocha();
                    const std::int32_t pskId = z.radek("PS", *psk, porId, {"LES_URAD"}, [&](db::Table& t) {
                        pozemek(t, "PSK_P0", "PSK_V", plochaSkupiny);
                        t.field("POT_VLAST").setInteger(DruhVlastnictvi(majetek));
                        t.field("DAN").setString("N");
                        t.field("HOSP_ZP").setInteger(1 + static_cast<std::int32_t>(n(2)));
                    });
                    // The last value is 0 until a storey is found to be thinned, so the label is
                    // added to the result only after the storey loop.
                    OznaceniSkupiny98 oznaceni{c, dil->GetDIL(), por->GetPOR(), psk->GetPSK(), plochaSkupiny, 0};
                    db::Table& pp = z.tabulka("PS_POZN");
                    pp.append();
                    pp.field("ID").setInteger(z.dalsi("PS_POZN"));
                    pp.field("VAZBA").setInteger(pskId);
                    pp.field("POZNAMKA").setString(psk->PSK_TEXT);
                    pp.post();
                    // The partial areas of the storeys share the group's area
                    // by their stocking (in hundredths of a hectare, as the
                    // group's area is given).
                    int zakmeneni = 0;
                    // The total has to be known before the first share is worked out, hence a loop
                    // of its own.
                    for (TElement* ee : psk->EtazMN()->Members()) zakmeneni += static_cast<TEtaz*>(ee)->ZAKM;
                    // Rounded rather than cut off, because a product such as 0.29 * 100 can come
                    // out just below 29 and would lose a hundredth.
                    const long setinSkupiny = std::lround(plochaSkupiny * 100);
                    long setinZbyva = setinSkupiny;
                    int zakmeneniZbyva = zakmeneni;
                    bool hlavni = true;
                    for (TElement* ee : psk->EtazMN()->Members()) {
                        auto* e = static_cast<TEtaz*>(ee);
                        // Shares are cut down to whole hundredths, and the storey that uses up the
                        // remaining stocking takes what is left, so the sum is exactly the group's
                        // area. With 100 hundredths and stockings 7 and 2, the first gets 700 / 9
                        // = 77 and the second 23. If all stockings are 0, the first storey takes
                        // the whole area and the others 0.
                        const long setin =
                            zakmeneniZbyva == e->ZAKM ? setinZbyva : setinSkupiny * e->ZAKM / std::max(1, zakmeneni);
                        setinZbyva -= setin;
                        zakmeneniZbyva -= e->ZAKM;
                        const double plochaEtaze = setin / 100.0;
                        // The main storey is thinned and a storey of 11 to 25
                        // years cleaned, each over the whole group; other
                        // storeys get no intervention (about five proposal
                        // rows per stand).
                        const bool probirka = e->VEK > 30;
                        // Age alone decides, not the place of the storey. Ages up to 10 and from
                        // 26 to 30 get neither, and both flags are never true together.
                        const bool prorezavka = e->VEK > 10 && e->VEK <= 25;
                        // Must be set before the row is written, since the row is filled from the
                        // element.
                        if (probirka) e->TV_P = plochaSkupiny;
                        const std::int32_t etazId = z.radek("ETAZ", *e, pskId, {"Rok_zjisteni_zasoby"}, [&](db::Table& t) {
                            t.field("HS").setInteger(HospodarskySoubor);
                            t.field("OBMYTI").setInteger(Obmyti);
                            t.field("OBN_DOBA").setInteger(ObnovniDoba);
                            t.field("POC_OBNOVY").setInteger(PocatekObnovy);
                            // `hlavni` holds for the first storey of the list only and is cleared
                            // once its row is written.
                            t.field("Metoda_zjisteni_zasoby").setInteger(hlavni ? 2 : 1);
                            t.field("ETAZ_PP").setFloat(plochaEtaze);
                            t.field("ETAZ_PS").setFloat(plochaEtaze);
                            // The soil-improving share is entered only where
                            // the storey must have one.
                            if (e->VEK >= 81 || e->VEK >= PocatekObnovy) t.field("MZD").setString("0");
                            else t.field("MZD").clear();
                        });
                        // Assigned, not added up: two thinned storeys in one group still count its
                        // area once.
                        if (probirka) oznaceni.plochaProbirky = plochaSkupiny;
                        hlavni = false;
                        bool prvni = true;
                        for (TElement* re : e->DrevinaMN()->Members()) {
                            auto* d = static_cast<TDrevina*>(re);
                            // The stock given per hectare and its total over the group.
                            const std::int32_t zasobaHa = d->ZasHa;
                            const std::int32_t drId = z.radek("DREVINA", *d, etazId, {"STAV_ZPRAC"}, [&](db::Table& t) {
                                t.field("ZPZADZAS").setString("1");
                                t.field("DR_ZAS_HA").setInteger(zasobaHa);
                                // The rounded product of stock per hectare and group area: 320 on
                                // 1.27 ha is 406.4, stored as 406.
                                t.field("DR_ZAS_CELK").setInteger(std::lround(zasobaHa * plochaSkupiny));
                            });
                            ++v.drevin;
                            if (probirka || prorezavka) {
                                // Thinnings and cleanings are proposed by
                                // area; their volumes follow from the tables.
                                db::Table& navrh = z.tabulka("NAVRH");
                                navrh.append();
                                // These rows bypass `radek`, so they draw their number from the
                                // same counters by hand; that also gets NAVRH its entry in the
                                // table ID.
                                navrh.field("ID").setInteger(z.dalsi("NAVRH"));
                                navrh.field("VAZBA").setInteger(etazId);
                                navrh.field("N_Druh_vykonu").setInteger(probirka ? 11 : 12);
                                navrh.field("N_Zkratka_Dreviny").setString(d->DR_ZKR());
                                // The area stands in the row of the first species and the others
                                // carry 0, so that adding up a storey's rows gives its area once:
                                // 1.20, 0 and 0 for a group of 1.20 ha.
                                navrh.field("N_Plocha").setFloat(prvni ? plochaSkupiny : 0);
                                // Only thinnings above age 40 get "1"; younger thinnings and all
                                // cleanings get "2".
                                navrh.field("N_Nalehavost").setString(probirka && e->VEK > 40 ? "1" : "2");
                                navrh.field("Pocet_Zasahu").setInteger(1);
                                navrh.post();
                                ++v.navrhu;
                            }
                            // One damage row per storey, hung on its first species and written
                            // without an ID of its own. The degree is 10, 20, 30, 40 or 50.
                            if (prvni) {
                                db::Table& posk = z.tabulka("POSKOZ");
                                posk.append();
                                posk.field("VAZBA").setInteger(drId);
                                posk.field("Druh_poskozeni").setInteger(26);
                                posk.field("Stupen_poskozeni").setInteger(10 * (1 + n(5)));
                                posk.post();
                                ++v.poskozeni;
                            }
                            // Cleared at the end of the turn, because both the proposal and the
                            // damage row above still need it.
                            prvni = false;
                        }
                    }
                    v.skupiny.push_back(oznaceni);
                }
                // Every fifth stand gets one piece of other land. The fifth has no non-stocked
                // land, so its piece is number 1; the twentieth has both, so it becomes 2 and the
                // labels within the stand stay distinct.
                if (cisloPorostu % 5 == 0) {
                    // Numbered after the stand's non-stocked land, if any.
                    const std::int32_t cislo = cisloPorostu % 4 == 0 ? 2 : 1;
                    por->JinyPozemekMN()->NovyPrvek(std::to_string(cislo));
                    TJinyPozemek* j = por->JinyPozemek();
                    j->SetJP(cislo);
                    j->SetPlocha(0.05);
                    z.radek("JINE_POZ", *j, porId, {"LES_URAD", "DRUH_POZ"}, [&](db::Table& t) {
                        pozemek(t, "JP_P0", "JP_V", 0.05);
                        t.field("MAJ_KOD").setInteger(majetek);
                        t.field("MAJ_DRUH").setInteger(DruhVlastnictvi(majetek));
                        t.field("JP_DRUH").setString(n(2) == 0 ? "SK" : "CE");
                    });
                    v.pozemky.push_back({c, dil->GetDIL(), por->GetPOR(), std::to_string(cislo), 0.05});
                }
            }
        }
    }
    // Comes after the last row that draws an ID and before the commit, so that the counters are
    // stored together with the rows they describe.
    z.citace();
    tx.commit();
    return v;
}

// The tables filled above stand after the table their VAZBA points to, so going through the list
// in order meets parents before children. LHC and ID are left out, while ZvlSt and OST_POZ are
// listed although the synthesis writes no rows there.
const std::vector<const char*>& TabulkyOddeleni98() {
    static const std::vector<const char*> tabulky{"ODDELENI", "DILEC",   "POROST",  "POR_POZN", "PREKRYV",
                                                  "ZvlSt",    "PS",      "PS_POZN", "BEZLESI",  "JINE_POZ",
                                                  "OST_POZ",  "ETAZ",    "DREVINA", "NAVRH",    "POSKOZ"};
    return tabulky;
}

// Measures the processor time of the calling thread only: waiting does not count, nor does work
// done by other threads. Only the difference of two calls on the same thread is meaningful. The
// zeroed structure makes a failed call answer 0.
double CasVlaknaCPU() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The environment variable takes precedence and is raised to at least 20. Text that is not a
// number, or an empty value, reads as 0 and so also gives 20. The lower bound is not applied to
// `vychozi`.
int PocetPorostuBenchmarku(int vychozi) {
    if (const char* p = std::getenv("FP_BENCH_POROSTU")) return std::max(20, std::atoi(p));
    return vychozi;
}

// Unlike `kopiruj`, this copies without permission to overwrite, so a file already present makes
// copy_file throw: the program folder must not hold these lists yet. The folder is made the
// program's own only after the copying has succeeded.
void PripravAdresarProgramu(const stdfs::path& program, const stdfs::path& bin) {
    stdfs::create_directories(program / "ciselnik");
    for (const auto& e : stdfs::directory_iterator(bin / "ciselnik"))
        if (e.is_regular_file() && e.path().filename() != "tables.lock")
            stdfs::copy_file(e.path(), program / "ciselnik" / e.path().filename());
    NastavAdresarProgramu(program);
}

// Opens lists that must already be in the folder, so PripravAdresarProgramu or an equal copy has
// to come first. Rows are appended without looking for existing codes, so it is meant to run once
// per folder.
void NaplnCiselnikyProgramu(const stdfs::path& program) {
    const stdfs::path slozka = program / "ciselnik";
    auto databaze = db::Database::openFolder(slozka);
    db::Transaction tx(*databaze);
    for (const Ciselnik& c : CiselnikyCelku()) {
        db::Table t(slozka.string(), c.soubor);
        t.open();
        for (const Kod& k : c.kody) {
            t.append();
            t.field(c.pole).setString(k.kod);
            t.field(c.popis).setString(k.popis);
            t.post();
        }
    }
    // One transaction spans all the lists; an exception in any of them leaves before this commit.
    tx.commit();
}

}  // namespace forest
