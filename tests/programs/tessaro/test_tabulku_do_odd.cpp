// The table-to-tree mapper over area tables written here and mapping files
// made for each case: the form of the fill rules, sums, constants, the walk
// with and without selection items, stand-group copies, missing land rows,
// the checks of the file with every message; and the harvest procedures.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "exchange/LesFerum.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/model/E_LesOddUpravy.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/fs/settings.h"
#include "platform/ui/scripted.h"
#include "programs/tessaro/NacteniPloch.h"
#include "programs/tessaro/TabulkuDoOdd.h"
#include "tests/exchange/ferum_tabulky.h"
#include "tests/support/support.h"

namespace fptest {
namespace {

using namespace forest;
using platform::db::FieldType;
using tessaro::TTabulkuDoOdd;
namespace stdfs = std::filesystem;

using Radky = std::vector<std::string>;

// The selection sections most cases use: compartment, sub-compartment,
// stand and stand group.
const Radky vyberSkupiny = {"ODDELENI=ODD", "DILEC=DIL", "POROST=POR", "POROSTNISKUPINA=PSK"};
// Row i belongs to row i of the list above: the left side here must repeat the right side there,
// as in DIL for DILEC. The right side is the table column, so PSK is looked up in SKUPINA.
const Radky poleSkupiny = {"ODD=ODDELENI", "DIL=DILEC", "POR=POROST", "PSK=SKUPINA"};

// Builds compartment 5 with sub-compartment a in memory and leaves the stands to each case. A case
// then writes a table with tabulka(), a mapping file with mapa(), joins them in mapovac() and runs
// naplnVse().
class Mapovac : public testing::Test {
protected:
    // The model classes are registered before any element is made from them. The suite settings
    // are copied before the Windows folder is redirected, because TearDown() puts that copy back.
    void SetUp() override {
        ui_ = platform::ui::installScripted();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        registerLesFerum();
        stdfs::create_directories(dir_ / "program");
        stdfs::create_directories(dir_ / "windows");
        NastavAdresarProgramu(dir_ / "program");
        puvodni_ = platform::SuiteSettings::current();
        platform::SuiteSettings::current().windowsDir = dir_ / "windows";
        NactiMezeTerFerum();

        lhc_->OddeleniMN()->NovyPrvek("5");
        // A plain pointer into the tree that lhc_ owns; it is valid until lhc_ is reset.
        odd_ = lhc_->Oddeleni();
        odd_->SetODD(5);
        odd_->DilecMN()->NovyPrvek("a");
        odd_->Dilec()->SetDIL("a");
    }
    // The model goes first, while the settings and the scripted dialogs it was built under still
    // exist. Then the process-wide state is put back so that the next test does not inherit this
    // one's folders.
    void TearDown() override {
        lhc_.reset();
        platform::SuiteSettings::current() = puvodni_;
        NastavAdresarProgramu({});
        VychoziStavModelu();
        platform::ui::installBackend(nullptr);
    }

    // The stand always goes into the first sub-compartment. NovyPrvek() makes the new stand the
    // current one, which is why Porost() can be used right after it to name and return it.
    TPorost* porost(const std::string& por) {
        TDilec* d = odd_->DilecDlePoradi(0);
        d->PorostMN()->NovyPrvek(por);
        d->Porost()->SetPOR(por);
        return d->Porost();
    }
    // Gives a group of 1 ha with storeys numbered from 1; with etazi 2 the storeys are "1" and
    // "2". The area is fixed, so a case that needs another one sets it afterwards.
    static TPorostniSkupina* skupina(TPorost* p, const std::string& psk, int etazi = 1) {
        p->PorostniSkupinaMN()->NovyPrvek(psk);
        TPorostniSkupina* s = p->PorostniSkupina();
        s->SetPSK(psk);
        s->SetPlocha(1.0);
        for (int i = 1; i <= etazi; ++i) {
            s->EtazMN()->NovyPrvek(std::to_string(i));
            s->Etaz()->SetETAZ(std::to_string(i));
        }
        return s;
    }

