// The readers of the source kinds behind the forest unit's compartment
// protocol: generation-98 data sets founded from the templates, generation-97
// data sets made from their schema, old record files, and the plan database
// server on the throwaway PostgreSQL cluster of scripts/test.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/ZapisOra.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/NacitaceZdroju.h"
#include "framework/Framework.h"
#include "framework/T_grp.h"
#include "tests/forest/db/gen98_fixture.h"
#include "tests/forest/db/lhp160_zaznamy.h"
#include "tests/forest/db/viz_celek.h"
#include "tests/forest/db/viz_server.h"
#include "tests/forest/unit/protokol.h"

namespace {

using namespace forest;
using Texty = std::vector<std::string>;
using Cisla = std::vector<std::int32_t>;
using fptest::projdi;
namespace stdfs = std::filesystem;

// Records the progress texts a loader shows.
class Pole : public TextovePole {
public:
    // The text is copied into a string, because the view need not stay valid after the call.
    void zobrazText(std::string_view text) override { texty.emplace_back(text); }
    Texty texty;
};

// Records the progress forms a loader shows.
struct Prubeh {
    std::string titulek;
    // Minus one marks a form that was never given a maximum, which zero could not tell apart from
    // a real maximum of zero.
    int maximum = -1;
    std::vector<int> pozice;
};
// The form writes through a reference into a record that the fixture owns, so what it showed can
// still be read after the loader has destroyed the form. The record must outlive the form and must
// not move.
class ZaznamGauge : public fw::GaugeForm {
public:
    explicit ZaznamGauge(Prubeh& p) : p_(p) {}
    void SetMaxValue(int value) override { p_.maximum = value; }
    void SetProgress(int value) override { p_.pozice.push_back(value); }
    void SetCaption(const std::string& caption) override { p_.titulek = caption; }

private:
    Prubeh& p_;
};

// The names of a column choice's items.
Texty polozky(TLesniStringListElement* seznam) {
    Texty t;
    // A choice without its list element gives an empty result, since the loop tests the pointer
    // before it asks for the count.
    TStringListElement* l = seznam->GetStringListElement();
    for (int i = 0; l && i < l->GetCount(); ++i) t.push_back(l->GetNameAt(i));
    return t;
}

// Registering a null reader for a kind takes its reader away, so the readers of one test cannot
// serve the next.
void odregistruj() {
    for (std::uint8_t druh : {ZdrojLHP160, ZdrojKev97, ZdrojKev98, ZdrojVIZ}) RegistrujNacitac(druh, nullptr);
}

// Looks in the compartment's current sub-compartment, with i counted from zero. A member of
// another class gives null.
TPorost* porost(TOddeleni* odd, std::size_t i) {
    return dynamic_cast<TPorost*>(odd->Dilec()->PorostMN()->Member(i));
}

// Compartment `cislo` with sub-compartment a holding stands 1 and 2 of
// owner 1/10, each with one group, storey and species.
TOddeleni* oddeleni(TLHC& lhc, std::int32_t cislo) {
    // A new element becomes the current one of its set, which is why the accessor on the next line
    // already returns it. The same pattern leads down through sub-compartment, stand, group,
    // storey and species, so no step may move in front of its parent's.
    lhc.OddeleniMN()->NovyPrvek(std::to_string(cislo));
    TOddeleni* odd = lhc.Oddeleni();
    odd->SetODD(cislo);
    odd->DilecMN()->NovyPrvek("a");
    odd->Dilec()->SetDIL("a");
    for (const char* p : {"1", "2"}) {
        odd->Dilec()->PorostMN()->NovyPrvek(p);
        TPorost* por = odd->Dilec()->Porost();
        por->SetPOR(p);
        // Both stands start with the same owner, so a difference between them after reading must
        // come from a row that names one of them.
        por->MAJ_DRUH = 1;
        por->MAJ_KOD = 10;
        por->PorostniSkupinaMN()->NovyPrvek("1");
        por->PorostniSkupina()->SetPSK("1");
        por->PorostniSkupina()->EtazMN()->NovyPrvek("1");
        TEtaz* e = por->PorostniSkupina()->Etaz();
        e->SetETAZ("1");
        e->DrevinaMN()->NovyPrvekVzdy("SM");
        e->Drevina()->SetDR_ZKR("SM");
        e->Drevina()->ZAST = 100;
    }
    return odd;
}

// Records the progress forms of the loaders and takes the readers away again.
class NacitaceFixture : public fptest::Gen98Fixture {
protected:
    // The base fixture is set up first and torn down last. The form factory is replaced as the
    // final step, after all registrations.
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        RegistrujNacitaceZdroju();
        // Each form gets its own record at the end of the deque. The lambda holds this fixture, so
        // it must not stay installed afterwards; the old factory is kept for TearDown to put back.
        predchozi_ = fw::SetGaugeFormFactory([this] { return std::make_unique<ZaznamGauge>(prubeh_.emplace_back()); });
    }
    void TearDown() override {
        fw::SetGaugeFormFactory(predchozi_);
        odregistruj();
        VychoziStavModelu();
        Gen98Fixture::TearDown();
    }

