/*
 * Checks how a model set is written to disk with numbered backups and read back. The first tests
 * hand plain bytes to ZapisSeZalohami and look at the files it leaves; the later ones pass real
 * sets through UlozSouborModelu and NactiSouborModelu and read the messages off the scripted user
 * interface. The rule throughout is that backup 1 is the file as it stood before the latest save
 * with backups, higher numbers are older, and a failed save leaves the files as they were.
 */
#include "forest/base/SouborModelu.h"

#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace forest;
namespace fs = std::filesystem;

// The number goes before the last dot of the file name, so "a.b.Vmr" with 2 becomes "a.b2.Vmr". A
// dot in a folder name does not count, whichever slash is used: "D:\data.v1\HsMrv" has no ending
// and gets its number at the very end.
TEST(Zalohy, JmenaZaloh) {
    struct P {
        const char* soubor;
        int cislo;
        const char* zaloha;
    };
    for (const P& p : std::vector<P>{{"C:\\x\\a.b.Vmr", 1, "C:\\x\\a.b1.Vmr"},
                                     {"C:\\x\\a.b.Vmr", 2, "C:\\x\\a.b2.Vmr"},
                                     {"D:\\data\\HsMrv", 1, "D:\\data\\HsMrv1"},
                                     {"D:\\data.v1\\HsMrv", 2, "D:\\data.v1\\HsMrv2"},
                                     {"/data.v1/HsMrv.Vmr", 10, "/data.v1/HsMrv10.Vmr"}})
        EXPECT_EQ(JmenoZalohy(p.soubor, p.cislo), p.zaloha) << p.soubor;
}

TEST(Zalohy, RotaceZalohANovySoubor) {
    fptest::TempDir dir;
    const fs::path soubor = dir / "a.b.Vmr";
    std::string krok;
    // A folder that does not exist is created; with no file nothing rotates.
    const fs::path hluboko = dir / "x" / "y" / "c.Vmr";
    detail::ZapisSeZalohami(hluboko, 2, "nový", krok);
    EXPECT_EQ(fptest::readFile(hluboko), "nový");
    EXPECT_FALSE(fs::exists(dir / "x" / "y" / "c1.Vmr"));

    fptest::writeFile(soubor, "v3");
    fptest::writeFile(dir / "a.b1.Vmr", "v2");
    fptest::writeFile(dir / "a.b2.Vmr", "v1");
    // With a limit of 2 each content moves one place: v1 drops out, v2 goes from number 1 to 2, v3
    // becomes number 1 and v4 is the file.
    detail::ZapisSeZalohami(soubor, 2, "v4", krok);
    EXPECT_EQ(fptest::readFile(soubor), "v4");
    EXPECT_EQ(fptest::readFile(dir / "a.b1.Vmr"), "v3");
    EXPECT_EQ(fptest::readFile(dir / "a.b2.Vmr"), "v2");
    EXPECT_FALSE(fs::exists(dir / "a.b3.Vmr"));

    // Saving again does not tie the backup to the file that replaced it.
    detail::ZapisSeZalohami(soubor, 2, "v5", krok);
    EXPECT_EQ(fptest::readFile(soubor), "v5");
    EXPECT_EQ(fptest::readFile(dir / "a.b1.Vmr"), "v4");
    EXPECT_EQ(fptest::readFile(dir / "a.b2.Vmr"), "v3");

    // No backups: the file is replaced, the backups stay as they are.
    detail::ZapisSeZalohami(soubor, 0, "v6", krok);
    EXPECT_EQ(fptest::readFile(soubor), "v6");
    // The v5 that was just replaced is kept nowhere; number 1 still holds v4 from the save before.
    EXPECT_EQ(fptest::readFile(dir / "a.b1.Vmr"), "v4");

    // Nothing but the named files is left in the folder.
    int pocet = 0;
    // Folders are not counted, so the "x" made above does not matter: the file and two backups
    // give 3, and a leftover temporary file would raise it.
    for (const auto& e : fs::directory_iterator(dir.path())) pocet += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(pocet, 3);
}

