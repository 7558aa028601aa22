#include "forest/base/LesniRekursory.h"

#include "framework/E_Class.h"
#include "framework/E_type.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

#include <gtest/gtest.h>

#include <memory>

using namespace forest;
namespace ui = platform::ui;

namespace {

class TTestOddeleni : public TOwnerEntity {
    FP_CLASS(TTestOddeleni, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
};
class TTestPorost : public TOwnerEntity {
    FP_CLASS(TTestPorost, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
};
class TTestSkupina : public TOwnerEntity {
    FP_CLASS(TTestSkupina, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
    double Plocha = 0;
};

}  // namespace

FP_DEFINE_CLASS(TTestOddeleni)
FP_DEFINE_CLASS(TTestPorost)
FP_DEFINE_CLASS(TTestSkupina, fw::field<&Self::Plocha>("Plocha"))

namespace {

// A compartment with three stands; the second holds two stand groups.  The
// compartment belongs to a root entity, as every tree does.
struct Strom {
    std::unique_ptr<TOwnerEntity> koren = std::make_unique<TOwnerEntity>("koren");
    TTestOddeleni* odd = new TTestOddeleni("ODD 1");
    TTestPorost* por1 = new TTestPorost("POR 1");
    TTestPorost* por2 = new TTestPorost("POR 2");
    TTestPorost* por3 = new TTestPorost("POR 3");
    TTestSkupina* psk1 = new TTestSkupina("SKUP 1");
    TTestSkupina* psk2 = new TTestSkupina("SKUP 2");
    Strom() {
        koren->AddElement(odd);
        odd->AddElement(por1);
        odd->AddElement(por2);
        odd->AddElement(por3);
        por2->AddElement(psk1);
        por2->AddElement(psk2);
        psk1->Plocha = 1.25;
        psk2->Plocha = 2.5;
    }
};

}  // namespace

TEST(LesniRekursory, PocetPrvkuAHolin) {
    Strom s;
    TPocetPrvku pocet;
    pocet.PocitanaTrida = &TTestPorost::staticClass();
    pocet.SetInput(s.odd);
    pocet.Execute();
    EXPECT_EQ(pocet.pocetElement, 3);

    TPocetHolin holiny;
    holiny.PocitanaTrida = &TTestPorost::staticClass();
    holiny.SetInput(s.odd);
    holiny.Execute();
    EXPECT_EQ(holiny.pocetElement, 2);

    // The input counts only when it is of the class and empty.
    TPocetHolin naPorostu;
    naPorostu.PocitanaTrida = &TTestPorost::staticClass();
    naPorostu.SetInput(s.por1);
    naPorostu.Execute();
    EXPECT_EQ(naPorostu.pocetElement, 1);
    naPorostu.pocetElement = 0;
    naPorostu.SetInput(s.por2);
    naPorostu.Execute();
    EXPECT_EQ(naPorostu.pocetElement, 0);

    // A base class counts every element of its descendants, the input included.
    TPocetPrvku entity;
    entity.PocitanaTrida = &TOwnerEntity::staticClass();
    entity.SetInput(s.odd);
    entity.Execute();
    EXPECT_EQ(entity.GetPropertyValue("pocetElement"), "6");
}

TEST(LesniRekursory, PocetPrvkuVEntite) {
    Strom s;
    // psk1 also belongs to a list of the third stand: its owners are the
    // second stand (counted) and the list, whose owner is the third stand.
    auto* seznam = new TOwnerEntity("seznam");
    s.por3->AddElement(seznam);
    seznam->AddElement(s.psk1);

    TPocetPrvkuVEntite pocet;
    pocet.NavstivenaTrida = &TTestSkupina::staticClass();
    pocet.PocitanaTrida = &TTestPorost::staticClass();
    pocet.SetInput(s.por2);
    pocet.Execute();
    EXPECT_EQ(pocet.pocetElement, 3);  // psk1: POR 2 and POR 3 through the list; psk2: POR 2
}

TEST(LesniRekursory, SumaPodleProperty) {
    auto scripted = ui::installScripted();
    Strom s;
    TSumaPodleProperty suma;
    suma.PropertaStr = "plocha";
    suma.SetInput(s.odd);
    suma.Execute();
    EXPECT_DOUBLE_EQ(suma.Suma, 3.75);

    // A value that is no number: the walk reports that member and goes on;
    // on the input itself the failure reaches the caller.
    auto* text = new TStringElement;
    text->SetName("SKUP X");
    s.por3->AddElement(text);
    TSumaPodleProperty hodnoty;
    hodnoty.PropertaStr = "AsString";
    hodnoty.SetInput(s.odd);
    text->SetAsString("abc");
    hodnoty.Execute();
    ASSERT_EQ(scripted->texts().size(), 1u);
    EXPECT_EQ(scripted->texts()[0], "chyba při načítaní elementu \"SKUP X\" recursorem \"TSumaPodleProperty\"");
    text->SetAsString("1.5");  // the locale's separator is ","
    hodnoty.SetInput(text);
    EXPECT_THROW(hodnoty.Execute(), std::invalid_argument);
    text->SetAsString("1,5");
    hodnoty.Suma = 0;
    hodnoty.Execute();
    EXPECT_DOUBLE_EQ(hodnoty.Suma, 1.5);
    ui::installBackend(nullptr);
}

TEST(LesniRekursory, RekurzivniGroupper) {
    Strom s;
    TRecurursivniGroupper rekursor;
    auto* kriterium = new TPropertyList;
    kriterium->NextName("Name");
    TGroupper* groupper = rekursor.GetGroupper();
    EXPECT_EQ(rekursor.GetGroupper(), groupper);
    groupper->SetCriterion(kriterium);
    rekursor.SetInput(s.odd);
    rekursor.Execute();
    auto* vystup = dynamic_cast<TEntity*>(groupper->GetOutput());
    ASSERT_NE(vystup, nullptr);
    // One group per entity of the tree.
    std::vector<std::string> skupiny;
    for (TElement* m : vystup->Members()) skupiny.push_back(m->GetName());
    EXPECT_EQ(skupiny, (std::vector<std::string>{"ODD 1", "POR 1", "POR 2", "SKUP 1", "SKUP 2", "POR 3"}));
    // Each group holds its entity.
    auto* skupina = dynamic_cast<TEntity*>(vystup->Member(2));
    ASSERT_NE(skupina, nullptr);
    ASSERT_EQ(skupina->MemberCount(), 1u);
    EXPECT_EQ(skupina->Member(0), s.por2);
}

TEST(LesniRekursory, VytvoreniPodleJmenaTridy) {
    fw::registerFramework();
    registerLesniRekursory();
    for (const char* jmeno :
         {"TSumaPodleProperty", "TPocetPrvku", "TPocetHolin", "TPocetPrvkuVEntite", "TRecurursivniGroupper"}) {
        std::unique_ptr<TElement> prvek(CreateElementByClassName(jmeno));
        ASSERT_NE(prvek, nullptr) << jmeno;
        EXPECT_TRUE(prvek->Is(TRecursor::staticClass())) << jmeno;
    }
}