    // A deque keeps references to its elements valid when another one is appended. With a vector,
    // an earlier form could be left writing into freed memory.
    std::deque<Prubeh> prubeh_;
    fw::GaugeFormFactory predchozi_;
};

// --- A data set of generation 98 ------------------------------------------------------------------

class Kev98Test : public NacitaceFixture {
protected:
    void SetUp() override {
        NacitaceFixture::SetUp();
        zaloz();
        sql(data(), "INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ, Puv_Dat, LHO) VALUES (1, 901, 'Bor', 'KEV 98', 'N')");
        // Stored in this order, so the table's order is not the numeric one.
        TOvr98 modul;
        // Puts the module on the header row inserted above before compartments are stored through
        // it.
        modul.TB_LHC.first();
        // Three orders differ for these numbers: stored 1000, 7, 123, 12; numeric 7, 12, 123,
        // 1000; as unpadded text 1000, 12, 123, 7. A walk that sorted in either way would
        // therefore fail the tests below.
        for (std::int32_t cislo : {1000, 7, 123, 12}) {
            // A fresh tree for each number means that every stored compartment is the single one
            // of its unit object.
            TLHCMoje lhc;
            ASSERT_TRUE(UlozOddeleni_DB98(*oddeleni(lhc, cislo), modul, true));
        }
    }
};

TEST_F(Kev98Test, EveryCompartmentOnceInTableOrderAndAgainAfterPriprav) {
    TLesniCelek celek;
    Pole pole;
    celek.PolePrubehu = &pole;
    celek.OtevriZdroj(false, data().string(), false);
    ASSERT_EQ(celek.VlastniDruhZdroje(), ZdrojKev98);

    EXPECT_EQ(projdi(celek), (Cisla{1000, 7, 123, 12}));
    EXPECT_EQ(celek.GetLHC()->Oddeleni()->GetODD(), 12);  // the last stays valid
    // Each advance replaces the compartment before it, so the tree holds one compartment at a time
    // however many were walked.
    EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 1u);
    EXPECT_EQ(celek.GetLHC()->Oddeleni()->Dilec()->PorostMN()->MemberCount(), 2u);
    // Numbers are padded with blanks to three places, and the list is in numeric order although
    // the walk met 1000 first. A number of four places is left as it is.
    EXPECT_EQ(celek.SeznamOddeleni(), (Texty{"  7", " 12", "123", "1000"}));
    // Four compartments were read, yet the first one alone is announced.
    EXPECT_EQ(pole.texty, Texty{"Z kevu 98 načteno oddělení 1000"});
    ASSERT_EQ(prubeh_.size(), 1u);
    EXPECT_EQ(prubeh_[0].titulek, "Načítám  seznam oddělení z kevu98");
    // The maximum is the number of stored compartments, and the whole walk showed this one form.
    EXPECT_EQ(prubeh_[0].maximum, 4);

    // The open step: the header, the data set's folders.
    EXPECT_EQ(celek.JakBylNacten, "Kev98-Paradox");
    EXPECT_EQ(celek.GetLHC()->LHC_KOD, 901);
    EXPECT_EQ(celek.GetLHC()->LHC_NAZ, "Bor");
    EXPECT_EQ(celek.ZdrojNazev(), data().string());
    EXPECT_EQ(celek.AdresarStandardu, data().string());
    EXPECT_EQ(celek.MRVNazev(), mrv().string());
    EXPECT_EQ(celek.AdresarTabulky_TBSepMaj(), data().string() + "/TBSepMaj.DB");
    EXPECT_EQ(celek.GetPropertyValue("ZdrojNazev"), data().string());

    // A second walk must begin at 1000 again, so reaching the end may not leave the table position
    // or the end mark behind.
    EXPECT_EQ(projdi(celek), (Cisla{1000, 7, 123, 12}));
}