TEST(Zalohy, SelhaniPredRotaciNicNemeni) {
    fptest::TempDir dir;
    fptest::writeFile(dir / "blok", "není složka");
    std::string krok;
    // "blok" is a plain file, so nothing can be created beneath it. The step text is an output
    // argument that keeps its last value when the exception leaves, which is how a caller learns
    // how far the save got.
    EXPECT_ANY_THROW(detail::ZapisSeZalohami(dir / "blok" / "a.Vmr", 2, "x", krok));
    EXPECT_EQ(krok, "1");
    EXPECT_EQ(fptest::readFile(dir / "blok"), "není složka");
}

// --- Saving and loading sets ------------------------------------------------------------

#include "forest/base/ERozhodnuti.h"
#include "framework/E_type.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

#include <memory>

namespace {

// Fixture for saving whole sets: the row classes are registered before each test, and messages are
// collected by the scripted interface instead of being shown.
class UlozeniMnoziny : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerERozhodnuti();
        scripted_ = platform::ui::installScripted();
    }
    void TearDown() override { platform::ui::installBackend(nullptr); }

    // Builds a set whose size identifies it: row i is named "i" and has ODD 10 + i, so sada(3)
    // ends with row 3 and ODD 13. Saving sets of different sizes lets a test tell from a file
    // which save it came from. The caller owns the set.
    static std::unique_ptr<TRadekRozhodnutiMN> sada(int pocet) {
        auto mn = std::make_unique<TRadekRozhodnutiMN>();
        mn->SetName("Rozhodnuti");
        for (int i = 1; i <= pocet; ++i) {
            mn->NovyPrvek(std::to_string(i));
            auto* r = static_cast<TRadekRozhodnuti*>(mn->AktualniPrvek());
            r->ODD = 10 + i;
            r->DIL = "a";
            r->Vec = "Výjimka č. " + std::to_string(i);
            r->SetDruhRozh("Z");
        }
        // The first row is made current here, while a loaded set reports its last one, so the two
        // states can be told apart for sets of two or more rows.
        mn->SetJmenoAktualnihoPrvku("1");
        return mn;
    }

    fptest::TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
};

}  // namespace

TEST_F(UlozeniMnoziny, UlozeniANacteniSeDvemaZalohami) {
    const fs::path soubor = dir_ / "sady" / "HsMrv.Vmr";
    // Four saves with a limit of 2 leave 4 rows in the file, 3 in backup 1 and 2 in backup 2; the
    // one-row set has dropped out. The temporary set lives until the save returns.
    for (int verze = 1; verze <= 4; ++verze) ASSERT_TRUE(UlozSouborModelu(sada(verze).get(), soubor.string(), 2));
    EXPECT_TRUE(scripted_->texts().empty());
    EXPECT_TRUE(fs::exists(dir_ / "sady" / "HsMrv1.Vmr"));
    EXPECT_TRUE(fs::exists(dir_ / "sady" / "HsMrv2.Vmr"));
    EXPECT_FALSE(fs::exists(dir_ / "sady" / "HsMrv3.Vmr"));

    // The file holds the newest set, the backups the two before it.
    for (const auto& [jmeno, pocet] : std::vector<std::pair<std::string, int>>{
             {"HsMrv.Vmr", 4}, {"HsMrv1.Vmr", 3}, {"HsMrv2.Vmr", 2}}) {
        // The loader returns a raw pointer that the caller must delete, hence the unique_ptr
        // around it.
        std::unique_ptr<TElement> nacteny(NactiSouborModelu((dir_ / "sady" / jmeno).string(), true));
        auto* mn = dynamic_cast<TRadekRozhodnutiMN*>(nacteny.get());
        ASSERT_NE(mn, nullptr) << jmeno;
        EXPECT_EQ(mn->GetName(), "Rozhodnuti");
        EXPECT_EQ(mn->PredponaName, "R_ROZHOD");
        ASSERT_EQ(mn->PocetPrvku(), pocet) << jmeno;
        auto* posledni = static_cast<TRadekRozhodnuti*>(mn->Members().back());
        EXPECT_EQ(posledni->GetName(), "R_ROZHOD " + std::to_string(pocet));
        EXPECT_EQ(posledni->OddDilPorPsk(), "  " + std::to_string(10 + pocet) + "a");
        EXPECT_EQ(posledni->Vec, "Výjimka č. " + std::to_string(pocet));
        // TypRozh is not set by sada, so the default 0 follows the kind Z.
        EXPECT_EQ(posledni->JedinecnyTyp(), "Z0");
        // The link from a row to its set has to be rebuilt on loading.
        EXPECT_EQ(posledni->GetOwner(0), mn);
        // The members are added after the set's own values: the last is current.
        EXPECT_EQ(mn->GetJmenoAktualnihoPrvku(), std::to_string(pocet));
    }
    EXPECT_TRUE(scripted_->texts().empty());
}

