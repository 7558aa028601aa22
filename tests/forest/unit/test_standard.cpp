// The forest unit on standard folders: the import walk of a row into the
// plan tree, the recognition of the standard, and the compartments of a
// folder in ascending number across PP.FST, BZL.FST and JP.FST.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "exchange/fst/I_lhcstd.h"
#include "forest/base/LesCisVam.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/ImportStandardu.h"
#include "forest/unit/NacitaceStandardu.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "framework/T_grp.h"
#include "tests/forest/db/gen98_fixture.h"
#include "tests/forest/unit/protokol.h"
#include "tests/forest/unit/standard_slozka.h"

namespace {

using namespace forest;
using Cisla = std::vector<std::int32_t>;
namespace stdfs = std::filesystem;

class StandardTest : public fptest::Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        registerForestUnit();
    }
    void TearDown() override {
        // Each kind is cleared by hand, including those of the standard, because registrations are
        // global and would reach into the next test.
        for (std::uint8_t druh : {ZdrojLHP160, ZdrojKev97, ZdrojKev98, ZdrojVIZ, ZdrojIS97, ZdrojIS98, ZdrojIS2000})
            RegistrujNacitac(druh, nullptr);
        NastavRozpoznaniStandardu(nullptr);
        VychoziStavModelu();
        Gen98Fixture::TearDown();
    }
    // Gives the path alone; a test that needs the folder creates it.
    stdfs::path std_() const { return dir_.path() / "ishul"; }
    // Every row of the file walked in both passes into the unit.
    void importuj(TLesniCelek& celek, const stdfs::path& soubor) {
        TPrenasecZeStandarduData r(soubor.string());
        TImportStandardPP_FST walk;
        walk.NastavCelek(&celek);
        // The walk splits multiple values with the separator that the reader found for its file.
        walk.Oddelovac = r.OddelovacMeziNasobnymiHodnotami;
        walk.JmenoTextFile = soubor.filename().string();
        walk.PUVOD_DAT_PP = "IS 98";
        // The first row is read before the end is tested, because the end shows only after an
        // attempt to read. The two NactiRadek calls differ: the reader fetches a row, the walk
        // puts it into the tree.
        for (r.NactiRadek(); !r.Konec(); r.NactiRadek()) walk.NactiRadek(r);
    }
};

TEST_F(StandardTest, EveryValueColumnHasItsTargetProperty) {
    for (const CilSloupceStandardu& c : CileSloupcuStandardu()) {
        // Maps class names to constructors, so a property can be looked up on a real object. A
        // target class missing here fails the test and has to be added.
        static const std::map<std::string, std::function<TElement*()>> tridy = {
            {"TLHC", [] { return new TLHC; }},
            {"TPorost", [] { return new TPorost; }},
            {"TPorostniSkupina", [] { return new TPorostniSkupina; }},
            {"TEtaz", [] { return new TEtaz; }},
            {"TDrevina", [] { return new TDrevina; }},
            {"TBezlesi", [] { return new TBezlesi; }},
            {"TJinyPozemek", [] { return new TJinyPozemek; }},
        };
        ASSERT_TRUE(tridy.count(c.trida)) << c.trida;
        std::unique_ptr<TElement> prvek(tridy.at(c.trida)());
        ASSERT_TRUE(prvek) << c.trida;
        EXPECT_TRUE(prvek->HasProperty(c.vlastnost)) << c.sloupec << " -> " << c.trida << "." << c.vlastnost;
    }
}