TEST_F(Kev98Test, OwnerTransformationsAndManagersOnEveryCompartment) {
    TLesniCelek celek;
    celek.OtevriZdroj(false, data().string(), false);
    TTransforDleMajiteleMN* radky = celek.TransforDleMajiteleMN();
    radky->NovyPrvekVzdy("0");
    auto* t = dynamic_cast<TTransforDleMajitele*>(radky->AktualniPrvek());
    // The row addresses one stand, 7/a/2, and gives it owner 2/20 in place of the stored 1/10.
    t->ODD = 7;
    t->DIL = "a";
    t->POR = "2";
    t->MAJ_DRUH = 2;
    t->MAJ_KOD = 20;
    TmajetkyMN* majetky = celek.CiselVamir()->MajetkyMN();
    majetky->NovyPrvekVzdy("1");
    auto* m = dynamic_cast<Tmajetky*>(majetky->AktualniPrvek());
    // The manager is listed for owner 2/20, which no stand has in the tables. Stand 2 can get 555
    // only if its owner is changed first and the manager looked up afterwards. The codes are text
    // here but numbers in the row above, so the match has to bridge the two types.
    m->MAJ_DRUH_C = "2";
    m->MAJ_KOD_C = "20";
    m->OLH_C = "555";

    // Priprav already loads the first compartment, 1000, so a single advance leads to 7, the
    // second in table order.
    celek.Priprav();
    celek.NactiDalsiOddeleni(false);
    TOddeleni* odd = celek.GetLHC()->Oddeleni();
    ASSERT_EQ(odd->GetODD(), 7);
    EXPECT_EQ(porost(odd, 0)->MAJ_KOD, 10);
    EXPECT_EQ(porost(odd, 0)->OLH_98, "0");  // as stored: its owner is not listed
    EXPECT_EQ(porost(odd, 1)->MAJ_KOD, 20);
    EXPECT_EQ(porost(odd, 1)->MAJ_DRUH, 2);
    EXPECT_EQ(porost(odd, 1)->OLH_98, "555");
    // The next compartment is 123. Its stand 2 agrees with the row in DIL and POR but not in ODD,
    // so it keeps the stored owner.
    celek.NactiDalsiOddeleni(false);
    EXPECT_EQ(porost(celek.GetLHC()->Oddeleni(), 1)->MAJ_KOD, 10);  // rows of 7 only
}

TEST_F(Kev98Test, FormsSetHowTheUnitWasLoaded) {
    TLesniCelek celek;
    // Nothing was opened yet, so the source name falls back to a fixed text, both folder names are
    // empty and there is no column choice. The four questions together raise one message.
    EXPECT_EQ(celek.ZdrojNazev(), "Pěkná blbost");
    EXPECT_EQ(celek.MRVNazev(), "");
    EXPECT_EQ(celek.AdresarTabulky_TBSepMaj(), "");
    EXPECT_EQ(celek.SeznamExportStandard(), nullptr);
    EXPECT_EQ(scripted_->texts(), Texty{"Nevím jak byl načten lesní celek."});

    // A program that reads code lists through the data module while on
    // another kind leaves the data set's value behind.
    celek.NastavDruhZdroje(ZdrojExport2000);
    // The call is made for its side effect: asking for the module writes JakBylNacten, even though
    // the kind set above is a different one.
    celek.Ovr98();
    EXPECT_EQ(celek.JakBylNacten, "Kev98-Paradox");
    EXPECT_EQ(celek.AdresarTabulky_TBSepMaj(), data().string() + "/TBSepMaj.DB");
}