TEST_F(UlozeniMnoziny, NeuspesneUlozeniNicNemeni) {
    const fs::path soubor = dir_ / "HsMrv.Vmr";
    // Three saves fill the file and both backups, so the failing save below has something to
    // damage at each place.
    for (int verze = 1; verze <= 3; ++verze) ASSERT_TRUE(UlozSouborModelu(sada(verze).get(), soubor.string(), 2));
    const std::string hlavni = fptest::readFile(soubor);
    const std::string zaloha1 = fptest::readFile(dir_ / "HsMrv1.Vmr");
    const std::string zaloha2 = fptest::readFile(dir_ / "HsMrv2.Vmr");

    // A text without a Windows-1250 form cannot be stored.
    auto spatna = sada(5);
    static_cast<TRadekRozhodnuti*>(spatna->Member(0))->Poznamka = "漢字";
    EXPECT_FALSE(UlozSouborModelu(spatna.get(), soubor.string(), 2));
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Chyba při ukládání do bloku \"" + soubor.string() + "\"  č.5"});
    // The bytes are compared as read before the attempt: the failure must come before any backup
    // is moved, or number 1 would already hold the main file.
    EXPECT_EQ(fptest::readFile(soubor), hlavni);
    EXPECT_EQ(fptest::readFile(dir_ / "HsMrv1.Vmr"), zaloha1);
    EXPECT_EQ(fptest::readFile(dir_ / "HsMrv2.Vmr"), zaloha2);
    EXPECT_FALSE(fs::exists(dir_ / "HsMrv3.Vmr"));
    int pocet = 0;
    for (const auto& e : fs::directory_iterator(dir_.path())) pocet += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(pocet, 3);  // no temporary file left

    // With 0 backups the file is overwritten and nothing is renamed.
    ASSERT_TRUE(UlozSouborModelu(sada(1).get(), soubor.string(), 0));
    EXPECT_NE(fptest::readFile(soubor), hlavni);
    EXPECT_EQ(fptest::readFile(dir_ / "HsMrv1.Vmr"), zaloha1);
}

TEST_F(UlozeniMnoziny, ChybejiciANecitelnySoubor) {
    const fs::path chybi = dir_ / "nic.Vmr";
    // The second argument decides whether a missing file is reported; the result is null either
    // way.
    EXPECT_EQ(NactiSouborModelu(chybi.string(), false), nullptr);
    EXPECT_TRUE(scripted_->texts().empty());
    EXPECT_EQ(NactiSouborModelu(chybi.string(), true), nullptr);
    EXPECT_EQ(scripted_->texts().back(), "Soubor \"" + chybi.string() + "\" neexistuje.");

    const fs::path smeti = dir_ / "smeti.Vmr";
    fptest::writeFile(smeti, "toto není model");
    // Content that cannot be read as a model gives null as well, with a message different from the
    // one for a missing file.
    EXPECT_EQ(NactiSouborModelu(smeti.string(), true), nullptr);
    EXPECT_EQ(scripted_->texts().back(), "Soubor \"" + smeti.string() + "\" nejde načíst jako Vmr.");

    // A root that is not an owner entity is returned after the message.
    const fs::path retezec = dir_ / "retezec.Vmr";
    TStringElement prvek("hodnota");
    prvek.SetName("x");
    // Saving works for a single element too, and it does not take ownership: the element lives on
    // the stack of this test.
    ASSERT_TRUE(UlozSouborModelu(&prvek, retezec.string(), 0));
    std::unique_ptr<TElement> nacteny(NactiSouborModelu(retezec.string(), true));
    // Here a message goes with a non-null result, so a caller must check the type of what it got
    // and cannot rely on null alone.
    ASSERT_NE(dynamic_cast<TStringElement*>(nacteny.get()), nullptr);
    EXPECT_EQ(scripted_->texts().back(), "Soubor \"" + retezec.string() + "\" neobsahuje TOwnerEntity.");
}
