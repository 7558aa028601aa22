/*
 * Tests how TLesniCelek opens a source and then walks through its compartments. The first group
 * builds folders of old records, data sets or standard files, calls OtevriZdroj and checks the
 * source kind, the unit code and the keys left in qdn.ini. The second group sets the kind directly
 * and registers FalesnyNacitac as its reader, so that the order of reading, the list and the owner
 * rows can be checked without real data. The program folder, the chooser, the recogniser of
 * standards, Ovr98Nastaveni and the registered readers are shared by the whole process, so the
 * fixtures set them before a test and reset them afterwards.
 */
#include <gtest/gtest.h>

#include <map>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/SeznamyCelku.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/ui/scripted.h"
#include "tests/forest/unit/protokol.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
namespace db = platform::db;
using Texty = std::vector<std::string>;

// Answers the folder chooser and remembers what it was asked.
class Vyber : public VyberAdresareDialog {
public:
    explicit Vyber(std::string odpoved) : odpoved(std::move(odpoved)) {}
    std::string vyber(const VolbaAdresare& v) override {
        // The request is copied so that a test can look at it after OtevriZdroj has returned.
        volba = v;
        ++dotazu;
        return odpoved;
    }
    std::string odpoved;
    VolbaAdresare volba;
    int dotazu = 0;
};

// A data set's tables: OST_POZ and LHC (with or without LHC_PN_PRO).
void zalozDataSet(const std::filesystem::path& slozka, bool gen98, const std::string& lhcKod) {
    std::filesystem::create_directories(slozka);
    auto d = db::Database::openFolder(slozka);
    db::TableDef ost;
    ost.fields = {{"ID", db::FieldType::Integer}};
    d->createTable("OST_POZ", ost);
    db::TableDef lhc;
    lhc.fields = {{"LHC_KOD", db::FieldType::Alpha, 6}};
    // This column is the only difference between the two table layouts: the cases that have it
    // expect ZdrojKev98, the case without it expects ZdrojKev97.
    if (gen98) lhc.fields.push_back({"LHC_PN_PRO", db::FieldType::Integer});
    d->createTable("LHC", lhc);
    db::Table t(slozka.string(), "LHC.DB");
    t.open();
    // The field has to be set between append and post to land in the new row.
    t.append();
    t.field("LHC_KOD").setString(lhcKod);
    t.post();
}

// Names and times of a folder's entries.
std::map<std::string, std::filesystem::file_time_type> stav(const std::filesystem::path& slozka) {
    std::map<std::string, std::filesystem::file_time_type> s;
    // Keyed by name, so two snapshots compare equal whatever order the directory is listed in. An
    // added, removed or rewritten file makes them differ; the contents of subfolders are not
    // looked at.
    for (const auto& e : std::filesystem::directory_iterator(slozka)) s[e.path().filename()] = e.last_write_time();
    return s;
}

// Gives each test its own program folder with qdn.ini and its own data folder, and offers helpers
// for reading the keys back and making source folders.
class LesniCelekTest : public testing::Test {
protected:
    void SetUp() override {
        ui_ = platform::ui::installScripted();
        NastavAdresarProgramu(program_.path());
        // DATA_OBECNE starts as the data folder itself; tests compare with this value to see
        // whether opening a source changed it. DATA and MANAGER are absent at the start.
        fptest::writeFile(program_ / "qdn.ini", "[DATABASE]\r\nDATA_OBECNE=" + data_.path().string() + "\r\n");
        // The document types the code-list container reads.
        std::filesystem::create_directories(program_ / "ciselnik");
        db::TableDef dok;
        dok.fields = {{"Typ_Dokum", db::FieldType::Alpha, 10}, {"Kod", db::FieldType::Alpha, 10},
                      {"Popis", db::FieldType::Alpha, 40}};
        db::Database::openFolder(program_ / "ciselnik")->createTable("CisDokum", dok);
        Ovr98Nastaveni() = {};
    }
    void TearDown() override {
        NastavVyberAdresare(nullptr);
        NastavAdresarProgramu({});
        // The recogniser set by a test may hold references to that test's local variables, so it
        // must not stay registered after the test.
        NastavRozpoznaniStandardu(nullptr);
        Ovr98Nastaveni() = {};
    }
    // Reads the file again on each call, so it sees what the unit has just written; "<nic>" stands
    // for a key that is not there.
    std::string ini(const std::string& klic) { return CtiZIni(qdn(), "DATABASE", klic, "<nic>"); }
    std::string qdn() const { return (program_ / "qdn.ini").string(); }
    // Returns the path without a trailing separator, the form in which the tests expect it in the
    // keys and in AdresarStandardu.
    std::string slozka(const std::string& jmeno) {
        std::filesystem::create_directories(data_ / jmeno);
        return (data_ / jmeno).string();
    }