    // The mapping file of four sections (named V, P, F and N) and the copy switch.
    std::string mapa(const Radky& vyber, const Radky& pole, const Radky& plnene, const Radky& naplneni,
                     bool kopirovat = false) {
        // Each call overwrites the same MAPA.INI. A mapper has to load its settings before the
        // next call, which mapovac() does straight away.
        const stdfs::path soubor = dir_ / "program" / "MAPA.INI";
        std::ofstream f(soubor);
        auto sekce = [&](const char* jmeno, const Radky& radky) {
            // An empty list leaves out the whole section with its heading; the "missing section"
            // case depends on this.
            if (radky.empty()) return;
            f << "[" << jmeno << "]\r\n";
            // Keys count from 1, so the row numbers in the checker's messages are the keys of the
            // file and not the indexes of the list.
            for (std::size_t i = 0; i < radky.size(); ++i) f << i + 1 << "=" << radky[i] << "\r\n";
        };
        f << "[KopirovatSkupinyPodleTabulky]\r\nKopirovatSkupiny=" << (kopirovat ? "ANO" : "NE") << "\r\n";
        sekce("V", vyber);
        sekce("P", pole);
        sekce("F", plnene);
        sekce("N", naplneni);
        return soubor.string();
    }
    // An area table of compartment 5 in the folder "gis", opened by a reader
    // that takes it from FERUM.
    void tabulka(const std::vector<SloupecFerumu>& sloupce, const std::vector<Radky>& radky) {
        // The path stored in the settings must be there before the reader is made and searches for
        // compartment 5. The same text is kept in cesta_, because the messages quote it.
        cesta_ = (dir_ / "gis").string() + "\\P0110.dbf";
        zapisTabulkuFerumu(dir_ / "gis" / "P0110.DBF", sloupce, radky);
        ZapisDoIni((dir_ / "program" / "qdn.ini").string(), "DATABASE", "FERUM", cesta_);
        ctenar_ = std::make_unique<tFerumNacti>();
        // A failed ASSERT leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(ctenar_->VyhledejP0110(5, "", "", "", false, 0));
    }
    // A mapper over the file and the table, checked as a run checks it.
    std::unique_ptr<TTabulkuDoOdd> mapovac(const std::string& ini) {
        // The file path and the four section names are set before NactiNastaveni(), which needs
        // them to read the file.
        auto m = std::make_unique<TTabulkuDoOdd>();
        m->cestaNaIniFile = ini;
        m->PolozkyVyberuSection = "V";
        m->podminkypolozekVyberuSection = "P";
        m->plnenePolozkyVObjektechSection = "F";
        m->naplneniPolozekSection = "N";
        m->NactiNastaveni();
        m->LOdd = odd_;
        // The mapper only borrows the reader's query, so ctenar_ must not be replaced while the
        // mapper is in use. Without a table the pointer is null.
        m->TabHodnot = ctenar_ ? &ctenar_->Q_P0110() : nullptr;
        m->cestaNaTabulku = cesta_;
        return m;
    }
    // Both checks must pass before anything is filled. When the second one fails, the last message
    // shown is added to the failure, so that the faulty rule can be read from the test output.
    void naplnVse(TTabulkuDoOdd& m) {
        ASSERT_TRUE(m.KontrolaDruhuNaplneni());
        ASSERT_TRUE(m.KontrolaNastaveni()) << (ui_->texts().empty() ? "" : ui_->texts().back());
        m.Napln(1);
        m.NaplnVse();
    }

