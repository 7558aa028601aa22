/*
 * Checks the helper routines used while a unit is loaded: splitting record file names, copying a
 * file, filling padded lists without duplicates, finding a range in a sorted set, setting
 * properties from name and value pairs, and making first members current. The copy tests share a
 * temporary folder and a scripted backend that collects messages. They may replace the global
 * query for free space, so it is reset after each of them.
 */
#include <gtest/gtest.h>

#include "forest/base/LesCisVam.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/RutinyNacitani.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
using Texty = std::vector<std::string>;

TEST(RutinyNacitani, RozdelJmenoLHP160) {
    // An empty result stands for a refused name. The refused cases cover a part that is missing or
    // not a number, a blank inside the version, a unit code too large for 32 bits and a second
    // dot.
    struct {
        const char* jmeno;
        JmenoLHP160 vysledek;
    } pripady[] = {
        {"1234.01V", {1234, 1, true}},  {"1234.12v", {1234, 12, true}}, {"7.100V", {7, 100, true}},
        {"abc.01V", {}},                {"1234.xV", {}},                {"1234.V", {}},
        {"1234", {}},                   {".01V", {}},                   {"1234.0 1V", {}},
        {"99999999999.01V", {}},        {"12.34.01V", {}},
    };
    for (const auto& p : pripady) {
        const JmenoLHP160 j = RozdelJmenoLHP160(p.jmeno);
        EXPECT_EQ(j.ok, p.vysledek.ok) << p.jmeno;
        // For a refused name just the flag counts; its numbers are not compared.
        if (!p.vysledek.ok) continue;
        EXPECT_EQ(j.lhc, p.vysledek.lhc) << p.jmeno;
        EXPECT_EQ(j.verze, p.vysledek.verze) << p.jmeno;
    }
}

class KopirujSouborTest : public testing::Test {
protected:
    void SetUp() override { ui_ = platform::ui::installScripted(); }
    // The query is global and a test's lambda may refer to its local variables, so it must not
    // outlive the test.
    void TearDown() override { NastavDotazNaVolneMisto(nullptr); }
    std::string cesta(const std::string& jmeno) const { return (dir_ / jmeno).string(); }
    // Counts the entries of the folder; a default directory iterator serves as the end. A
    // temporary file left by a copy would raise the count.
    std::size_t souboru() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_.path()), {}));
    }

    fptest::TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> ui_;
};

TEST_F(KopirujSouborTest, CopiesInBlocksOverAnOldTarget) {
    std::string obsah;
    // The letters repeat with period 26, so a misplaced block generally puts them out of step and
    // shows in the comparison.
    for (int i = 0; i < 80000; ++i) obsah += static_cast<char>('a' + i % 26);
    fptest::writeFile(dir_ / "zdroj.dat", obsah);
    fptest::writeFile(dir_ / "cil.dat", "stary");
    EXPECT_EQ(KopirujSoubor(cesta("zdroj.dat"), cesta("cil.dat")), KopieOK);
    EXPECT_EQ(fptest::readFile(dir_ / "cil.dat"), obsah);
    EXPECT_EQ(souboru(), 2u);  // no temporary file left
    EXPECT_TRUE(ui_->texts().empty());
}

TEST_F(KopirujSouborTest, OntoItselfCopiesNothing) {
    fptest::writeFile(dir_ / "a.dat", "abc");
    // The extra "." makes the two paths differ as text while they name one file, so comparing the
    // strings would not be enough.
    const std::string jinak = (dir_.path() / "." / "a.dat").string();
    // Copying onto itself gives a message but still counts as success, and the file keeps its
    // contents.
    EXPECT_EQ(KopirujSoubor(cesta("a.dat"), jinak), KopieOK);
    EXPECT_EQ(ui_->texts(), Texty{"Soubor \"" + cesta("a.dat") + "\" nelze kopírovat na sebe sama."});
    EXPECT_EQ(fptest::readFile(dir_ / "a.dat"), "abc");
}

TEST_F(KopirujSouborTest, TooLittleSpaceLeavesTheTarget) {
    fptest::writeFile(dir_ / "zdroj.dat", std::string(100, 'x'));
    fptest::writeFile(dir_ / "cil.dat", "stary");
    std::filesystem::path dotazano;
    NastavDotazNaVolneMisto([&](const std::filesystem::path& slozka) {
        dotazano = slozka;
        // The old target's 5 bytes count as space to be gained: 94 + 5 = 99 is one byte short of
        // the 100 needed, while 95 + 5 below just suffices.
        return std::optional<std::uintmax_t>(94);
    });
    EXPECT_EQ(KopirujSoubor(cesta("zdroj.dat"), cesta("cil.dat")), KopieMaloMista);
    EXPECT_EQ(fptest::readFile(dir_ / "cil.dat"), "stary");
    EXPECT_TRUE(std::filesystem::equivalent(dotazano, dir_.path()));
    // Free space and the old target together are enough.
    NastavDotazNaVolneMisto([](const std::filesystem::path&) { return std::optional<std::uintmax_t>(95); });
    EXPECT_EQ(KopirujSoubor(cesta("zdroj.dat"), cesta("cil.dat")), KopieOK);
    EXPECT_EQ(souboru(), 2u);
}

TEST_F(KopirujSouborTest, MissingSourceOrFolder) {
    fptest::writeFile(dir_ / "cil.dat", "stary");
    EXPECT_EQ(KopirujSoubor(cesta("neni.dat"), cesta("cil.dat")), KopieNelzeOtevritZdroj);
    EXPECT_EQ(ui_->texts(), Texty{"Nelze otevřít soubor \"" + cesta("neni.dat") + "\""});
    EXPECT_EQ(fptest::readFile(dir_ / "cil.dat"), "stary");
    // Here the source exists and the target's folder does not, which has a result of its own.
    EXPECT_EQ(KopirujSoubor(cesta("cil.dat"), cesta("neni/cil.dat")), KopieCestaNenalezena);
}