    fptest::TempDir program_, data_;
    std::shared_ptr<platform::ui::ScriptedBackend> ui_;
};

// --- Classification ------------------------------------------------------------------------------

TEST_F(LesniCelekTest, OldRecordFilesOfOneUnit) {
    const std::string s = slozka("lhp");
    // Two files belong to unit 1234. The other two must not count as units: "abc" is not a number
    // and "xV" has no digits, and no message about a second unit may appear.
    for (const char* f : {"1234.01V", "1234.02V", "abc.01V", "1234.xV"}) fptest::writeFile(data_ / "lhp" / f, "");
    TLesniCelek celek;
    // Opened with a trailing backslash, while the key and adresarObecnychDatLHP are expected
    // without it.
    celek.OtevriZdroj(false, s + "\\", false);
    EXPECT_EQ(celek.VlastniDruhZdroje(), ZdrojLHP160);
    EXPECT_EQ(celek.GetLHC()->LHC_KOD, 1234);
    EXPECT_TRUE(ui_->texts().empty());
    EXPECT_EQ(ini("DATA_OBECNE"), s);
    EXPECT_EQ(ini("DATA"), "<nic>");
    EXPECT_EQ(celek.adresarObecnychDatLHP, s);

    // The file of unit 555 brings a message, not a second unit: 1234 stays the one that is loaded.
    fptest::writeFile(data_ / "lhp" / "555.01V", "");
    TLesniCelek druhy;
    druhy.OtevriZdroj(false, s, false);
    EXPECT_EQ(druhy.GetLHC()->LHC_KOD, 1234);
    EXPECT_EQ(ui_->texts(),
              Texty{"V adresáři " + s + " jsou data lhc č.1234 i lhc č.555. Načítám pouze lhc č.1234 ."});
}

TEST_F(LesniCelekTest, DataSetsByTheirUnitTable) {
    struct {
        bool gen98;
        bool manager;
        std::uint8_t druh;
    } pripady[] = {{true, false, ZdrojKev98}, {false, true, ZdrojKev97}};
    // Both passes write into the same qdn.ini, so the order of the cases matters: the pass without
    // a manager expects no MANAGER key and has to come before the one that writes NE.
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.gen98);
        const std::string s = slozka(p.gen98 ? "kev98" : "kev97");
        // The code "0815a" must come out as 815: the leading zero and the letter after the digits
        // are dropped.
        zalozDataSet(s, p.gen98, "0815a");
        const auto pred = stav(s);
        // The first pass leaves AdresarZadan true, so it is reset for the second pass, which
        // expects false.
        Ovr98Nastaveni() = {};
        TLesniCelek celek;
        celek.OtevriZdroj(false, s, p.manager);
        EXPECT_EQ(celek.VlastniDruhZdroje(), p.druh);
        EXPECT_EQ(celek.GetLHC()->LHC_KOD, 815);
        EXPECT_EQ(ini("DATA"), "PATH=" + s);
        EXPECT_EQ(ini("DATA_OBECNE"), s);
        EXPECT_EQ(ini("MANAGER"), p.manager ? "NE" : "<nic>");
        EXPECT_EQ(Ovr98Nastaveni().AdresarZadan, !p.manager);
        EXPECT_EQ(stav(s), pred);  // nothing written into the data folder
    }
}