    // Members are destroyed from the last to the first, so the reader and the model are gone
    // before the temporary folder is removed.
    TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> ui_;
    platform::SuiteSettings puvodni_;
    std::unique_ptr<TLHC> lhc_ = std::make_unique<TLHCMoje>();
    TOddeleni* odd_ = nullptr;
    std::unique_ptr<tFerumNacti> ctenar_;
    std::string cesta_;
};

// Rows may give fewer values than there are columns: the cases leave out POZN and ZAKM at the end
// when they do not need them.
const std::vector<SloupecFerumu> sloupce = {{"ODDELENI", FieldType::Integer, 4}, {"DILEC", FieldType::Alpha, 3},
                                            {"POROST", FieldType::Alpha, 3},     {"SKUPINA", FieldType::Alpha, 6},
                                            {"CISLO", FieldType::Integer, 6},    {"PLOCHA", FieldType::Float, 8, 2},
                                            {"POZN", FieldType::Alpha, 10},      {"ZAKM", FieldType::Integer, 3}};

TEST_F(Mapovac, SumsConstantsAndFieldsByRowsMatchedThroughCaseAndBlanks) {
    TPorost* p1 = porost("1");
    TPorostniSkupina* s1 = skupina(p1, "1");
    TPorostniSkupina* s2 = skupina(p1, "2");
    // The old 9 must be lost and the old text kept: a summed field is reset even for a group
    // without rows, a copied field is not.
    s2->PlochaDleP0110 = 9;
    s2->SKUPPARC = "stará";
    TPorostniSkupina* s3 = skupina(porost("2"), "1");
    // Rows one and two both belong to group 1 of stand 1 despite " A" and " 1", which gives 0.5 +
    // 0.25 = 0.75. The last row matches stand 1, group 2 in all but the compartment, so its 7 ha
    // must not reach s2.
    tabulka(sloupce, {{"5", " A", "1", "1", "1", "0.5", "parc"},
                      {"5", "a", "1", " 1", "2", "0.25", "parc"},
                      {"5", "a", "2", "1", "3", "1", "jina"},
                      {"6", "a", "1", "2", "4", "7", "cizi"}});
    // The rules are untidy on purpose: blanks and lower case around the level, a lower-case column
    // name, and a constant " abc" that arrives as "ABC".
    auto m = mapovac(mapa(vyberSkupiny, poleSkupiny,
                          {"POROSTNISKUPINA=PlochaDleP0110", "POROSTNISKUPINA=SKUPPARC", " porostniskupina =TxtNepis"},
                          {"PlochaDleP0110=SUM:PLOCHA", "SKUPPARC=pozn", "TxtNepis= const: abc"}));
    naplnVse(*m);
    EXPECT_DOUBLE_EQ(s1->PlochaDleP0110, 0.75);
    EXPECT_EQ(s1->SKUPPARC, "parc");
    // A group without rows keeps the reset sum and its copied field.
    EXPECT_DOUBLE_EQ(s2->PlochaDleP0110, 0);
    EXPECT_EQ(s2->SKUPPARC, "stará");
    EXPECT_DOUBLE_EQ(s3->PlochaDleP0110, 1);
    for (TPorostniSkupina* s : {s1, s2, s3}) EXPECT_EQ(s->TxtNepis, "ABC");
    EXPECT_TRUE(ui_->texts().empty());
}

TEST_F(Mapovac, WithoutSelectionItemsEveryStoreyOfTheGroupTakesTheRow) {
    TPorostniSkupina* s = skupina(porost("1"), "1", 2);
    // ZAKM is the last column, so the empty POZN has to be written out to keep the 7 in its place.
    tabulka(sloupce, {{"5", "a", "1", "1", "1", "0.5", "", "7"}});
    // The selection ends at the stand group and nothing names a storey, so one row is valid for
    // both storeys and each receives 7.
    auto m = mapovac(mapa(vyberSkupiny, poleSkupiny, {"ETAZ=ZAKM"}, {"ZAKM=ZAKM"}));
    naplnVse(*m);
    EXPECT_EQ(s->EtazDlePoradi(0)->ZAKM, 7);
    EXPECT_EQ(s->EtazDlePoradi(1)->ZAKM, 7);
}

TEST_F(Mapovac, AGroupListedUnderAnotherStandIsCopiedFromItsTakeGroup) {
    TPorost* p1 = porost("1");
    skupina(p1, "1");
    TPorostniSkupina* vzor = skupina(porost("2"), "5", 2);
    // The mark before the semicolon says that this group is also known as 17. After the copy it is
    // removed and only "buk" remains.
    vzor->PSK_TEXT = "Také::17;buk";
    // Stand 1 has no group 17, yet the first row lists one there. The copy of the marked group
    // takes its 0.4, while the existing group 1 matches the second row.
    tabulka(sloupce, {{"5", "a", "1", "17", "1", "0.4"}, {"5", "a", "1", "1", "2", "0.6"}});
    auto m = mapovac(mapa(vyberSkupiny, poleSkupiny, {"POROSTNISKUPINA=PlochaDleP0110"}, {"PlochaDleP0110=SUM:PLOCHA"},
                          true));
    naplnVse(*m);
    ASSERT_EQ(p1->PorostniSkupinaMN()->MemberCount(), 2u);
    TPorostniSkupina* kopie = p1->PorostniSkupinaDlePoradi(1);
    // GetPSK() gives the designation padded with blanks, so they are removed before the
    // comparison.
    EXPECT_EQ(BezMezer(kopie->GetPSK()), "17");
    EXPECT_DOUBLE_EQ(kopie->PlochaDleP0110, 0.4);
    // The two storeys come from the pattern group in stand 2; the other group of stand 1 has one.
    EXPECT_EQ(kopie->EtazMN()->MemberCount(), 2u);
    EXPECT_EQ(vzor->PSK_TEXT, "buk");
    EXPECT_TRUE(m->KopirovatSkupiny());

}

TEST_F(Mapovac, MissingLandRowsAreAddedByTheThresholds) {
    TPorost* p1 = porost("1");
    skupina(p1, "1");
    // The two rows of 250 become one bare-land row of 0.3 + 0.2 = 0.5. Row 17 is no land row and
    // adds nothing, and 600 becomes other land in a sub-compartment and stand that do not exist
    // yet.
    tabulka(sloupce, {{"5", "a", "1", "250", "1", "0.3"},
                      {"5", "a", "1", "250", "2", "0.2"},
                      {"5", "a", "1", "17", "3", "0.1"},
                      {"5", "b", "4", "600", "4", "0.5"}});
    Radky vyber = vyberSkupiny, pole = poleSkupiny;
    // Both land kinds take their designation from the same column, SKUPINA; the value itself
    // decides which kind a row is.
    vyber.insert(vyber.end(), {"BEZLESI=BZL", "JINYPOZEMEK=JP"});
    pole.insert(pole.end(), {"BZL=SKUPINA", "JP=SKUPINA"});
    auto m = mapovac(mapa(vyber, pole, {"BEZLESI=PlochaDleP0110"}, {"PlochaDleP0110=SUM:PLOCHA"}));
    ASSERT_TRUE(m->KontrolaDruhuNaplneni());
    ASSERT_TRUE(m->KontrolaNastaveni());
    // The missing rows are added before the filling, since the sums can only go to elements that
    // are already in the tree.
    m->DoplnBzlJineOst(ctenar_->Q_P0110BzlJineOst());
    m->Napln(1);
    m->NaplnVse();
    ASSERT_EQ(p1->BezlesiMN()->MemberCount(), 1u);
    EXPECT_EQ(p1->BezlesiDlePoradi(0)->GetPropertyValue("BZL"), "250");
    EXPECT_DOUBLE_EQ(p1->BezlesiDlePoradi(0)->PlochaDleP0110, 0.5);
    EXPECT_EQ(p1->PorostniSkupinaMN()->MemberCount(), 1u);
    // A new sub-compartment and stand for the other land of "b 4".
    TDilec* b = odd_->DilecJmenem("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetDIL(), "b");
    ASSERT_EQ(b->PorostDlePoradi(0)->JinyPozemekMN()->MemberCount(), 1u);
    EXPECT_EQ(b->PorostDlePoradi(0)->GetPOR(), "4");
    EXPECT_TRUE(ui_->texts().empty());

    // A selection that cannot be made (no selection item for the stands) is
    // reported once per run, naming the class.
    auto spatne = mapovac(mapa({"ODDELENI=ODD", "DILEC=DIL", "BEZLESI=BZL"}, {"ODD=ODDELENI", "DIL=DILEC", "BZL=SKUPINA"},
                               {"BEZLESI=PlochaDleP0110"}, {"PlochaDleP0110=SUM:PLOCHA"}));
    // The second call is there to show that the message is not repeated for the same mapper.
    spatne->DoplnBzlJineOst(ctenar_->Q_P0110BzlJineOst());
    spatne->DoplnBzlJineOst(ctenar_->Q_P0110BzlJineOst());
    ASSERT_EQ(ui_->texts().size(), 1u);
    EXPECT_EQ(ui_->texts()[0],
              "Řádky BEZLESI z tabulky " + cesta_ + " nelze doplnit: úroveň POROST nemá položky výběru.");
}

TEST_F(Mapovac, EveryFaultOfTheMappingFileHasItsMessage) {
    skupina(porost("1"), "1");
    tabulka(sloupce, {{"5", "a", "1", "1", "1", "0.5"}});
    const std::string ini = (dir_ / "program" / "MAPA.INI").string();
    // The messages end with this list of permitted levels; its order is part of the expected text.
    const std::string urovne =
        "ODDELENI,DILEC,POROST,POROSTNISKUPINA,BEZLESI,JINYPOZEMEK,OSTATNI,ETAZ,ZALESNENI,DREVINA,POSKOZENI.";
    // The four lists are the sections V, P, F and N of one mapping file. The field druhy tells
    // which of the two checks is expected to find the fault.
    struct Pripad {
        const char* nazev;
        Radky vyber, pole, plnene, naplneni;
        bool druhy;  // KontrolaDruhuNaplneni passes
        std::string zprava;
    };
    const Radky F = {"POROSTNISKUPINA=PlochaDleP0110"}, N = {"PlochaDleP0110=SUM:PLOCHA"};
    // Each case spoils one thing in an otherwise valid mapping. In "fewer rules" the second fill
    // rule has no partner, and the message counts it from zero as I=1, unlike the other messages,
    // which count rows from 1.
    const std::vector<Pripad> pripady = {
        {"kind", vyberSkupiny, poleSkupiny, F, {"PlochaDleP0110=SOUCET:PLOCHA"}, false,
         "V souboru " + ini + ", na pravé straně sekce N je u položky \"PlochaDleP0110\" před dvojtečkou nesmyslný údaj "
         "\"SOUCET\". Může být jen TAB_FIELD,CONST,SUM."},
        {"fewer rules", vyberSkupiny, poleSkupiny, {F[0], "POROSTNISKUPINA=SKUPPARC"}, N, false,
         "Chyba v P0110nac.ini I=1Names=POROSTNISKUPINA"},
        {"level", {"ODDELENI=ODD", "DILEC=DIL", "POROST=POR", "SKUPINA=PSK"}, poleSkupiny, F, N, true,
         "V souboru " + ini + " sekci V je na řádku 4 chybně levá strana \"SKUPINA\". Může být jen " + urovne},
        {"property", {"ODDELENI=ODD", "DILEC=DIL", "POROST=PSK"}, {"ODD=ODDELENI", "DIL=DILEC", "PSK=POROST"}, F, N, true,
         "V souboru " + ini + ", na pravé straně sekce V je polozka \"PSK\", která není žádnou lesnicku vlastostí prvku "
         "POROST."},
        {"pairing", vyberSkupiny, {"ODD=ODDELENI", "DIL=DILEC", "DIL=POROST", "PSK=SKUPINA"}, F, N, true,
         "V souboru " + ini + " na řádku 3 není levá strana sekce P rovna pravé straně sekce V"},
        {"selection field", vyberSkupiny, {"ODD=ODDELENI", "DIL=DILEC", "POR=POROST", "PSK=SKUP"}, F, N, true,
         "V souboru " + ini + ", na pravé straně sekce P je polozka SKUP, která není v tabulce " + cesta_ + "."},
        {"fill level", vyberSkupiny, poleSkupiny, {"SKUPINA=PlochaDleP0110"}, N, true,
         "V souboru " + ini + " sekci F je na řádku 1 chybně levá strana \"SKUPINA\". Může být jen " + urovne},
        {"fill pairing", vyberSkupiny, poleSkupiny, F, {"Plocha=SUM:PLOCHA"}, true,
         "V souboru " + ini + " na řádku 1 není levá strana sekce N rovna pravé straně sekce F"},
        {"fill field", vyberSkupiny, poleSkupiny, F, {"PlochaDleP0110=SUM:NEMA"}, true,
         "V souboru " + ini + ", na pravé straně sekce N je polozka NEMA, která není v tabulce " + cesta_ + "."},
        {"missing section", vyberSkupiny, {}, F, N, true,
         "Chybí soubor \"" + ini + "\" nebo v něm sekce \"P\"."},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        ui_->clearShown();
        auto m = mapovac(mapa(p.vyber, p.pole, p.plnene, p.naplneni));
        EXPECT_EQ(m->KontrolaDruhuNaplneni(), p.druhy);
        // The second check is called only when the first one passed, the same order as in
        // naplnVse().
        if (p.druhy) {
            EXPECT_FALSE(m->KontrolaNastaveni());
        }
        // The whole list is compared, so a second message caused by the same fault would fail the
        // case too.
        EXPECT_EQ(ui_->texts(), Radky{p.zprava});
    }
    // A constant needs no field of the table.
    ui_->clearShown();
    // NEMA is refused as a column in the "fill field" case; after CONST it is only a text and
    // passes.
    auto m = mapovac(mapa(vyberSkupiny, poleSkupiny, {"POROSTNISKUPINA=TxtNepis"}, {"TxtNepis=CONST:NEMA"}));
    EXPECT_TRUE(m->KontrolaDruhuNaplneni());
    EXPECT_TRUE(m->KontrolaNastaveni());
    EXPECT_TRUE(ui_->texts().empty());
}

// --- Harvest areas ---------------------------------------------------------------------------

class Tezby : public Mapovac {
protected:
    // PLOCHA has one more decimal place than in the other table, and KOD_SRF takes the place of
    // the last two columns.
    const std::vector<SloupecFerumu> sloupce135 = {{"ODDELENI", FieldType::Integer, 4}, {"DILEC", FieldType::Alpha, 3},
                                                   {"POROST", FieldType::Alpha, 3},     {"SKUPINA", FieldType::Alpha, 6},
                                                   {"CISLO", FieldType::Integer, 6},    {"PLOCHA", FieldType::Float, 8, 3},
                                                   {"KOD_SRF", FieldType::Integer, 6}};
    // The harvest rules: the hatching code, then the area (or the other way round).
    void mapuj(const std::vector<Radky>& radky, bool kodPrvni = true) {
        tabulka(sloupce135, radky);
        Radky F = {"POROSTNISKUPINA=SRAFA", "POROSTNISKUPINA=Pl_Zasahu_P0135"};
        Radky N = {"SRAFA=KOD_SRF", "Pl_Zasahu_P0135=SUM:PLOCHA"};
        // Both lists are swapped together, because rule i of one section is paired with rule i of
        // the other.
        if (!kodPrvni) {
            std::swap(F[0], F[1]);
            std::swap(N[0], N[1]);
        }
        auto m = mapovac(mapa(vyberSkupiny, poleSkupiny, F, N));
        // The areas are cleared before the filling, so a case may call mapuj() again on the same
        // group without adding to the previous sums.
        tessaro::VynulujPlochyP0135(*odd_);
        naplnVse(*m);
    }
};

TEST_F(Tezby, HatchedAreasBecomeInterventionAreasByPercentage) {
    TPorostniSkupina* s = skupina(porost("1"), "1");
    s->SetPlocha(2.0);
    TEtaz* e = s->EtazDlePoradi(0);
    e->ETAZ_PS = 2.0;
    // The small value marks the storey as one with a thinning; the transfer then replaces it with
    // the table's 0.5 + 0.25 = 0.75.
    e->TV_P = 0.1;  // the storey of the thinning
    mapuj({{"5", "a", "1", "1", "1", "0.5", "31006"}, {"5", "a", "1", "1", "2", "0.25", "31006"}});
    EXPECT_DOUBLE_EQ(s->PlochaTV_P0135, 0.75);
    tessaro::PrenesPlochyP0135(*s);
    EXPECT_DOUBLE_EQ(e->TV_P, 0.75);
    EXPECT_DOUBLE_EQ(s->Proc_P0135, 100);

    // Half of the hatched area: 37.5 hundredths, rounded to the even 38.
    e->TV_P = 0.1;
    // 0.75 ha at 50 % is 0.375 ha.
    s->Proc_P0135 = 50;
    tessaro::PrenesPlochyP0135(*s);
    EXPECT_DOUBLE_EQ(e->TV_P, 0.38);
}

TEST_F(Tezby, RuleOrderAndUnknownCodes) {
    TPorostniSkupina* s = skupina(porost("1"), "1");
    s->SRAFA = 31004;  // the stored code: cleaning
    // The area rule first: each row's area goes by the code the previous row left.
    mapuj({{"5", "a", "1", "1", "1", "0.5", "31006"}, {"5", "a", "1", "1", "2", "0.25", "1"}}, false);
    EXPECT_DOUBLE_EQ(s->PlochaPRO_P0135, 0.5);
    EXPECT_DOUBLE_EQ(s->PlochaTV_P0135, 0.25);
    EXPECT_DOUBLE_EQ(s->TO_P_P0135, 0);
    EXPECT_EQ(s->SRAFA, 1);
    // A code outside the table accumulates nothing.
    mapuj({{"5", "a", "1", "1", "1", "0.5", "99"}});
    for (double a : {s->TO_P_P0135, s->PlochaTV_P0135, s->PlochaPRO_P0135, s->PlochaTV_PRO_P0135, s->PlochaPomRek_P0135})
        EXPECT_DOUBLE_EQ(a, 0);
}

TEST_F(Tezby, EqualFellingAreaStaysAndVolumesFollowThePercentage) {
    TPorostniSkupina* s = skupina(porost("1"), "1");
    s->SetPlocha(2.0);
    TEtaz* e = s->EtazDlePoradi(0);
    e->ETAZ_PS = 2.0;
    e->TO_P = 0.4;
    e->DrevinaMN()->NovyPrvek("SM");
    TDrevina* d = e->Drevina();
    d->SetDR_ZKR("SM");
    d->ZAST = 100;
    d->SetPropertyInt("DR_TO", 120);
    d->ZpZadTO = "2";
    // 0.4004 differs from the stored 0.4 by less than a thousandth. It counts as the same area, so
    // neither the area nor the volume of 120 is touched.
    s->TO_P_P0135 = 0.4004;
    tessaro::PrenesPlochyP0135(*s);
    EXPECT_DOUBLE_EQ(e->TO_P, 0.4);
    EXPECT_EQ(d->GetPropertyInt("DR_TO"), 120);

    // Zero percent means no change here, not a felling of nothing.
    s->ProcTO_P0135 = 0;
    tessaro::UpravTezbyDleProcenta(*s);
    EXPECT_EQ(d->GetPropertyInt("DR_TO"), 120);
    s->ProcTO_P0135 = 25;
    // The switch is global. It is turned on to show that the procedure leaves it as it found it,
    // and off again before the volume is read: 25 % of 120 is 30.
    NastavZasobyBezKury(true);
    tessaro::UpravTezbyDleProcenta(*s);
    EXPECT_TRUE(ZasobyBezKury());
    NastavZasobyBezKury(false);
    EXPECT_EQ(d->GetPropertyInt("DR_TO"), 30);
}

}  // namespace
}  // namespace fptest