TEST_F(StandardTest, RowsBuildThePlanTree) {
    stdfs::create_directories(std_());
    // The rows below are keyed by compartment, sub-compartment, stand, group and storey. Rows that
    // repeat a key must join the existing element instead of making another.
    const std::vector<std::string> sloupce = {"LHC_KOD", "ODD", "DIL", "POR", "KATEGORIE", "POR_TEXT", "PSK",
                                              "PSK_P", "ETAZ", "VEK", "DR_ZKR", "ZAST", "TEZ_PROC"};
    fptest::zapisStandard(std_() / "PP.FST", sloupce,
                          {"123|12|a|1|10a&32b&21c&|Smrková tyčovina|1|2.50|1|40|SM|70|5",
                           "123|12|a|1|||1|2.50|1|40|BK|30|x",
                           "123|12|a|1|||1|2.50|2|90|||5",
                           "123|12|a|2|10a||2|1.00|1|20|DB|100|5"});
    // The texts of names come from code page 852.
    std::string pp = fptest::readFile(std_() / "PP.FST");
    const std::string utf = "Smrková tyčovina";
    // The file was written in the standard's ordinary encoding, so the bytes of this one text are
    // replaced by their code page 852 form. The search uses the encoded bytes, not the UTF-8 ones.
    pp.replace(pp.find(DoStandardu(utf)), DoStandardu(utf).size(), DoStandardu852(utf));
    fptest::writeFile(std_() / "PP.FST", pp);
    fptest::zapisStandard(std_() / "JP.FST", fptest::sloupceJP97, {"123|12||7|0.30"});

    TLesniCelek celek;
    importuj(celek, std_() / "PP.FST");
    TLHC* lhc = celek.GetLHC();
    EXPECT_EQ(lhc->LHC_KOD, 123);
    EXPECT_EQ(lhc->PUVOD_DAT, "IS 98");
    TOddeleni* odd = lhc->Oddeleni();
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetODD(), 12);
    TDilec* dil = odd->Dilec();
    ASSERT_EQ(dil->PorostMN()->MemberCount(), 2u);
    auto* p1 = dynamic_cast<TPorost*>(dil->PorostMN()->Member(0));
    EXPECT_EQ(p1->Kategorie1MN()->MemberCount(), 3u);  // the trailing "&" adds none
    EXPECT_EQ(p1->POR_TEXT_Vse(), "Smrková tyčovina");
    TPorostniSkupina* psk = dynamic_cast<TPorostniSkupina*>(p1->PorostniSkupinaMN()->Member(0));
    // The column holds 2.50, and its integer view gives 2.
    EXPECT_DOUBLE_EQ(psk->GetPropertyInt("PSK_P"), 2);
    ASSERT_EQ(psk->EtazMN()->MemberCount(), 2u);  // storeys 1 and 2 of one group
    auto* e1 = dynamic_cast<TEtaz*>(psk->EtazMN()->Member(0));
    auto* e2 = dynamic_cast<TEtaz*>(psk->EtazMN()->Member(1));
    EXPECT_EQ(e1->VEK, 40);
    EXPECT_EQ(e1->DrevinaMN()->MemberCount(), 2u);
    EXPECT_EQ(e2->VEK, 90);
    EXPECT_EQ(e2->DrevinaMN()->MemberCount(), 0u);  // an empty DR_ZKR: a storey without species
    // The second species comes from the row whose TEZ_PROC is unreadable.
    EXPECT_EQ(dynamic_cast<TDrevina*>(e1->DrevinaMN()->Member(1))->ZAST, 30);
    // TEZ_PROC holding a letter is reported; the rest of that row was imported.
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"chyba při načítaní elementu \"TEZ_PROC\" recursorem \"\""});
    // TEZ_PROC belongs to the unit, so the rows write to the same field; the "x" does not disturb
    // the value 5 of the others.
    EXPECT_EQ(lhc->TEZ_PROC, 5);

    // BZL rows without DIL and POR: under a sub-compartment and a stand "Vzdy".
    fptest::zapisStandard(std_() / "BZL.FST", {"ODD", "BZL", "BZL_P"}, {"4|1|0.5", "4|2|0.25"});
    TLesniCelek bzl;
    importuj(bzl, std_() / "BZL.FST");
    TPorost* vzdy = bzl.GetLHC()->AktualniPorostVzdy();
    EXPECT_NE(vzdy->GetName().find("Vzdy"), std::string::npos) << vzdy->GetName();
    EXPECT_NE(vzdy->OwnerDilec()->GetName().find("Vzdy"), std::string::npos);
    // Both rows lack the same columns, so they share one substitute stand and do not get one each.
    EXPECT_EQ(vzdy->BezlesiMN()->MemberCount(), 2u);
    EXPECT_EQ(bzl.GetLHC()->OddeleniMN()->MemberCount(), 1u);

    // A JP row of a stand without POR: the stand "-" in the sub-compartment "-".
    TLesniCelek jp;
    // The JP file has no POR column and its DIL is empty, so both levels need a substitute name.
    importuj(jp, std_() / "JP.FST");
    TPorost* por = jp.GetLHC()->AktualniPorostVzdy();
    EXPECT_EQ(por->GetPOR(), "-");
    EXPECT_EQ(por->OwnerDilec()->GetDIL(), "-");
    ASSERT_EQ(por->JinyPozemekMN()->MemberCount(), 1u);
    EXPECT_EQ(por->JinyPozemek()->GetJP(), 7);
}