TEST(RutinyNacitani, PaddedLists) {
    std::vector<std::string> seznam;
    PridejNeni(seznam, "  7");
    PridejNeni(seznam, "  7");
    PridejHodnotuNeni(seznam, "12", "100");
    // "12" was padded to " 12" before it was stored, so this key is already present and its first
    // value, 100, stays.
    PridejHodnotuNeni(seznam, " 12", "200");
    PridejHodnotuNeni(seznam, "1000", "300");
    EXPECT_EQ(seznam, (Texty{"  7", " 12=100", "1000=300"}));
}

TEST(RutinyNacitani, RozsahClenu) {
    TOwnerEntity mnozina;
    for (int odd : {1, 3, 3, 3, 5, 8}) {
        // The loop at the end deletes the elements. It relies on a deleted member leaving its set,
        // so that the count falls to zero.
        auto* radek = new TTransforDleMajitele();
        radek->ODD = odd;
        mnozina.AddElement(radek);
    }
    // The result is the index of the first match and the number of matches: the value 3 stands at
    // indexes 1, 2 and 3.
    EXPECT_EQ(RozsahClenu(&mnozina, "ODD", 3), std::make_pair(1, 3));
    EXPECT_EQ(RozsahClenu(&mnozina, "ODD", 1), std::make_pair(0, 1));
    EXPECT_EQ(RozsahClenu(&mnozina, "ODD", 8), std::make_pair(5, 1));
    // For a value that is absent just the count is fixed; the index is left open.
    EXPECT_EQ(RozsahClenu(&mnozina, "ODD", 4).second, 0);
    EXPECT_EQ(RozsahClenu(&mnozina, "ODD", 9).second, 0);
    TOwnerEntity prazdna;
    EXPECT_EQ(RozsahClenu(&prazdna, "ODD", 3), std::make_pair(0, 0));
    while (mnozina.MemberCount()) delete mnozina.Member(0);
}

TEST(RutinyNacitani, NastavVlastnostiZAtributu) {
    auto ui = platform::ui::installScripted();
    TLHCMoje lhc;
    lhc.OddeleniMN()->NovyPrvek("12");
    lhc.Oddeleni()->DilecMN()->NovyPrvek("a");
    TDilec* dilec = lhc.Oddeleni()->Dilec();
    ASSERT_NE(dilec, nullptr);
    dilec->PorostMN()->NovyPrvek("1");
    TPorost* porost = dilec->Porost();
    ASSERT_NE(porost, nullptr);

    // The pairs are applied in order. The unknown name NENI is passed over without a message, and
    // the refused value of CeleOznaceni does not stop MAJ_DRUH behind it.
    NastavVlastnostiZAtributu(porost, {{"OLH", "12"}, {"NENI", "x"}, {"CeleOznaceni", "abc"}, {"MAJ_DRUH", "3"}});
    EXPECT_EQ(porost->OLH_98, "12");  // through OLH_XML
    EXPECT_EQ(porost->MAJ_DRUH, 3);   // after the failed pair
    ASSERT_EQ(ui->texts().size(), 1u);
    EXPECT_EQ(ui->texts()[0], "Do vlastnosti \"CeleOznaceni\" prvku označení \"" + porost->GetPropertyValue("CeleOznaceni") +
                                  "\" nejde načíst hodnota \"abc\".");

    NastavVlastnostiZAtributu(dilec, {{"DIL", "b"}});
    EXPECT_EQ(dilec->GetDIL(), "b");

    // Earlier messages are cleared so that the comparison below sees just the next one.
    ui->clearShown();
    TTransforDleMajitele radek;
    // This element is reported by its name, whereas the stand above was reported by its
    // designation.
    radek.SetName("R1");
    NastavVlastnostiZAtributu(&radek, {{"OddDilPor", "1a"}});
    EXPECT_EQ(ui->texts(), Texty{"Do vlastnosti \"OddDilPor\" prvku jménem \"R1\" nejde načíst hodnota \"1a\"."});
}

TEST(RutinyNacitani, PrvniClenyAktualniDownTheTree) {
    TLHCMoje lhc;
    lhc.OddeleniMN()->NovyPrvek("12");
    TOddeleni* odd = lhc.Oddeleni();
    for (const char* d : {"a", "b"}) {
        odd->DilecMN()->NovyPrvek(d);
        for (const char* p : {"1", "2"}) {
            odd->Dilec()->PorostMN()->NovyPrvek(p);
            for (const char* g : {"1", "2"}) odd->Dilec()->Porost()->PorostniSkupinaMN()->NovyPrvek(g);
        }
    }
    // The last ones are current after building.
    ASSERT_EQ(odd->Dilec()->GetName(), "DIL b");
    PrvniClenyAktualni(odd);
    EXPECT_EQ(odd->Dilec()->GetName(), "DIL a");
    // The walk goes through both sub-compartments and all their stands, so members that are not
    // current themselves must have had their own current member reset too.
    for (TElement* d : odd->DilecMN()->Members()) {
        TPorost* por = dynamic_cast<TDilec*>(d)->Porost();
        EXPECT_EQ(por->GetName(), "POR 1");
        for (TElement* p : dynamic_cast<TDilec*>(d)->PorostMN()->Members())
            EXPECT_EQ(dynamic_cast<TPorost*>(p)->PorostniSkupina(),
                      dynamic_cast<TPorost*>(p)->PorostniSkupinaMN()->Member(0));
    }
}

}  // namespace