TEST_F(Kev98Test, ExportColumnChoiceFromUnivExpElseFromTheManagementSetFolder) {
    const std::string sekce = "[PolozkyStandardu_ExportDoStandardu]\r\n";
    // At this point just the management set's folder has the section, so the first choice has to
    // come from MRV.INI.
    fptest::writeFile(mrv() / "MRV.INI", sekce + "1=ODD\r\n2=DIL\r\n");
    TLesniCelek celek;
    celek.JakBylNacten = "Kev98-Paradox";
    TLesniStringListElement* seznam = celek.SeznamExportStandard();
    ASSERT_NE(seznam, nullptr);
    EXPECT_EQ(seznam->GetName(), "SeznamExportStandard");
    EXPECT_EQ(polozky(seznam), (Texty{"ODD", "DIL"}));
    // The choice is kept in the unit, so a second request returns the same object. The file
    // written below is therefore tried with a new unit.
    EXPECT_EQ(celek.SeznamExportStandard(), seznam);  // made once

    fptest::writeFile(program() / "UnivExp.ini", sekce + "1=POR\r\n");
    TLesniCelek univ;
    univ.JakBylNacten = "Kev97-Paradox";
    // MRV.INI still holds ODD and DIL. Getting POR alone shows that UnivExp.ini wins and that the
    // two lists are not joined, here for a unit marked as generation 97.
    ASSERT_NE(univ.SeznamExportStandard(), nullptr);
    EXPECT_EQ(polozky(univ.SeznamExportStandard()), Texty{"POR"});
}

// --- A data set of generation 97 ------------------------------------------------------------------

class Kev97Test : public NacitaceFixture {
protected:
    void SetUp() override {
        NacitaceFixture::SetUp();
        // The schema is located from the fixtures folder: two levels up, then down into resources.
        const stdfs::path schema =
            stdfs::path(FP_FIXTURES_DIR).parent_path().parent_path() / "resources/schema/gen97.sql";
        // The data folder and the management set's folder are separate databases, and each gets
        // the full schema.
        for (const stdfs::path& s : {data(), mrv()}) {
            stdfs::create_directories(s);
            platform::db::Database::openFolder(s)->runSchemaFile(schema);
        }
        sql(data(), "INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ, Puv_Dat) VALUES (1, 902, 'Dub', '0')");
        TOvr modul;
        modul.Tb_LHC.first();
        for (std::int32_t cislo : {1000, 7, 123, 12}) {
            TLHCMoje lhc;
            ASSERT_TRUE(UlozOddeleni_db(*oddeleni(lhc, cislo), modul));
        }
    }
};