// The folder holds both kinds of source. The recogniser is asked and answers ZdrojIS98, yet the
// data set decides the kind, while AdresarStandardu is still filled in.
TEST_F(LesniCelekTest, ADataSetBesideStandardFilesIsTheDataSet) {
    const std::string s = slozka("oboji");
    fptest::writeFile(data_ / "oboji" / "PP.FST", "");
    zalozDataSet(s, true, "7");
    std::filesystem::path dotazano;
    NastavRozpoznaniStandardu([&](const std::filesystem::path& a) {
        dotazano = a;
        return ZdrojIS98;
    });
    TLesniCelek celek;
    celek.OtevriZdroj(false, s, false);
    EXPECT_EQ(celek.VlastniDruhZdroje(), ZdrojKev98);
    EXPECT_EQ(celek.AdresarStandardu, s);
    // Compares the folders on the disk and not the texts, so the path may be handed over in
    // another spelling.
    EXPECT_TRUE(std::filesystem::equivalent(dotazano, s));

    // Standard files alone: their kind, and no data-set key.
    const std::string fst = slozka("fst");
    // The lower-case name must be found just like PP.FST above.
    fptest::writeFile(data_ / "fst" / "pp.fst", "");
    TLesniCelek standard;
    standard.OtevriZdroj(false, fst, false);
    EXPECT_EQ(standard.VlastniDruhZdroje(), ZdrojIS98);
    EXPECT_EQ(standard.AdresarStandardu, fst);
    EXPECT_EQ(ini("DATA_OBECNE"), fst);
    // DATA still holds the folder of the data set opened before: opening standard files neither
    // writes the key nor clears it.
    EXPECT_EQ(ini("DATA"), "PATH=" + s);
}

TEST_F(LesniCelekTest, ChooserAnswers) {
    const std::string kpv = slozka("data KPV-Oracle");
    const std::string puvodni = fptest::readFile(program_ / "qdn.ini");
    // The order of the cases matters. The first two leave qdn.ini alone, so each pass still finds
    // the original folder as the starting one; the last case changes DATA_OBECNE and nothing runs
    // after it.
    struct {
        std::string odpoved;
        std::uint8_t druh;
        std::string dataObecne;
    } pripady[] = {
        {NicSeNevybralo.data(), ZdrojZadny, data_.path().string()},
        {VybranAlias.data(), ZdrojVIZ, data_.path().string()},
        {kpv, ZdrojKPV, kpv},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.odpoved);
        // The test keeps its own share of the chooser, so that the count and the request can be
        // read after the step.
        auto vyber = std::make_shared<Vyber>(p.odpoved);
        NastavVyberAdresare(vyber);
        TLesniCelek celek;
        // With true as the first argument the folder comes from the chooser, so the path is left
        // empty.
        celek.OtevriZdroj(true, "", false);
        EXPECT_EQ(vyber->dotazu, 1);
        EXPECT_EQ(vyber->volba.titulek, "Obecné hledání");
        EXPECT_EQ(vyber->volba.maska, "*.*");
        EXPECT_TRUE(vyber->volba.alias);
        EXPECT_TRUE(vyber->volba.novyAdresar);
        EXPECT_FALSE(vyber->volba.uzky);
        EXPECT_EQ(vyber->volba.start, data_.path().string());
        EXPECT_EQ(celek.VlastniDruhZdroje(), p.druh);
        EXPECT_EQ(ini("DATA_OBECNE"), p.dataObecne);
        EXPECT_EQ(ini("DATA"), "<nic>");
        // The whole file is compared and not just the keys, so even a rewrite with the same values
        // in another layout would show.
        if (p.druh != ZdrojKPV) EXPECT_EQ(fptest::readFile(program_ / "qdn.ini"), puvodni);
    }
}

// The folder has OST_POZ but no LHC table. The error must reach the caller before anything is
// changed: the kind stays ZdrojZadny and qdn.ini keeps its text.
TEST_F(LesniCelekTest, ADataSetWithoutItsUnitTableEndsTheStep) {
    const std::string s = slozka("bezlhc");
    db::TableDef ost;
    ost.fields = {{"ID", db::FieldType::Integer}};
    db::Database::openFolder(s)->createTable("OST_POZ", ost);
    const std::string puvodni = fptest::readFile(program_ / "qdn.ini");
    TLesniCelek celek;
    EXPECT_THROW(celek.OtevriZdroj(false, s, false), db::DbError);
    EXPECT_EQ(celek.VlastniDruhZdroje(), ZdrojZadny);
    EXPECT_EQ(fptest::readFile(program_ / "qdn.ini"), puvodni);
}

