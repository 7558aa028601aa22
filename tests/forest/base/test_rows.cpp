/*
 * Checks the keys that decision rows build from their columns, the look-up of a decision type's
 * name in a container above the row, access by name to block-map rows, and the joining of distinct
 * abbreviations. The fixture registers the classes and puts in a scripted user interface before a
 * test, then takes the interface out again.
 */
#include "forest/base/ERozhodnuti.h"
#include "forest/base/LesCisVam.h"

#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

#include <gtest/gtest.h>

using namespace forest;
namespace ui = platform::ui;

namespace {

class Radky : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerERozhodnuti();
        scripted_ = ui::installScripted();
    }
    void TearDown() override { ui::installBackend(nullptr); }
    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

}  // namespace

TEST_F(Radky, KliceRadkuRozhodnuti) {
    TRadekRozhodnuti r;
    r.ODD = 12;
    r.DIL = "1";
    r.POR = "a";
    // ODD is padded on the left to four characters, with blanks or with dashes, and DIL and POR
    // follow: 12, "1" and "a" give "  121a".
    EXPECT_EQ(r.GetPropertyValue("OddDilPorPsk"), "  121a");
    EXPECT_EQ(r.GetPropertyValue("OddDilPorPskMinus"), "--121a");
    r.ODD = 12345;  // not truncated
    r.PSK = "2";
    EXPECT_EQ(r.OddDilPorPsk(), "123451a2");

    // A row on which no kind was set reads "S"; JedinecnyTyp appends the type number to the kind.
    EXPECT_EQ(r.GetPropertyValue("DruhRozh"), "S");
    r.TypRozh = 3;
    EXPECT_EQ(r.GetPropertyValue("JedinecnyTyp"), "S3");
    TRadekRozhodnuti s;
    ASSERT_TRUE(s.SetPropertyValue("DruhRozh", "S"));
    ASSERT_TRUE(s.SetPropertyValue("TypRozh", "3"));
    EXPECT_EQ(s.JedinecnyTyp(), r.JedinecnyTyp());
    s.SetDruhRozh("Z A");
    s.TypRozh = -1;
    // Blanks inside the kind are dropped and the sign of the number stays: "Z A" and -1 give
    // "ZA-1".
    EXPECT_EQ(s.JedinecnyTyp(), "ZA-1");
}

TEST_F(Radky, NazevTypuRozhodnutiZKontejneru) {
    TObecnyLesniPrvek jednotka;
    auto* radky = new TRadekRozhodnutiMN();
    jednotka.AddElement(radky);
    radky->NovyPrvek("1");
    auto* r = static_cast<TRadekRozhodnuti*>(radky->AktualniPrvek());
    EXPECT_EQ(r->GetName(), "R_ROZHOD 1");
    r->TypRozh = 3;
    // Four answers tell the cases apart: "nil" without a CiselVamir container, "*0" with no types
    // in it, "*" when no type fits, otherwise Popis of the fitting type. Kod " 3" fits the number
    // 3 despite its blank.
    EXPECT_EQ(r->TypRozh_nazev(), "nil");

    auto* kontejner = new TObecnyLesniPrvek();
    kontejner->SetName("CiselVamir");
    jednotka.AddElement(kontejner);
    EXPECT_EQ(r->TypRozh_nazev(), "*0");  // no decision types at all
    auto* typy = new TTypRozhodnutiMN();
    kontejner->AddElement(typy);
    EXPECT_EQ(r->TypRozh_nazev(), "*0");  // an empty set of types
    typy->NovyPrvek("a");
    auto* t = static_cast<TTypRozhodnuti*>(typy->AktualniPrvek());
    t->Typ_Dokum = "S";
    t->Kod = " 4";
    t->Popis = "jiné";
    EXPECT_EQ(r->GetPropertyValue("TypRozh_nazev"), "*");
    t->Kod = " 3";
    t->Popis = "Rozhodnutí o změně";
    EXPECT_EQ(r->GetPropertyValue("TypRozh_nazev"), "Rozhodnutí o změně");
}

TEST_F(Radky, BlokyMapyARegistrace) {
    TOddDilPorSkABlokMapyMN bloky;
    bloky.NovyPrvek("1");
    TElement* b = bloky.AktualniPrvek();
    EXPECT_EQ(b->GetName(), "OddSkBlMap 1");
    ASSERT_TRUE(b->SetPropertyValue("SOdd", "7"));
    ASSERT_TRUE(b->SetPropertyValue("SDirFerumu", "C:\\GIS\\blok1"));
    EXPECT_EQ(static_cast<TOddDilPorSkABlokMapy*>(b)->SOdd, 7);
    EXPECT_EQ(b->GetPropertyValue("SDirFerumu"), "C:\\GIS\\blok1");
    for (const char* jmeno : {"TRadekRozhodnuti", "TRadekRozhodnutiMN", "TOddDilPorSkABlokMapy",
                              "TOddDilPorSkABlokMapyMN"})
        EXPECT_NE(FindElementClass(jmeno), nullptr) << jmeno;
}

TEST_F(Radky, SpojRuzneZkratky) {
    TOddDilPorSkABlokMapyMN bloky;
    EXPECT_EQ(SpojRuzneZkratky(&bloky), "");
    for (const char* dil : {"A", "B", "A", "AB", "B"}) {
        // Adds a row even though the key repeats, so five rows are compared. Whole values count,
        // in order of first appearance, which is why AB stays beside A and B.
        bloky.NovyPrvekVzdy("x");
        static_cast<TOddDilPorSkABlokMapy*>(bloky.AktualniPrvek())->SDil = dil;
    }
    // SDil is the first text column of the row class.
    EXPECT_EQ(SpojRuzneZkratky(&bloky), "A,B,AB");
    EXPECT_EQ(SpojRuzneZkratky(nullptr), "");
}