TEST_F(Kev97Test, EveryCompartmentOnceInTableOrderThroughTheGeneration97Module) {
    // The folder just classified is not asked for again, whatever qdn.ini says.
    zapisQdn("PATH=" + (dir_.path() / "jinde").string(), "ANO");
    TLesniCelek celek;
    // Set beforehand so that the false expected below proves that the flag was reset, not that it
    // was never set.
    celek.GetLHC()->VerzeProKarben = true;
    Pole pole;
    celek.PolePrubehu = &pole;
    celek.OtevriZdroj(false, data().string(), false);
    ASSERT_EQ(celek.VlastniDruhZdroje(), ZdrojKev97);

    EXPECT_EQ(projdi(celek), (Cisla{1000, 7, 123, 12}));
    TOddeleni* posledni = celek.GetLHC()->Oddeleni();
    EXPECT_EQ(posledni->GetODD(), 12);  // the last stays valid
    EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 1u);
    EXPECT_EQ(posledni->Dilec()->PorostMN()->MemberCount(), 2u);
    // The species was stored as "SM" and comes back with a trailing blank, filled up to three
    // characters. Code that compares species read from this generation has to reckon with that.
    EXPECT_EQ(porost(posledni, 1)->PorostniSkupina()->Etaz()->Drevina()->GetDR_ZKR(), "SM ");
    EXPECT_EQ(celek.SeznamOddeleni(), (Texty{"  7", " 12", "123", "1000"}));
    // The text is searched for instead of comparing the whole list, so other progress texts may
    // stand beside it.
    EXPECT_NE(std::find(pole.texty.begin(), pole.texty.end(), "Z kevu 97 načteno oddělení 1000"), pole.texty.end());
    ASSERT_EQ(prubeh_.size(), 1u);
    EXPECT_EQ(prubeh_[0].titulek, "Načítám  seznam oddělení z kevu97");
    EXPECT_EQ(prubeh_[0].maximum, 4);
    EXPECT_TRUE(scripted_->texts().empty());

    // The open step: the header, the data set's folders, no generation-98 module.
    EXPECT_EQ(celek.JakBylNacten, "Kev97-Paradox");
    EXPECT_EQ(celek.GetLHC()->LHC_KOD, 902);
    EXPECT_EQ(celek.GetLHC()->LHC_NAZ, "Dub");
    EXPECT_FALSE(celek.GetLHC()->VerzeProKarben);
    EXPECT_EQ(celek.ZdrojNazev(), data().string());
    EXPECT_EQ(celek.AdresarStandardu, data().string());
    EXPECT_EQ(celek.MRVNazev(), mrv().string());
    EXPECT_EQ(celek.AdresarTabulky_TBSepMaj(), data().string() + "/TBSepMaj.DB");
    EXPECT_FALSE(celek.MaOvr98());

    EXPECT_EQ(projdi(celek), (Cisla{1000, 7, 123, 12}));
}

TEST_F(Kev97Test, TheModuleSetsHowTheUnitWasLoaded) {
    TLesniCelek celek;
    // Before the module exists the unit has just the fallback name; asking for the module below
    // supplies the folders.
    EXPECT_EQ(celek.ZdrojNazev(), "Pěkná blbost");
    celek.NastavDruhZdroje(ZdrojExport2000);
    celek.Ovr();
    EXPECT_EQ(celek.JakBylNacten, "Kev97-Paradox");
    EXPECT_EQ(celek.ZdrojNazev(), data().string());
    EXPECT_EQ(celek.MRVNazev(), mrv().string());
    EXPECT_FALSE(celek.MaOvr98());
}

// --- Old record files ---------------------------------------------------------------------------

class LHP160Test : public NacitaceFixture {
protected:
    void SetUp() override {
        NacitaceFixture::SetUp();
        // The folder starts without any tables, so opening can classify it only by the record
        // files a test writes.
        stdfs::create_directories(data());
    }
    // A record file of one species record per compartment number given
    // (sub-compartment a of owner 101, unit code 123456 in the records).
    void soubor(const std::string& jmeno, std::initializer_list<int> oddeleni) {
        // Binary mode keeps the record bytes and the CR LF endings exactly as written on every
        // platform. An empty list of numbers leaves a file of zero length.
        std::ofstream f(data() / jmeno, std::ios::binary);
        for (int odd : oddeleni)
            f << fptest::zaznamLHP160({{1, "ABCDE"}, {2, "1"}, {3, "23"}, {4, "45"}, {5, "6"},
                                       {7, std::to_string(odd)}, {8, "a"}, {10, "101"}, {16, "1"},
                                       {17, "250"}, {18, "60"}, {23, "SM"}, {24, "50"}})
              << "\r\n";
    }
    // The unit's compartment-to-version list.
    static Texty verze(TLesniCelek& celek) {
        Texty t;
        // If the unit has no such list, the cast gives null and the result is empty.
        auto* l = dynamic_cast<TStringListElement*>(celek.FindByName("SeznamLHP160_elem"));
        for (int i = 0; l && i < l->GetCount(); ++i) t.push_back(l->GetNameAt(i) + "=" + l->GetValueAt(i));
        return t;
    }
};