TEST_F(LesniCelekTest, IshulFolderAndMapFolder) {
    TLesniCelek celek;
    celek.AdresarStandardu = "C:\\S";
    // The match depends on letter case: C:\X\KPV.INI gives ISHULKPV, while the same name in small
    // letters gives ISHUL, as kev.ini does. The local ini hides the fixture's helper of that name
    // within the loop.
    for (auto [ini, ishul] : {std::pair{"c:\\x\\kpv.ini", "C:\\S\\ISHUL"}, {"C:\\X\\KPV.INI", "C:\\S\\ISHULKPV"},
                              {"C:\\X\\kev.ini", "C:\\S\\ISHUL"}}) {
        celek.AdrStandardIniFile = ini;
        EXPECT_EQ(celek.GetPropertyValue("AdresarIshulu"), ishul) << ini;
    }
    celek.SetPropertyValue("AdresarMapy", "C:\\M1");
    EXPECT_EQ(celek.GetAdresarMapy(), "C:\\M1");
    // Until an entry is bound, the unit keeps the map folder itself. After NavazPolozku the
    // entry's M2 wins over the earlier M1, and a later SetAdresarMapy writes into the entry.
    TpolozkaSeznamuCelku polozka;
    polozka.AdresarMapy_SC = "C:\\M2";
    celek.NavazPolozku(&polozka);
    EXPECT_EQ(celek.GetAdresarMapy(), "C:\\M2");
    celek.SetAdresarMapy("C:\\M3");
    EXPECT_EQ(polozka.AdresarMapy_SC, "C:\\M3");
}

TEST_F(LesniCelekTest, StandardColumnChoicesOnlyForDataSets) {
    TLesniCelek celek;
    fptest::writeFile(program_ / "kev.ini", "[PolozkyStandarduPP_FST]\r\nODD=ANO\r\nDIL=NE\r\n");
    celek.AdrStandardIniFile = (program_ / "kev.ini").string();
    // The file has no section for BZL.FST, so the result is null without a message. For PP.FST,
    // which has one, the missing JakBylNacten is reported.
    EXPECT_EQ(celek.SeznamStandardBZL_FST(), nullptr);
    EXPECT_TRUE(ui_->texts().empty());
    EXPECT_EQ(celek.SeznamStandardPP_FST(), nullptr);
    EXPECT_EQ(ui_->texts(), Texty{"Nevím jak byl načten lesní celek."});
    celek.JakBylNacten = "Kev98-Paradox";
    TLesniStringListElement* pp = celek.SeznamStandardPP_FST();
    ASSERT_NE(pp, nullptr);
    EXPECT_EQ(pp->GetName(), "SeznamStandardPP_FST");
    ASSERT_NE(pp->GetStringListElement(), nullptr);
    // Both columns are members, the one marked ANO and the one marked NE.
    EXPECT_EQ(pp->GetStringListElement()->MemberCount(), 2u);
    // A second call must return the same object, so the list is not built again.
    EXPECT_EQ(celek.SeznamStandardPP_FST(), pp);
}

// --- The compartment protocol ----------------------------------------------------------------------

// Compartments of the given numbers, in that order, each with
// sub-compartment "a" holding stands "1" and "2".
class FalesnyNacitac : public NacitacZdroje {
public:
    explicit FalesnyNacitac(std::vector<std::int32_t> cisla) : cisla_(std::move(cisla)) {}
    // Sets the unit code even when the answer is false; a test decides the answer through
    // identifikovat.
    bool IdentifikujCelek(TLesniCelek& celek) override {
        celek.GetLHC()->LHC_KOD = 42;
        return identifikovat;
    }
    // Gives the numbers as they were set, unsorted and with repeats, so any order or merging seen
    // in a test is the work of TLesniCelek.
    std::vector<std::int32_t> CislaOddeleni(TLesniCelek&) override { return cisla_; }
    TOddeleni* NactiPrvni(TLesniCelek& celek) override {
        // Going back to the start is what lets a second walk deliver the same compartments again.
        dalsi_ = 0;
        return NactiDalsi(celek, false);
    }
    TOddeleni* NactiDalsi(TLesniCelek&, bool) override {
        if (dalsi_ >= cisla_.size()) return nullptr;
        // The new compartment is handed to the caller, and the reader keeps no pointer to it.
        auto* odd = new TOddeleniMoje();
        odd->SetODD(cisla_[dalsi_++]);
        // NovyPrvek makes the new member the current one, so Dilec() on the next line, and
        // Porost() in the loop, reach what was just added.
        odd->DilecMN()->NovyPrvek("a");
        odd->Dilec()->SetDIL("a");
        for (const char* por : {"1", "2"}) {
            odd->Dilec()->PorostMN()->NovyPrvek(por);
            odd->Dilec()->Porost()->SetPOR(por);
            odd->Dilec()->Porost()->MAJ_DRUH = 1;
            odd->Dilec()->Porost()->MAJ_KOD = 10;
        }
        return odd;
    }
    // True as soon as the last number has been handed out, not after a null result: with {7} it is
    // true right after NactiPrvni.
    bool JeKonec(TLesniCelek&) override { return dalsi_ >= cisla_.size(); }