TEST_F(StandardTest, TheStandardOfAFolder) {
    struct Pripad {
        const char* nazev;
        // Chooses the columns of JP.FST, with or without POR.
        bool sPOR;
        const char* katalog;  // null: no KATALOG.FST
        std::uint8_t druh;
    };
    const Pripad pripady[] = {
        {"97 without a catalogue", false, nullptr, ZdrojIS97},
        {"98", true, "98", ZdrojIS98},
        {"2000 with blanks", true, " 2000 ", ZdrojIS2000},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const stdfs::path a = dir_.path() / p.nazev;
        stdfs::create_directories(a);
        fptest::zapisStandard(a / "PP.FST", fptest::sloupcePP, {"123|1|a|1|1|1|SM"});
        // The file has a header and no rows, so recognition has to work from the columns.
        fptest::zapisStandard(a / "JP.FST", p.sPOR ? fptest::sloupceJP98 : fptest::sloupceJP97, {});
        // A catalogue's text separates 98 from 2000, and the blanks around " 2000 " must not
        // hinder the match.
        if (p.katalog) std::ofstream(a / "KATALOG.FST", std::ios::binary) << p.katalog << "\r\n";
        TLesniCelek celek;
        celek.OtevriZdroj(false, a.string(), false);
        EXPECT_EQ(celek.DruhZdroje(), p.druh);
        EXPECT_EQ(celek.AdresarStandardu, a.string());
    }
    // Standard files beside a data set: the data set counts.
    zaloz();
    fptest::zapisStandard(data() / "PP.FST", fptest::sloupcePP, {"123|1|a|1|1|1|SM"});
    TLesniCelek celek;
    celek.OtevriZdroj(false, data().string(), false);
    // The data set decides the kind even though PP.FST lies in the same folder.
    EXPECT_EQ(celek.DruhZdroje(), ZdrojKev98);
    EXPECT_EQ(celek.AdresarStandardu, data().string());
}

