/*
 * Tests the lookup of a named item in a held list of NAME=VALUE lines, the count of names two
 * lists share, and the count of directory entries matching a mask. The lookup is driven by state:
 * a list is set, the current item is named, and the query then reads both. Names are compared
 * without regard to case in all three, but the value ANO is not.
 */
#include "forest/base/LesniSeznamy.h"

#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace forest;
namespace ui = platform::ui;

namespace {

// Returns a bare pointer. The counting test puts its lists into unique_ptr, while the lookup test
// passes them to SetStringListElement and does not delete them itself.
TStringListElement* seznam(std::vector<std::string> radky) {
    return TStringListElement::CreateFromStrings(radky);
}

}  // namespace

TEST(LesniSeznamy, SloupecZapnutyVSekci) {
    TLesniStringListElement prvek;
    prvek.AktualniPolozka = "dr_zkr";
    EXPECT_FALSE(prvek.AktualniJeVSeznamu());  // no list held
    EXPECT_FALSE(prvek.AktualniJeVSeznamuAMaAno());

    auto* sloupce = seznam({"ODD=ANO", "DR_ZKR=ANO", "ZAST=NE"});
    prvek.SetStringListElement(sloupce);
    EXPECT_EQ(prvek.GetCount(), 1);
    EXPECT_EQ(prvek.GetItem(0), sloupce);

    prvek.AktualniPolozka = "dr_zkr";
    EXPECT_TRUE(prvek.AktualniJeVSeznamu());
    EXPECT_TRUE(prvek.AktualniJeVSeznamuAMaAno());
    // A successful lookup rewrites the current item in the spelling of the list, here from dr_zkr
    // to DR_ZKR.
    EXPECT_EQ(prvek.AktualniPolozka, "DR_ZKR");

    // Through the published properties, as the forest unit asks.
    ASSERT_TRUE(prvek.SetPropertyValue("AktualniPolozka", "zast"));
    EXPECT_EQ(prvek.GetPropertyValue("AktualniJeVSeznamu"), "True");
    // ZAST is in the list but its value is NE, so the two properties differ.
    EXPECT_EQ(prvek.GetPropertyValue("AktualniJeVSeznamuAMaAno"), "False");
    EXPECT_EQ(prvek.GetPropertyValue("AktualniPolozka"), "ZAST");

    prvek.AktualniPolozka = "chybi";
    EXPECT_FALSE(prvek.AktualniJeVSeznamu());
    EXPECT_FALSE(prvek.AktualniJeVSeznamuAMaAno());

    // Only exactly "ANO" counts.
    auto* jine = seznam({"DR_ZKR=ano", "LT=ANO "});
    // The second list takes the place of the first: DR_ZKR was ANO there and is now read as ano,
    // which does not count.
    prvek.SetStringListElement(jine);
    prvek.AktualniPolozka = "DR_ZKR";
    EXPECT_FALSE(prvek.AktualniJeVSeznamuAMaAno());
    prvek.AktualniPolozka = "lt";
    EXPECT_TRUE(prvek.AktualniJeVSeznamuAMaAno());  // values are read trimmed
}

TEST(LesniSeznamy, VytvoreniPodleJmenaTridy) {
    // Both registrations come first because the element is created from nothing but its class
    // name.
    fw::registerFramework();
    registerLesniSeznamy();
    std::unique_ptr<TElement> prvek(CreateElementByClassName("TLesniStringListElement"));
    ASSERT_NE(prvek, nullptr);
    EXPECT_TRUE(prvek->Is(TLesniStringListElement::staticClass()));
}

TEST(LesniSeznamy, PocetShodnychPolozek) {
    auto scripted = ui::installScripted();
    std::unique_ptr<TStringListElement> a(seznam({"ODD", "dil=1", "POR", "ETAZ"}));
    std::unique_ptr<TStringListElement> b(seznam({"Dil", "etaz=x", "KTG"}));
    // Only the part before the equals sign is compared: dil=1 meets Dil and ETAZ meets etaz=x,
    // while ODD and POR find no partner, which gives 2.
    EXPECT_EQ(PocetShodnychPolozek(a.get(), b.get(), false), 2);
    EXPECT_TRUE(scripted->shown().empty());

    // With the last argument true each item of the first list is reported with its index, and a
    // match adds a line with the running count joined to the name, as in 1dil and 2ETAZ.
    EXPECT_EQ(PocetShodnychPolozek(a.get(), b.get(), true), 2);
    EXPECT_EQ(scripted->texts(),
              (std::vector<std::string>{"Cislo elementu 0 ODD", "Cislo elementu 1 dil", "Element JE TAM 1dil",
                                        "Cislo elementu 2 POR", "Cislo elementu 3 ETAZ",
                                        "Element JE TAM 2ETAZ"}));
    EXPECT_EQ(PocetShodnychPolozek(a.get(), nullptr, false), 0);
    ui::installBackend(nullptr);
}

TEST(LesniSeznamy, PocetSouboru) {
    fptest::TempDir dir;
    fptest::writeFile(dir / "a.db", "");
    fptest::writeFile(dir / "B.DB", "");
    fptest::writeFile(dir / "c.txt", "");
    fptest::writeFile(dir / ".skryty.db", "");
    std::filesystem::create_directory(dir / "slozka.db");
    const std::string slozka = dir.path().string();
    // The four are a.db, B.DB, the hidden .skryty.db and the folder slozka.db, so letter case is
    // ignored and folders count as well. The mask *.* adds c.txt.
    EXPECT_EQ(PocetSouboru(slozka + "/*.db"), 4);
    EXPECT_EQ(PocetSouboru(slozka + "/*.*"), 5);
    EXPECT_EQ(PocetSouboru(slozka + "/c.TXT"), 1);
    EXPECT_EQ(PocetSouboru(slozka + "/*.dbf"), 0);
    // A missing folder gives zero and does not throw.
    EXPECT_EQ(PocetSouboru(slozka + "/chybi/*.db"), 0);
}