    bool identifikovat = true;

private:
    std::vector<std::int32_t> cisla_;
    std::size_t dalsi_ = 0;
};

// Adds the fake reader to the folders of LesniCelekTest, for ZdrojKev98, whose compartments are
// all walked through, and for ZdrojVIZ, where the walk stops after the first.
class ProtokolTest : public LesniCelekTest {
protected:
    void SetUp() override {
        LesniCelekTest::SetUp();
        for (std::uint8_t druh : {ZdrojKev98, ZdrojVIZ})
            RegistrujNacitac(druh, [this] {
                auto n = std::make_unique<FalesnyNacitac>(cisla_);
                n->identifikovat = identifikovat_;
                return n;
            });
    }
    void TearDown() override {
        // The factories point to this fixture, so they must be gone before it is destroyed.
        for (std::uint8_t druh : {ZdrojKev98, ZdrojVIZ}) RegistrujNacitac(druh, nullptr);
        LesniCelekTest::TearDown();
    }
    static std::vector<std::int32_t> projdi(TLesniCelek& celek) { return fptest::projdi(celek); }

    // Numbers of one to four digits, to cover the padding to three places and a number that
    // exceeds it.
    std::vector<std::int32_t> cisla_ = {7, 12, 123, 1000};
    bool identifikovat_ = true;
};

TEST_F(ProtokolTest, EveryCompartmentOnceAndAgainAfterPriprav) {
    TLesniCelek celek;
    celek.NastavDruhZdroje(ZdrojKev98);
    EXPECT_EQ(projdi(celek), (std::vector<std::int32_t>{7, 12, 123, 1000}));
    EXPECT_EQ(celek.GetLHC()->Oddeleni()->GetODD(), 1000);  // the last stays valid
    // Each compartment read replaces the one before it, so the unit holds just one after the walk.
    EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 1u);
    EXPECT_EQ(projdi(celek), (std::vector<std::int32_t>{7, 12, 123, 1000}));
}

TEST_F(ProtokolTest, ListInNumericOrder) {
    // Out of order and with 7 twice. A plain text sort of the padded numbers would put "1000"
    // before "123"; the expected order goes by value, and 7 appears once.
    cisla_ = {1000, 7, 123, 12, 7};
    TLesniCelek celek;
    celek.NastavDruhZdroje(ZdrojKev98);
    EXPECT_EQ(celek.SeznamOddeleni(), (Texty{"  7", " 12", "123", "1000"}));
}

TEST_F(ProtokolTest, KindsWithoutAReaderEndAtOnce) {
    RegistrujNacitac(ZdrojLHP160, nullptr);  // as a kind whose library is not linked in
    for (std::uint8_t druh : {ZdrojZadny, ZdrojExport2000, ZdrojLHP160}) {
        SCOPED_TRACE(int(druh));
        // Messages are collected for the whole test, so they are cleared on each pass. Within a
        // pass the walk and the list both fail, but the message is expected only once.
        ui_->clearShown();
        TLesniCelek celek;
        celek.NastavDruhZdroje(druh);
        EXPECT_TRUE(projdi(celek).empty());
        EXPECT_TRUE(celek.SeznamOddeleni().empty());
        EXPECT_EQ(ui_->texts(), Texty{"Neumím načíst seznam oddělení."});
    }
}