TEST_F(StandardTest, CompartmentsInAscendingOrderAcrossTheFiles) {
    struct Pripad {
        const char* nazev;
        // Rows for the three files, each in ascending compartment order. The walk has to take the
        // lowest number not yet used from any of them.
        std::vector<std::string> pp, bzl, jp;
        Cisla oddeleni;
    };
    const std::vector<Pripad> pripady = {
        {"a compartment of non-stocked land alone", {"123|4|a|1|1|1|SM", "123|6|a|1|1|1|BK"}, {"123|5|a|1|1|0.5"}, {},
         {4, 5, 6}},
        {"the last compartment of other land alone", {"123|1|a|1|1|1|SM", "123|2|a|1|1|1|SM"}, {}, {"123|3|a|1|9|0.2"},
         {1, 2, 3}},
        {"1, 2 / 2, 3 / 1", {"123|1|a|1|1|1|SM", "123|2|a|1|1|1|SM"}, {"123|2|b|1|1|1", "123|3|a|1|1|1"},
         {"123|1|c|1|9|0.2"}, {1, 2, 3}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const stdfs::path a = dir_.path() / p.nazev;
        fptest::standard98(a, p.pp, p.bzl, p.jp);
        TLesniCelek celek;
        celek.OtevriZdroj(false, a.string(), false);
        ASSERT_EQ(celek.DruhZdroje(), ZdrojIS98);
        // In the first case PP holds 4 and 6 and BZL holds 5, so the walk must switch files in the
        // middle. In the third, 1 and 2 occur in two files each and must still appear once.
        EXPECT_EQ(fptest::projdi(celek), p.oddeleni);
        EXPECT_EQ(celek.GetLHC()->LHC_NAZ, "Žďár");
    }
    // Compartment 2 holds its PP and its BZL rows; compartment 1 its other land.
    const stdfs::path a = dir_.path() / "1, 2 / 2, 3 / 1";
    TLesniCelek celek;
    celek.OtevriZdroj(false, a.string(), false);
    std::vector<std::pair<std::string, int>> formy;
    class Gauge : public fw::GaugeForm {
    public:
        // Each new form appends an entry, and its setters write to the last one. This works as
        // long as one form is finished before the next is made.
        explicit Gauge(std::vector<std::pair<std::string, int>>& f) : f_(f) { f_.emplace_back(); }
        void SetCaption(const std::string& c) override { f_.back().first = c; }
        void SetMaxValue(int m) override { f_.back().second = m; }
        void SetProgress(int) override {}

    private:
        std::vector<std::pair<std::string, int>>& f_;
    };
    // Installed after opening, so the forms recorded are those of Priprav, and taken away again
    // before the next advance.
    auto predchozi = fw::SetGaugeFormFactory([&] { return std::make_unique<Gauge>(formy); });
    celek.Priprav();
    fw::SetGaugeFormFactory(predchozi);
    EXPECT_EQ(formy, (std::vector<std::pair<std::string, int>>{{"Načítám seznam oddělení v ISHUL", 2},
                                                              {"Načítám  z ISHUL98 oddělení 1", 1000}}));
    TOddeleni* odd1 = celek.GetLHC()->Oddeleni();
    // Sub-compartment a comes from PP.FST and c from JP.FST.
    ASSERT_EQ(odd1->DilecMN()->MemberCount(), 2u);
    celek.NactiDalsiOddeleni(false);
    TOddeleni* odd2 = celek.GetLHC()->Oddeleni();
    EXPECT_EQ(odd2->GetODD(), 2);
    ASSERT_EQ(odd2->DilecMN()->MemberCount(), 2u);
    // Sub-compartment b exists in BZL.FST alone, so its stand shows that those rows joined the
    // compartment begun from PP.FST.
    EXPECT_EQ(odd2->DilecJmenem("b")->Porost()->BezlesiMN()->MemberCount(), 1u);
}

TEST_F(StandardTest, AMissingFolderGivesItsMessage) {
    TLesniCelek celek;
    // The kind and the folder are set directly, because a folder that does not exist could not be
    // classified by opening it.
    celek.NastavDruhZdroje(ZdrojIS98);
    celek.AdresarStandardu = (dir_.path() / "neni").string();
    celek.Priprav();
    EXPECT_EQ(celek.GetLHC()->Oddeleni(), nullptr);
    // The failed preparation must also set the end, or a loop waiting for it would not stop.
    EXPECT_TRUE(celek.JeKonec());
    EXPECT_EQ(scripted_->texts().back(), "Adresář ISHÚL \"" + (dir_.path() / "neni").string() + "\" neexistuje.");
}

TEST_F(StandardTest, TheFolderChooserStartsInTheFolderLastChosen) {
    // The remembered folder does not exist, so the chooser may not start in it. Cancelling must
    // still leave the stored entry as it was.
    ZapisDoIni(qdn(), "DATABASE", "IS_HUL", (dir_.path() / "zmizela").string());
    scripted_->answer("<cancel>");
    EXPECT_EQ(VyberAdresarStandardu(), "NicSeNavybralo");
    EXPECT_EQ(CtiZIni(qdn(), "DATABASE", "IS_HUL", ""), (dir_.path() / "zmizela").string());
    ASSERT_FALSE(scripted_->shown().empty());
    EXPECT_EQ(scripted_->shown().back().title, "Vyhledej adresář IS DIZ .");
    EXPECT_EQ(scripted_->shown().back().text.find("zmizela"), std::string::npos);  // "C:\" instead

    stdfs::create_directories(std_());
    scripted_->answer(std_().string());
    EXPECT_EQ(VyberAdresarStandardu(), std_().string());
    // A confirmed choice is written to the ini file, where the next call looks for its starting
    // folder.
    EXPECT_EQ(CtiZIni(qdn(), "DATABASE", "IS_HUL", ""), std_().string());
    scripted_->answer(std_().string());
    // This call is made to see the starting folder offered, which is now the one chosen before.
    VyberAdresarStandardu();
    EXPECT_EQ(scripted_->shown().back().text, std_().string());
}

}  // namespace