TEST_F(LHP160Test, RecordsContinueIntoTheNextVersionFile) {
    // Compartment 1 takes two records and version 02 does not exist, so the reader must group
    // neighbouring records and step over a gap in the version numbers.
    soubor("1234.01V", {1, 1, 2});
    soubor("1234.03V", {3, 5, 5});
    soubor("1234.04V", {});      // an empty last version ends the stream too
    soubor("99.01V", {8});       // another unit's file is not read
    TLesniCelek celek;
    Pole pole;
    celek.PolePrubehu = &pole;
    // Set beforehand so that the later check can show the flag being reset.
    celek.GetLHC()->VerzeProLomnava = true;
    celek.OtevriZdroj(false, data().string(), false);
    ASSERT_EQ(celek.VlastniDruhZdroje(), ZdrojLHP160);
    ASSERT_EQ(scripted_->texts().size(), 1u);  // the two units, said once

    // Six records become four compartments, and the change from 01V to 03V between 2 and 3 does
    // not interrupt the walk.
    EXPECT_EQ(projdi(celek), (Cisla{1, 2, 3, 5}));
    EXPECT_EQ(celek.GetLHC()->Oddeleni()->GetODD(), 5);  // the last stays valid
    // Both records of compartment 5 name the same stand, so they meet in one.
    EXPECT_EQ(celek.GetLHC()->Oddeleni()->Dilec()->PorostMN()->MemberCount(), 1u);
    EXPECT_EQ(celek.SeznamOddeleni(), (Texty{"  1", "  2", "  3", "  5"}));
    // The version is kept as the text of the file name, with its leading zero.
    EXPECT_EQ(verze(celek), (Texty{"  1=01", "  2=01", "  3=03", "  5=03"}));
    EXPECT_EQ(celek.JakBylNacten, "LHP160");
    EXPECT_FALSE(celek.GetLHC()->VerzeProLomnava);
    EXPECT_EQ(celek.GetLHC()->LHC_KOD, 123456);  // the records' header
    EXPECT_FALSE(pole.texty.empty());

    // Priprav starts over from the lowest version, though the header changed the unit's code.
    EXPECT_EQ(projdi(celek), (Cisla{1, 2, 3, 5}));
    EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 1u);
}

TEST_F(LHP160Test, TheFirstFileHoldingACompartmentIsItsVersion) {
    // Versions are ordered as numbers: 1 comes before 02. Sorted as text, "1234.02V" would come
    // first and the walk would begin with 6 and 7.
    soubor("1234.1V", {4, 6});
    soubor("1234.02V", {6, 7});
    TLesniCelek celek;
    celek.OtevriZdroj(false, data().string(), false);
    // Compartment 6 ends one file and begins the next, and the walk reports it once for each. The
    // lists name it once, with version 1, where it was found first.
    EXPECT_EQ(projdi(celek), (Cisla{4, 6, 6, 7}));  // the record stream as it stands
    EXPECT_EQ(verze(celek), (Texty{"  4=1", "  6=1", "  7=02"}));
    EXPECT_EQ(celek.SeznamOddeleni(), (Texty{"  4", "  6", "  7"}));
}

TEST_F(LHP160Test, WithoutRecordsNothingIsRead) {
    // A file without a single record is still enough to recognise the kind of source, but it makes
    // no compartment.
    soubor("1234.01V", {});
    TLesniCelek celek;
    celek.OtevriZdroj(false, data().string(), false);
    ASSERT_EQ(celek.VlastniDruhZdroje(), ZdrojLHP160);
    EXPECT_TRUE(projdi(celek).empty());
    EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 0u);
    EXPECT_TRUE(celek.SeznamOddeleni().empty());
}

// --- The plan database server ---------------------------------------------------------------------

class VizTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<fptest::VizServer>();
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        scripted_ = platform::ui::installScripted();
        scripted_->setEcho(&echo_);
        NastavAdresarProgramu(dir_.path());
        NastavCestuChybyORA(dir_ / "ChybyORA.TXT");
        RegistrujNacitaceZdroju();
        // Unit 41/0 with compartments 5 and 12, and a unit 50/0 without any.
        TDatabazeOra db;
        prihlas(db);
        fptest::Celek c;
        ASSERT_TRUE(VlozLHC_Ora(c.lhc, db));
        ASSERT_TRUE(VlozOddeleni_Ora(*c.odd, db));
        // The same tree is stored a second time under another number, so the two compartments have
        // equal contents.
        c.odd->SetODD(12);
        ASSERT_TRUE(VlozOddeleni_Ora(*c.odd, db));
        server_->sql("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID, LHC_NAZ) VALUES (50, 0, 'Horní')");
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp. The backend is still null then, and none of
        // the settings undone below were made.
        if (!scripted_) return;
        fptest::ocekavejSkryteHeslo(*scripted_, echo_.str(), server_->heslo());
        odregistruj();
        // These paths are global and lead into this fixture's temporary folder, so they are
        // emptied before the folder goes.
        NastavCestuChybyORA({});
        NastavAdresarProgramu({});
        platform::ui::installBackend(nullptr);
    }
    void prihlas(TDatabazeOra& db) {
        db.NastavPrihlaseni(fptest::VizServer::kAlias, server_->uzivatel(), server_->heslo());
        db.Pripoj();
    }

    std::unique_ptr<fptest::VizServer> server_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
    std::ostringstream echo_;
    fptest::TempDir dir_;
};

TEST_F(VizTest, ThePickedUnitsListAndFirstCompartmentThenTheEnd) {
    TLesniCelek celek;
    Pole pole;
    celek.PolePrubehu = &pole;
    celek.OtevriZdroj(false, "ALIAS", false);
    ASSERT_EQ(celek.VlastniDruhZdroje(), ZdrojVIZ);
    // The unit's own database object is logged in before the walk, so the script needs no answers
    // for a login. The two answers queued next are the unit's code and its code id.
    prihlas(celek.DtbLes().LHP_DATABASE());
    for (const char* a : {"41", "0"}) scripted_->answer(a);

    // The list names both compartments, but this kind of source reads the first and then reports
    // the end.
    EXPECT_EQ(projdi(celek), Cisla{5});
    EXPECT_EQ(celek.SeznamOddeleni(), (Texty{"  5", " 12"}));
    EXPECT_EQ(celek.GetLHC()->LHC_KOD, 41);
    EXPECT_EQ(celek.GetLHC()->LHC_NAZ, "Lhota");
    TOddeleni* odd = celek.GetLHC()->Oddeleni();
    ASSERT_EQ(odd->DilecMN()->MemberCount(), 1u);
    EXPECT_EQ(odd->Dilec()->PorostMN()->MemberCount(), 2u);
    const auto texty = pole.texty;
    EXPECT_NE(std::find(texty.begin(), texty.end(), "Před nastavením vazeb"), texty.end());
    EXPECT_NE(std::find(texty.begin(), texty.end(), "Z VIZ načteny polozky LHC "), texty.end());
    EXPECT_EQ(texty.back(), "Z kevu 98 načteno oddělení 5");
    celek.NactiDalsiOddeleni(false);  // only the first is read
    // The pointer is compared, not the number: a further call must leave the very same object in
    // place.
    EXPECT_EQ(celek.GetLHC()->Oddeleni(), odd);
}

TEST_F(VizTest, NoUnitPickedOrAUnitWithoutCompartmentsReadsNothing) {
    // Cancelling takes one answer, while picking unit 50 takes two, its code and its code id. Both
    // ways must end with an empty list, a finished walk and no compartment in the tree.
    struct {
        Texty odpovedi;
        Texty seznam;
    } pripady[] = {{{"<cancel>"}, {}}, {{"50", "0"}, {}}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.odpovedi[0]);
        TLesniCelek celek;
        // The kind is set directly, so no source name has to be classified here.
        celek.NastavDruhZdroje(ZdrojVIZ);
        prihlas(celek.DtbLes().LHP_DATABASE());
        for (const auto& a : p.odpovedi) scripted_->answer(a);
        EXPECT_TRUE(projdi(celek).empty());
        EXPECT_EQ(celek.SeznamOddeleni(), p.seznam);
        EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 0u);
    }
}

}  // namespace