TEST_F(ProtokolTest, OnlineKindsReadTheirIdentifiedUnitsFirstCompartment) {
    TLesniCelek celek;
    celek.NastavDruhZdroje(ZdrojVIZ);
    // The fake holds four compartments, yet the walk ends after the first. A further
    // NactiDalsiOddeleni must leave compartment 7 in place.
    EXPECT_EQ(projdi(celek), std::vector<std::int32_t>{7});
    EXPECT_EQ(celek.GetLHC()->LHC_KOD, 42);
    celek.NactiDalsiOddeleni(false);
    EXPECT_EQ(celek.GetLHC()->Oddeleni()->GetODD(), 7);

    // With the identification refused, a new unit must read nothing, though the reader still has
    // its compartments.
    identifikovat_ = false;
    TLesniCelek bez;
    bez.NastavDruhZdroje(ZdrojVIZ);
    EXPECT_TRUE(projdi(bez).empty());
}

TEST_F(ProtokolTest, OwnerTransformationsAndManagers) {
    cisla_ = {7, 12};
    TLesniCelek celek;
    celek.NastavDruhZdroje(ZdrojKev98);
    TTransforDleMajiteleMN* radky = celek.TransforDleMajiteleMN();
    // Row by row: 7a2 gets owner 2/20, 7a9 names a stand that does not exist and is only reported,
    // 12x names a missing sub-compartment, and 12a1 would fit but comes after that failure.
    struct {
        std::int32_t odd;
        const char* dil;
        const char* por;
        std::int32_t druh, kod;
    } rows[] = {{7, "a", "2", 2, 20}, {7, "a", "9", 2, 20}, {12, "x", "1", 2, 20}, {12, "a", "1", 2, 20}};
    for (const auto& r : rows) {
        // The running count gives each row a name of its own, and the new row is then the current
        // one.
        radky->NovyPrvekVzdy(std::to_string(radky->MemberCount()));
        auto* t = dynamic_cast<TTransforDleMajitele*>(radky->AktualniPrvek());
        t->ODD = r.odd;
        t->DIL = r.dil;
        t->POR = r.por;
        t->MAJ_DRUH = r.druh;
        t->MAJ_KOD = r.kod;
    }
    TmajetkyMN* majetky = celek.CiselVamir()->MajetkyMN();
    majetky->NovyPrvekVzdy("1");
    auto* m = dynamic_cast<Tmajetky*>(majetky->AktualniPrvek());
    // The register keeps kind and code as text, while the rows above hold numbers; "2"/"20" has to
    // match 2/20 for the value of OLH_C to reach the stand.
    m->MAJ_DRUH_C = "2";
    m->MAJ_KOD_C = "20";
    m->OLH_C = "555";
    ui_->clearShown();

    // Reads compartment 7 and applies the rows to it. Stand 2 takes 2/20 and with it "555"; stand
    // 1 stays at 1/10, which the register does not list, so its OLH_98 is empty.
    celek.Priprav();
    TDilec* dilec = celek.GetLHC()->Oddeleni()->Dilec();
    TPorost* p1 = dynamic_cast<TPorost*>(dilec->PorostMN()->Member(0));
    TPorost* p2 = dynamic_cast<TPorost*>(dilec->PorostMN()->Member(1));
    EXPECT_EQ(p1->MAJ_KOD, 10);
    EXPECT_EQ(p2->MAJ_KOD, 20);
    EXPECT_EQ(p2->MAJ_DRUH, 2);
    EXPECT_EQ(p2->OLH_98, "555");
    EXPECT_EQ(p1->OLH_98, "");
    // Applying the rows searches through the stands, but the first one must be current again
    // afterwards.
    EXPECT_EQ(dilec->Porost(), p1);
    EXPECT_EQ(ui_->texts(), Texty{"V dílci " + dilec->CeleOznaceni() + " chybí porost \"9\""});

    ui_->clearShown();
    celek.NactiDalsiOddeleni(false);
    // Fetched again because compartment 12 has replaced 7; the pointers taken from 7 must not be
    // used any more.
    dilec = celek.GetLHC()->Oddeleni()->Dilec();
    // The missing sub-compartment stops the rows of compartment 12.
    EXPECT_EQ(ui_->texts(), Texty{"V oddělení 12 neexistuje dílec \"x\""});
    // Stand 12a1 keeps its 10, which shows that the last row was not applied.
    EXPECT_EQ(dynamic_cast<TPorost*>(dilec->PorostMN()->Member(0))->MAJ_KOD, 10);
}

}  // namespace
