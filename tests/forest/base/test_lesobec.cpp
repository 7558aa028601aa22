#include "forest/base/ELesObec.h"

#include "forest/base/Lescisel.h"
#include "forest/base/LesniSeznamy.h"
#include "forest/base/SouborModelu.h"
#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "framework/T_loader.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace forest;
namespace ui = platform::ui;

namespace {

// A row with a few published columns, and its set.
class TTestRadek : public TObecnyLesniPrvek {
    FP_CLASS(TTestRadek, TObecnyLesniPrvek)
public:
    std::int32_t Cislo = 0;
    std::string Text;
    double Hodnota = 0;
    bool Smazany = false;
    bool MaSmazany() override { return Smazany; }
};
FP_DEFINE_CLASS(TTestRadek,
    fw::field<&Self::Cislo>("Cislo"),
    fw::field<&Self::Text>("Text"),
    fw::field<&Self::Hodnota>("Hodnota"))

class TTestMN : public TLesniMnozina {
    FP_CLASS(TTestMN, TLesniMnozina)
public:
    TTestMN() {
        NastavTriduPrvku(TTestRadek::staticClass());
        PredponaName = "DIL";
    }
};
FP_DEFINE_CLASS(TTestMN)

class LesObec : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        scripted_ = ui::installScripted();
    }
    void TearDown() override { ui::installBackend(nullptr); }

    std::vector<std::string> jmena(TEntity& e) {
        std::vector<std::string> v;
        for (TElement* m : e.Members()) v.push_back(m->GetName());
        return v;
    }
    TTestRadek* radek(TTestMN& mn, const std::string& stitek, std::int32_t cislo, const std::string& text) {
        mn.NovyPrvek(stitek);
        auto* r = static_cast<TTestRadek*>(mn.AktualniPrvek());
        r->Cislo = cislo;
        r->Text = text;
        return r;
    }

    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

}  // namespace

TEST_F(LesObec, PredponyAStitky) {
    TTestMN mn;
    EXPECT_EQ(mn.GetJmenoAktualnihoPrvku(), "PrvekNeni");
    mn.NovyPrvek("3");
    TElement* tri = mn.AktualniPrvek();
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->GetName(), "DIL 3");
    EXPECT_EQ(mn.GetJmenoAktualnihoPrvku(), "3");
    EXPECT_EQ(mn.JmenoStarehoPrvku, "3");  // the add records the element's own label

    // An existing label: no new member and no current element; selecting it
    // by NovyNeboAktualniPrvek finds it (case-insensitive).
    mn.NovyPrvek("3");
    EXPECT_EQ(mn.AktualniPrvek(), nullptr);
    EXPECT_EQ(mn.JmenoStarehoPrvku, "3");
    EXPECT_EQ(mn.MemberCount(), 1u);
    mn.NovyNeboAktualniPrvek("3");
    EXPECT_EQ(mn.AktualniPrvek(), tri);
    mn.SetJmenoAktualnihoPrvku("x");
    EXPECT_EQ(mn.AktualniPrvek(), nullptr);
    mn.NovyNeboAktualniPrvek("x");
    EXPECT_EQ(mn.AktualniPrvek()->GetName(), "DIL x");

    // A name that already begins with the prefix keeps it, even without the blank.
    auto* dilec = new TTestRadek();
    dilec->SetName("DILEC");
    mn.AddElement(dilec);
    EXPECT_EQ(dilec->GetName(), "DILEC");
    // The label is the name from the character after "<prefix> " on, whether
    // or not the name has the blank.
    EXPECT_EQ(mn.GetJmenoAktualnihoPrvku(), "C");
    // Any other name gets the prefix; NovyPrvekVzdy always creates.
    mn.NovyPrvekVzdy("3");
    EXPECT_EQ(jmena(mn), (std::vector<std::string>{"DIL 3", "DIL x", "DILEC", "DIL 3"}));
    EXPECT_EQ(mn.PocetPrvku(), 4);
    EXPECT_EQ(mn.PoradiAktualnihoPrvku(), 3);

    // Through the published properties, as scripts use them.
    ASSERT_TRUE(mn.SetPropertyValue("NovyPrvek", "7"));
    EXPECT_EQ(mn.GetPropertyValue("JmenoAktualnihoPrvku"), "7");
    EXPECT_EQ(mn.GetPropertyValue("PocetPrvku"), "5");
    ASSERT_TRUE(mn.SetPropertyValue("JmenoAktualnihoPrvku", "x"));
    EXPECT_EQ(mn.GetPropertyValue("PoradiAktualnihoPrvku"), "1");
}

TEST_F(LesObec, AktualniPrvekVzdyAKdyzJe) {
    TTestMN mn;
    EXPECT_EQ(mn.AktualniPrvekKdyzJe(), nullptr);
    TElement* vzdy = mn.AktualniPrvekVzdy();
    ASSERT_NE(vzdy, nullptr);
    EXPECT_EQ(vzdy->GetName(), "DIL Vzdy");
    EXPECT_EQ(mn.AktualniPrvekVzdy(), vzdy);

    mn.NovyPrvek("1");
    mn.NovyPrvek("2");
    mn.SetAktualniPrvek(nullptr);
    EXPECT_EQ(mn.AktualniPrvekVzdyN(), vzdy);  // the first member
    mn.SetAktualniPrvek(nullptr);
    EXPECT_EQ(mn.AktualniPrvekKdyzJe()->GetName(), "DIL 2");  // the last member

    mn.SetAktualniPrvek(nullptr);
    mn.NaDalsiPrvek();
    EXPECT_EQ(mn.GetJmenoAktualnihoPrvku(), "Vzdy");
    mn.NaDalsiPrvek();
    mn.NaDalsiPrvek();
    EXPECT_EQ(mn.GetJmenoAktualnihoPrvku(), "2");
    mn.NaDalsiPrvek();  // nothing at the last member
    EXPECT_EQ(mn.GetJmenoAktualnihoPrvku(), "2");
    EXPECT_EQ(mn.JmenoStarehoPrvku, "1");
}

TEST_F(LesObec, UvolnenyAktualniPrvekNezustava) {
    TTestMN mn;
    mn.NovyPrvek("1");
    mn.NovyPrvek("2");
    TElement* dva = mn.AktualniPrvek();
    mn.FreeElement(dva);
    EXPECT_EQ(mn.AktualniPrvek(), nullptr);
    EXPECT_EQ(mn.GetJmenoAktualnihoPrvku(), "PrvekNeni");
    EXPECT_FALSE(mn.AktualniPrvekJeClenem());
    EXPECT_EQ(mn.AktualniPrvekVzdy()->GetName(), "DIL Vzdy");

    // Removed but alive: still referenced, but no longer a member.
    TElement* vzdy = mn.AktualniPrvek();
    mn.RemoveElement(vzdy);
    EXPECT_EQ(mn.AktualniPrvek(), vzdy);
    EXPECT_FALSE(mn.AktualniPrvekJeClenem());
    EXPECT_EQ(mn.GetJmenoAktualnihoPrvku(), "PrvekNeni");
    delete vzdy;
    EXPECT_EQ(mn.AktualniPrvek(), nullptr);
}

TEST_F(LesObec, CiziTridaAJedenPrvek) {
    TTestMN mn;
    auto* cizi = new TObecnyLesniPrvek();
    cizi->SetName("cizi");
    mn.AddElement(cizi);
    EXPECT_EQ(mn.MemberCount(), 0u);
    EXPECT_EQ(scripted_->texts().back(), "Prvek \"cizi\" neni typem pro mnozinu \"TTestMN\"");
    delete cizi;

    mn.NechavatJenJedenPrvek = true;
    mn.NovyPrvek("1");
    mn.NovyPrvek("2");
    EXPECT_EQ(jmena(mn), std::vector<std::string>{"DIL 2"});
    // Adding the member it already holds does not free it.
    TElement* dva = mn.AktualniPrvek();
    mn.AddElement(dva);
    EXPECT_EQ(mn.AktualniPrvek(), dva);
    EXPECT_EQ(mn.PocetPrvku(), 2);  // held twice, as the framework's add does
    EXPECT_EQ(jmena(mn), (std::vector<std::string>{"DIL 2", "DIL 2"}));
}

TEST_F(LesObec, BarvyAKody) {
    struct P {
        TColor barva;
        int kod;
    };
    for (const P& p : std::vector<P>{{clInfoBk, 0}, {clWhite, 1}, {clYellow, 2}, {clAqua, 5}}) {
        EXPECT_EQ(BarvaNaKod(p.barva), p.kod);
        EXPECT_EQ(KodNaBarvu(p.kod, clRed), p.barva);
    }
    EXPECT_EQ(BarvaNaKod(clRed), -1);
    EXPECT_EQ(BarvaNaKod(cl3DLight), -1);
    EXPECT_EQ(KodNaBarvu(-1, clRed), cl3DLight);
    EXPECT_EQ(KodNaBarvu(3, clRed), clRed);

    EXPECT_TRUE(BarvaJeModra(clAqua));
    EXPECT_FALSE(BarvaJeModra(clYellow));
    EXPECT_FALSE(BarvaJeModra(cl3DLight));
    EXPECT_TRUE(BarvaDovolujePrepocet(clYellow));
    EXPECT_TRUE(BarvaDovolujePrepocet(clInfoBk));
    EXPECT_FALSE(BarvaDovolujePrepocet(clAqua));
    EXPECT_FALSE(BarvaDovolujePrepocet(cl3DLight));
    EXPECT_TRUE(scripted_->texts().empty());
    EXPECT_FALSE(BarvaJeModra(clRed));
    EXPECT_FALSE(BarvaDovolujePrepocet(clRed));
    EXPECT_EQ(scripted_->texts(),
              (std::vector<std::string>{"To je ale divná barva políčka.", "To je ale divná barva políčka."}));
}

TEST_F(LesObec, TypyZmen) {
    EXPECT_EQ(TextTypuZmeny(0), "nezmenilse");
    EXPECT_EQ(TextTypuZmeny(1), "bylNoveZaveden");
    EXPECT_EQ(TextTypuZmeny(2), "BudeSmazan");
    EXPECT_EQ(TextTypuZmeny(3), "");
    EXPECT_EQ(KodTypuZmeny("BylNoveZaveden"), 1);
    EXPECT_EQ(KodTypuZmeny("budeSMAZAN"), 2);
    EXPECT_EQ(KodTypuZmeny("nezmenilse"), 0);
    EXPECT_EQ(KodTypuZmeny("Jiný"), 0);
    EXPECT_EQ(scripted_->texts().back(), "Neznám typZmeny =\"jiný\"");
}

TEST_F(LesObec, VlastnostiPolicek) {
    TTestRadek r;
    EXPECT_EQ(BarvaVlastnosti(&r, "Cislo"), cl3DLight);
    NastavBarvuVlastnosti(&r, "Cislo", clAqua);  // nothing without attribute set
    EXPECT_FALSE(MaNejakouModrouBarvu(&r));

    ZajistiVlastnosti(&r);
    TVlastnostiMN* mn = VlastnostiPrvku(&r);
    ASSERT_NE(mn, nullptr);
    EXPECT_EQ(mn->GetOwnersCount(), 1);
    EXPECT_EQ(r.IndexOf(mn), 0);
    // One attribute per property after those of the entity.
    EXPECT_EQ(mn->Member(0)->GetName(), "VLAS Puvodni_oznaceni");
    EXPECT_EQ(mn->Members().back()->GetName(), "VLAS Hodnota");
    EXPECT_EQ(mn->PocetPrvku(), TTestRadek::staticClass().propCount() - PrvniVlastniProperta());

    EXPECT_EQ(BarvaVlastnosti(&r, "cislo"), clInfoBk);
    NastavBarvuVlastnosti(&r, "cislo", clAqua);
    NastavPocetZnacek(&r, "Text", 3);
    EXPECT_EQ(BarvaVlastnosti(&r, "CISLO"), clAqua);
    EXPECT_EQ(mn->GetJmenoAktualnihoPrvku(), "Cislo");  // the selection moves the current attribute
    EXPECT_EQ(PocetZnacek(&r, "Text"), 3);
    EXPECT_EQ(BarvaVlastnosti(&r, "Nic"), cl3DLight);
    EXPECT_TRUE(MaNejakouModrouBarvu(&r));
    EXPECT_EQ(static_cast<TVlastnosti*>(mn->FindByName("VLAS Cislo"))->GetPropertyValue("barva_cis"), "5");

    // A second set is built anyway, after the warning.
    ZajistiVlastnosti(&r);
    EXPECT_EQ(VlastnostiPrvku(&r), mn);
    r.VytvorVlastnosti();
    EXPECT_EQ(scripted_->texts().back(), "Pozor, Vlastnosti už jsou vytvořené");
    EXPECT_NE(VlastnostiPrvku(&r), mn);
    EXPECT_EQ(BarvaVlastnosti(&r, "Cislo"), clInfoBk);

    // A freed set reads as none.
    r.FreeElement(VlastnostiPrvku(&r));
    EXPECT_EQ(VlastnostiPrvku(&r), nullptr);
    EXPECT_EQ(BarvaVlastnosti(&r, "Cislo"), cl3DLight);
}

// The attributes of a set filled from the class's list stay in its compact
// store until its members are used; the same selections on a set built name
// by name leave the same colours, marks, current attribute and previous label.
TEST_F(LesObec, VlastnostiVeZkratceAJakoClenove) {
    struct Krok {
        const char* jmeno;
        int barva;   // -1: read the colour
        int znacky;  // -1: leave the marks
    };
    const Krok kroky[] = {{"Cislo", clAqua, -1}, {"text", -1, 4}, {"Nic", clYellow, 2},
                          {"HODNOTA", clWhite, -1}, {"Cislo", -1, -1}};
    auto proved = [&](TObecnyLesniPrvek& p, std::vector<std::string>& stopa) {
        for (const Krok& k : kroky) {
            if (k.barva < 0)
                stopa.push_back(std::to_string(BarvaVlastnosti(&p, k.jmeno)));
            else
                NastavBarvuVlastnosti(&p, k.jmeno, static_cast<TColor>(k.barva));
            if (k.znacky >= 0) NastavPocetZnacek(&p, k.jmeno, k.znacky);
            stopa.push_back(p.SadaVlastnosti()->JmenoStarehoPrvku);
        }
        stopa.push_back(std::to_string(MaNejakouModrouBarvu(&p)));
    };

    TTestRadek zkratka;
    {
        TVlastnostiMN::Zkratka kompaktne;
        ZajistiVlastnosti(&zkratka);
    }
    ASSERT_TRUE(zkratka.SadaVlastnosti()->VeZkratce());
    EXPECT_EQ(zkratka.SadaVlastnosti()->MemberCount(), 0u);
    // The reference: the same attributes added one by one.
    TTestRadek clenove;
    auto* mn = new TVlastnostiMN();
    clenove.AddElement(mn);
    for (int i = PrvniVlastniProperta(); i < TTestRadek::staticClass().propCount(); ++i)
        mn->NovyPrvek(TTestRadek::staticClass().prop(i).name);
    EXPECT_FALSE(mn->VeZkratce());
    EXPECT_EQ(zkratka.SadaVlastnosti()->JmenoStarehoPrvku, mn->JmenoStarehoPrvku);

    std::vector<std::string> a, b;
    proved(zkratka, a);
    EXPECT_TRUE(zkratka.SadaVlastnosti()->VeZkratce());
    // Reading through the reference's members needs them as elements.
    for (const Krok& k : kroky) {
        if (k.barva < 0)
            b.push_back(std::to_string(mn->Barva(k.jmeno)));
        else
            mn->NastavBarvu(k.jmeno, static_cast<TColor>(k.barva));
        if (k.znacky >= 0) mn->NastavZnacky(k.jmeno, k.znacky);
        b.push_back(mn->JmenoStarehoPrvku);
    }
    b.push_back(std::to_string(mn->MaModrou()));
    EXPECT_EQ(a, b);

    // First use of the members: the same members, states and current one.
    TVlastnostiMN* sada = VlastnostiPrvku(&zkratka);
    EXPECT_FALSE(sada->VeZkratce());
    EXPECT_EQ(jmena(*sada), jmena(*mn));
    for (std::size_t i = 0; i < mn->MemberCount(); ++i) {
        auto* x = static_cast<TVlastnosti*>(sada->Member(i));
        auto* y = static_cast<TVlastnosti*>(mn->Member(i));
        EXPECT_EQ(x->Barva, y->Barva) << y->GetName();
        EXPECT_EQ(x->PocetZnacek, y->PocetZnacek) << y->GetName();
    }
    EXPECT_EQ(sada->GetJmenoAktualnihoPrvku(), mn->GetJmenoAktualnihoPrvku());
    EXPECT_EQ(sada->JmenoStarehoPrvku, mn->JmenoStarehoPrvku);
    EXPECT_EQ(sada->PoradiAktualnihoPrvku(), mn->PoradiAktualnihoPrvku());

    // Any use of the members through the set makes them: a lookup by name.
    TVlastnostiMN::Zkratka kompaktne;
    TTestRadek hledany;
    ZajistiVlastnosti(&hledany);
    NastavBarvuVlastnosti(&hledany, "Text", clYellow);
    auto* v = dynamic_cast<TVlastnosti*>(hledany.SadaVlastnosti()->FindByName("VLAS Text"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Barva, clYellow);
    EXPECT_EQ(hledany.SadaVlastnosti()->AktualniPrvek(), v);

    // A model file holds the attributes as members (by name; the states are
    // not stored).
    RegisterElementClass(TTestRadek::staticClass());
    TTestRadek ulozeny;
    ZajistiVlastnosti(&ulozeny);
    fptest::TempDir dir;
    const std::string soubor = (dir / "radek.vmr").string();
    ASSERT_TRUE(UlozSouborModelu(&ulozeny, soubor, 0));
    EXPECT_FALSE(ulozeny.SadaVlastnosti()->VeZkratce());
    std::unique_ptr<TElement> nacteny(fw::LoadModelFile(soubor));
    auto* r = dynamic_cast<TTestRadek*>(nacteny.get());
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->MemberCount(), 1u);
    auto* sadaNactena = dynamic_cast<TVlastnostiMN*>(r->Member(0));
    ASSERT_NE(sadaNactena, nullptr);
    EXPECT_EQ(jmena(*sadaNactena), jmena(*mn));
}

// A batch of colours leaves the set as the same colours set one by one: the
// states, the current attribute and the previous one's label; an attribute
// the list lacks is selected as none and keeps no colour.
TEST_F(LesObec, BarvyVDavceJakoJednotlive) {
    const std::vector<std::vector<std::pair<const char*, TColor>>> davky = {
        {{"Text", clAqua}},
        {{"Cislo", clYellow}, {"Hodnota", clWhite}},
        {{"Hodnota", clAqua}, {"Nic", clYellow}, {"Text", clWhite}},
        {{"Cislo", clWhite}, {"Nic", clAqua}},
    };
    for (const auto& davka : davky) {
        TVlastnostiMN::Zkratka kompaktne;
        TTestRadek jednotlive, vDavce;
        ZajistiVlastnosti(&jednotlive);
        ZajistiVlastnosti(&vDavce);
        NastavBarvuVlastnosti(&jednotlive, "Cislo", clRed);  // a current attribute before the batch
        NastavBarvuVlastnosti(&vDavce, "Cislo", clRed);
        std::vector<TVlastnostiMN::NovaBarva> barvy;
        TVlastnostiMN* mn = vDavce.SadaVlastnosti();
        ASSERT_NE(mn->Rozlozeni(), nullptr);
        for (const auto& [jmeno, barva] : davka) {
            NastavBarvuVlastnosti(&jednotlive, jmeno, barva);
            barvy.push_back({jmeno, mn->Rozlozeni()->Pozice(jmeno), barva});
        }
        mn->NastavBarvy(barvy);
        EXPECT_TRUE(mn->VeZkratce());
        EXPECT_EQ(mn->JmenoStarehoPrvku, jednotlive.SadaVlastnosti()->JmenoStarehoPrvku);
        for (const char* jmeno : {"Cislo", "Text", "Hodnota"})
            EXPECT_EQ(BarvaVlastnosti(&vDavce, jmeno), BarvaVlastnosti(&jednotlive, jmeno)) << jmeno;
        EXPECT_EQ(VlastnostiPrvku(&vDavce)->GetJmenoAktualnihoPrvku(),
                  VlastnostiPrvku(&jednotlive)->GetJmenoAktualnihoPrvku());
    }
}

// A colour read by the attribute's position leaves the set as the read by
// name: the colour, the current attribute and the previous one's label, also
// for an attribute the list lacks and for a set whose attributes are members.
TEST_F(LesObec, BarvaPodlePoziceJakoPodleJmena) {
    for (const bool clenove : {false, true}) {
        TVlastnostiMN::Zkratka kompaktne;
        TTestRadek podleJmena, podlePozice;
        ZajistiVlastnosti(&podleJmena);
        ZajistiVlastnosti(&podlePozice);
        for (TTestRadek* r : {&podleJmena, &podlePozice}) {
            NastavBarvuVlastnosti(r, "Hodnota", clAqua);
            NastavBarvuVlastnosti(r, "Cislo", clRed);
            if (clenove) VlastnostiPrvku(r);  // the members are made
        }
        TVlastnostiMN* mn = podlePozice.SadaVlastnosti();
        ASSERT_NE(mn->Rozlozeni(), nullptr);
        EXPECT_EQ(mn->VeZkratce(), !clenove);
        for (const char* jmeno : {"Hodnota", "Nic", "Text", "Cislo"}) {
            EXPECT_EQ(mn->Barva(jmeno, mn->Rozlozeni()->Pozice(jmeno)), BarvaVlastnosti(&podleJmena, jmeno)) << jmeno;
            EXPECT_EQ(mn->JmenoStarehoPrvku, podleJmena.SadaVlastnosti()->JmenoStarehoPrvku) << jmeno;
        }
        EXPECT_EQ(VlastnostiPrvku(&podlePozice)->GetJmenoAktualnihoPrvku(),
                  VlastnostiPrvku(&podleJmena)->GetJmenoAktualnihoPrvku());
    }
}

TEST_F(LesObec, KopieJeNova) {
    TTestRadek r;
    r.Cislo = 12;
    r.Text = "abc";
    r.RId = 44;
    r.Vazba = 3;
    r.Puvodni_oznaceni = "12a";
    r.SetName("DIL 12a");
    ZajistiVlastnosti(&r);
    NastavBarvuVlastnosti(&r, "Text", clYellow);
    NastavPocetZnacek(&r, "Text", 2);
    r.AddElement(new TTestRadek());

    std::unique_ptr<TObecnyLesniPrvek> kopie(r.VytvorKopii());
    ASSERT_NE(kopie, nullptr);
    auto* k = dynamic_cast<TTestRadek*>(kopie.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Cislo, 12);
    EXPECT_EQ(k->Text, "abc");
    EXPECT_EQ(k->GetName(), "DIL 12a");
    EXPECT_EQ(k->RId, -1);
    EXPECT_EQ(k->Vazba, -1);
    EXPECT_TRUE(k->BylNoveVytvoren());
    EXPECT_EQ(k->GetPropertyValue("BylNoveVytvoren"), "True");
    EXPECT_EQ(k->MemberCount(), 1u);  // its own attribute set, no other member
    EXPECT_NE(VlastnostiPrvku(k), VlastnostiPrvku(&r));
    EXPECT_EQ(BarvaVlastnosti(k, "Text"), clYellow);
    EXPECT_EQ(BarvaVlastnosti(k, "Cislo"), clInfoBk);
    EXPECT_EQ(PocetZnacek(k, "Text"), 0);
}

TEST_F(LesObec, EditaceASmazaneRekurzivne) {
    TObecnyLesniPrvek koren;
    auto* dite = new TTestRadek();
    auto* vnouce = new TTestRadek();
    koren.AddElement(dite);
    dite->AddElement(vnouce);
    EXPECT_FALSE(koren.BylEditovanNeboNoveVytvorenRekurz());
    EXPECT_FALSE(koren.MaSmazanyRekurz());
    vnouce->SetBylEditovan(true);
    vnouce->Smazany = true;
    EXPECT_TRUE(koren.BylEditovanNeboNoveVytvorenRekurz());
    EXPECT_TRUE(koren.MaSmazanyRekurz());
    EXPECT_EQ(koren.GetPropertyValue("MaSmazanyRekurz"), "True");
    // A new element never answers for deleted parts.
    koren.Puvodni_oznaceni = "+-=+-=";
    EXPECT_FALSE(koren.MaSmazanyRekurz());
    vnouce->SetBylEditovan(false);
    EXPECT_TRUE(koren.BylEditovanNeboNoveVytvorenRekurz());
}

TEST_F(LesObec, ZnackaZmenyVedeKeZmenamIPoUlozeni) {
    TObecnyLesniPrvek koren;
    auto* dite = new TTestRadek();
    auto* vnouce = new TTestRadek();
    koren.AddElement(dite);
    dite->AddElement(vnouce);
    // A saved tree without changes loses its marks.
    EXPECT_TRUE(koren.ZmenaPod());
    EXPECT_FALSE(koren.ZapomenUlozeneZmeny());
    EXPECT_FALSE(dite->ZmenaPod());
    EXPECT_FALSE(vnouce->ZmenaPod());
    // An edit marks the way up, and an edit still set keeps it after a save.
    vnouce->SetBylEditovan(true);
    EXPECT_TRUE(koren.ZmenaPod());
    EXPECT_TRUE(koren.BylEditovanNeboNoveVytvorenRekurz());
    EXPECT_TRUE(koren.ZapomenUlozeneZmeny());
    EXPECT_TRUE(dite->ZmenaPod());
    vnouce->SetBylEditovan(false);
    EXPECT_FALSE(koren.ZapomenUlozeneZmeny());
    EXPECT_FALSE(koren.BylEditovanNeboNoveVytvorenRekurz());
    // A member taken below (a new part, a deleted one) marks the way up.
    auto* smazany = new TTestRadek();
    smazany->Smazany = true;
    vnouce->AddElement(smazany);
    EXPECT_TRUE(koren.ZmenaPod());
    EXPECT_TRUE(koren.MaSmazanyRekurz());
    EXPECT_TRUE(koren.ZapomenUlozeneZmeny());
}

// A unit holding a set that holds one row; the set is taken out of the
// unit before the two are destroyed (they live on the stack).
struct JednotkaSRadkem {
    TObecnyLesniPrvek jednotka;
    TTestMN mn;
    TTestRadek* odd = new TTestRadek();
    JednotkaSRadkem() {
        jednotka.AddElement(&mn);
        mn.AddElement(odd);
    }
    ~JednotkaSRadkem() { jednotka.RemoveElement(&mn); }
};

TEST_F(LesObec, HledaniPresVlastniky) {
    JednotkaSRadkem u;
    auto& jednotka = u.jednotka;
    auto& mn = u.mn;
    auto* odd = u.odd;

    EXPECT_EQ(odd->Ciselnik(), nullptr);
    EXPECT_EQ(odd->LHCOwnEnt(), nullptr);
    EXPECT_EQ(odd->LHC_KODOwnEnt(), -1);
    EXPECT_EQ(odd->DruhZdroje(), 7);
    EXPECT_FALSE(odd->JeVExportStandardu("ODD"));

    auto* hub = new tciselnik("/nonexistent");
    jednotka.AddElement(hub);
    auto* container = new TOwnerEntity("CiselVamir");
    jednotka.AddElement(container);
    auto* lhc = new TTestRadek();
    lhc->SetName("TLHC");
    jednotka.AddElement(lhc);
    auto* seznam = new TLesniStringListElement();
    seznam->SetName("SeznamExportStandard");
    seznam->SetStringListElement(TStringListElement::CreateFromStrings({"ODD=ANO", "DIL=NE"}));
    jednotka.AddElement(seznam);
    jednotka.NastavDruhZdroje(6);

    EXPECT_EQ(odd->Ciselnik(), hub);
    EXPECT_EQ(odd->ciselVamirOwnEnt(), container);
    EXPECT_EQ(odd->LHCOwnEnt(), lhc);
    EXPECT_EQ(odd->SeznamExportStandard(), seznam);
    EXPECT_TRUE(odd->JeVExportStandardu("odd"));
    EXPECT_FALSE(odd->JeVExportStandardu("DIL"));
    EXPECT_EQ(odd->DruhZdroje(), 6);
    EXPECT_EQ(odd->VlastniDruhZdroje(), 6);  // kept
    EXPECT_EQ(odd->NadrazenaMnozina(), &mn);
    EXPECT_EQ(odd->NajdiVlastnikaTridy(TObecnyLesniPrvek::staticClass()), &mn);
    EXPECT_EQ(odd->NajdiVlastnikaTridy(TTestRadek::staticClass()), nullptr);
    EXPECT_EQ(odd->GetPropertyValue("Ciselnik"), std::to_string(fw::handleOf(hub)));
    // LHC_KOD read by property name: the test row has none, so 0.
    EXPECT_EQ(odd->LHC_KODOwnEnt(), 0);
}

// The nearest hub: the last among an element's own members, else the
// nearest above; one taken out of its list is no longer found.
TEST_F(LesObec, NejblizsiCiselnik) {
    JednotkaSRadkem u;
    auto& jednotka = u.jednotka;
    auto& mn = u.mn;
    auto* odd = u.odd;

    auto* horni = new tciselnik("/nonexistent");
    jednotka.AddElement(horni);
    EXPECT_EQ(odd->Ciselnik(), horni);
    EXPECT_EQ(mn.Ciselnik(), horni);

    auto* prvni = new tciselnik("/nonexistent");
    auto* druhy = new tciselnik("/nonexistent");
    odd->AddElement(prvni);
    odd->AddElement(druhy);
    EXPECT_EQ(odd->Ciselnik(), druhy);
    EXPECT_EQ(mn.Ciselnik(), horni);

    odd->RemoveElement(druhy);
    delete druhy;
    EXPECT_EQ(odd->Ciselnik(), prvni);
    odd->RemoveElement(prvni);
    EXPECT_EQ(odd->Ciselnik(), horni);
    // A hub that is no member of the element any more, though alive.
    jednotka.AddElement(prvni);
    jednotka.RemoveElement(horni);
    delete horni;
    EXPECT_EQ(odd->Ciselnik(), prvni);
}

TEST_F(LesObec, SouctyAVyhledavani) {
    TTestMN mn;
    EXPECT_EQ(HodnotaPodleKlice(&mn, "Text", "a", "Cislo"), "*0");
    EXPECT_EQ(PrvekSNejvetsiHodnotou(&mn, "Hodnota"), nullptr);
    radek(mn, "1", 10, " ab ")->Hodnota = 1.5;
    radek(mn, "2", 20, "")->Hodnota = 2.5;
    radek(mn, "3", 30, "AB")->Hodnota = 2.5;
    EXPECT_DOUBLE_EQ(mn.SoucetProperty("Hodnota"), 6.5);
    EXPECT_DOUBLE_EQ(mn.SoucetProperty("Nic"), 0);
    EXPECT_EQ(mn.SeznamHodnotProperty("Text", "/"), " ab /AB");
    EXPECT_EQ(mn.SeznamHodnotProperty("Cislo", ", "), "10, 20, 30");
    EXPECT_EQ(PrvekSNejvetsiHodnotou(&mn, "Hodnota")->GetName(), "DIL 2");  // the first of equal maxima
    EXPECT_EQ(HodnotaPodleKlice(&mn, "Text", "ab", "Cislo"), "30");         // the last match
    EXPECT_EQ(HodnotaPodleKlice(&mn, "Text", "x", "Cislo"), "*");
    EXPECT_EQ(mn.PocetSHodnotouProperty("Text", "Ab"), 2);

    // The current element is tried first, else the last match.
    mn.SetJmenoAktualnihoPrvku("1");
    EXPECT_EQ(PrvekPodleHodnotyProperty(&mn, "Text", "AB")->GetName(), "DIL 1");
    mn.SetJmenoAktualnihoPrvku("2");
    EXPECT_EQ(PrvekPodleHodnotyProperty(&mn, "Text", "AB")->GetName(), "DIL 3");
    EXPECT_FALSE(JePrvekSHodnotouProperty(&mn, "Text", "zz"));

    NastavPropertuVsem(&mn, "Text", "x");
    EXPECT_EQ(mn.SeznamHodnotProperty("Text", ","), "x,x,x");
    EXPECT_TRUE(JePrvkemMnoziny(&mn, mn.Member(1)));
    TTestRadek cizi;
    EXPECT_FALSE(JePrvkemMnoziny(&mn, &cizi));

    // Values are read with the locale's decimal separator only.
    static_cast<TTestRadek*>(mn.Member(0))->Text = "1,5";
    static_cast<TTestRadek*>(mn.Member(1))->Text = "2";
    static_cast<TTestRadek*>(mn.Member(2))->Text = "-0,25";
    EXPECT_DOUBLE_EQ(mn.SoucetProperty("Text"), 3.25);
    EXPECT_EQ(PrvekSNejvetsiHodnotou(&mn, "Text"), mn.Member(1));
    for (const char* spatna : {"12x", "1.5"}) {
        static_cast<TTestRadek*>(mn.Member(0))->Text = spatna;
        EXPECT_THROW(mn.SoucetProperty("Text"), std::invalid_argument) << spatna;
        EXPECT_THROW(PrvekSNejvetsiHodnotou(&mn, "Text"), std::invalid_argument) << spatna;
    }
}

TEST_F(LesObec, RozdeleniDoPrvku) {
    TTestMN mn;
    radek(mn, "a", 1, "");
    mn.RozdelDoPrvku("Text", "x;y;z", ";");
    ASSERT_EQ(mn.MemberCount(), 3u);
    EXPECT_EQ(mn.SeznamHodnotProperty("Text", ","), "x,y,z");
    mn.RozdelJmenaDoPrvku("p;q;", ";");  // the empty rest is not written
    EXPECT_EQ(jmena(mn), (std::vector<std::string>{"DIL p", "DIL q", "DIL TTestRadek"}));
    EXPECT_EQ(mn.MemberCount(), 3u);

    // A set that keeps one member: each new member replaces the one before,
    // and the piece goes to the member just added.
    TTestMN jeden;
    jeden.NechavatJenJedenPrvek = true;
    jeden.RozdelDoPrvku("Text", "x;y;z", ";");
    ASSERT_EQ(jeden.MemberCount(), 1u);
    EXPECT_EQ(static_cast<TTestRadek*>(jeden.Member(0))->Text, "z");
}

TEST_F(LesObec, TrideniPodleTextuACisla) {
    TTestMN mn;
    const std::vector<std::pair<std::string, std::string>> data = {
        {"1", "Borovice"}, {"2", "buk"}, {"3", "Č"}, {"4", "Ab"}, {"5", "dub"}, {"6", "Cedr"}, {"7", "Ab"}};
    int cislo = 70;
    for (const auto& [stitek, text] : data) radek(mn, stitek, cislo -= 10, text);

    mn.SetridPodleProperty("Text", true);
    std::vector<std::string> texty;
    for (TElement* m : mn.Members()) texty.push_back(m->GetPropertyValue("Text"));
    // Diacritics stripped, ordinal comparison of the rest.
    EXPECT_EQ(texty, (std::vector<std::string>{"Ab", "Ab", "Borovice", "Č", "Cedr", "buk", "dub"}));
    EXPECT_EQ(mn.AktualniPrvek(), mn.Members().back());

    // Ascending and then descending by the same property reverses the order
    // (of distinct texts).
    mn.SetridPodleProperty("Cislo", true);
    const std::vector<std::string> vzestupne = jmena(mn);
    mn.SetridPodleProperty("Cislo", false);
    std::vector<std::string> sestupne = jmena(mn);
    std::reverse(sestupne.begin(), sestupne.end());
    EXPECT_EQ(sestupne, vzestupne);

    // The run of equal texts of a set sorted ascending.
    mn.SetridPodleProperty("Text", true);
    EXPECT_EQ(PoziceVSetridene(&mn, "Text", "Cedr"), 4);
    TTestMN cil;
    mn.PridejShodnePrvky("Text", "Ab", &cil);
    EXPECT_EQ(cil.MemberCount(), 2u);
    TTestMN zadny;
    mn.PridejShodnePrvky("Text", "Zzz", &zadny);
    EXPECT_EQ(zadny.MemberCount(), 0u);
    EXPECT_EQ(PoziceVSetridene(&zadny, "Text", "a"), -1);

    mn.SetridPodleCiselneProperty("Cislo", true);
    std::vector<std::string> cisla;
    for (TElement* m : mn.Members()) cisla.push_back(m->GetPropertyValue("Cislo"));
    EXPECT_EQ(cisla, (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60"}));
    mn.SetridPodleCiselneProperty("Cislo", false);
    EXPECT_EQ(mn.Member(0)->GetPropertyValue("Cislo"), "60");

    // Without the property in the first member: a message and no change.
    const std::vector<std::string> pred = jmena(mn);
    mn.SetridPodleProperty("Nic", true);
    EXPECT_EQ(jmena(mn), pred);
    EXPECT_EQ(scripted_->texts().back(), "V prvcích množiny TTestMN není properta \"Nic\"");
}

TEST_F(LesObec, SloupceMrizky) {
    TVlastnostiSloupcuMN sloupce(TTestRadek::staticClass());
    const int prvni = PrvniVlastniProperta();
    ASSERT_EQ(sloupce.PocetPrvku(), TTestRadek::staticClass().propCount() - prvni);
    TVlastnostiSloupcu* text = sloupce.Sloupec("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetName(), "SLOUP Text");
    EXPECT_EQ(text->Titulek, "Text");
    EXPECT_EQ(text->IndexProperty, TTestRadek::staticClass().indexOfProp("Text"));
    EXPECT_EQ(text->IndexSloupce, text->IndexProperty - prvni);
    EXPECT_EQ(text->Sirka, 80);
    EXPECT_TRUE(text->Viditelny);

    static_cast<TVlastnostiSloupcu*>(sloupce.Member(0))->Viditelny = false;
    sloupce.PrecislujSloupce();
    EXPECT_EQ(static_cast<TVlastnostiSloupcu*>(sloupce.Member(0))->IndexSloupce, -1);
    EXPECT_EQ(static_cast<TVlastnostiSloupcu*>(sloupce.Member(1))->IndexSloupce, 0);
    EXPECT_EQ(sloupce.PocetViditelnych, sloupce.PocetPrvku() - 1);

    EXPECT_EQ(sloupce.Sloupec("Nic"), nullptr);
    EXPECT_EQ(TVlastnostiSloupcu::Titulek_(nullptr), "neni");
    EXPECT_EQ(TVlastnostiSloupcu::Sirka_(nullptr), -1);
    EXPECT_FALSE(TVlastnostiSloupcu::Viditelny_(nullptr));
    TVlastnostiSloupcu::NastavTitulek(nullptr, "x");  // ignored
    TVlastnostiSloupcu::NastavTitulek(text, "Popis");
    EXPECT_EQ(TVlastnostiSloupcu::Titulek_(text), "Popis");
}

TEST_F(LesObec, UvolnovaniAPocty) {
    TObecnyLesniPrvek koren;
    auto* a = new TTestRadek();
    auto* b = new TTestRadek();
    auto* c = new TObecnyLesniPrvek();
    a->SetName("a");
    a->AddElement(new TTestRadek());
    koren.AddElement(a);
    koren.AddElement(b);
    koren.AddElement(c);
    b->Zobrazen = false;
    EXPECT_EQ(PocetZobrazovanych(&koren), 2);
    JmenaVelkymiPismeny(&koren);
    EXPECT_EQ(a->GetName(), "A");

    a->Hodnota = 1.5;
    b->Hodnota = 1;
    static_cast<TTestRadek*>(a->Member(0))->Hodnota = 0;
    EXPECT_EQ(koren.SumaPodleProperty("Hodnota"), 2);  // 2.5 rounded to even
    b->Hodnota = 2;
    EXPECT_EQ(koren.SumaPodleProperty("Hodnota"), 4);  // 3.5

    koren.UvolniPrvkyTridy(TTestRadek::staticClass());
    EXPECT_EQ(koren.MemberCount(), 1u);
    koren.UvolniPrvky();
    EXPECT_EQ(koren.MemberCount(), 0u);

    auto* d = new TTestRadek();
    d->AddElement(new TTestRadek());
    koren.AddElement(d);
    UvolniStromPrvku(&koren);
    EXPECT_EQ(koren.MemberCount(), 0u);

    TStrings radky({"a", "b=c"});
    std::unique_ptr<TStringListElement> seznam(SeznamZRetezcu(&radky));
    ASSERT_EQ(seznam->GetCount(), 2);
    EXPECT_EQ(seznam->GetNameAt(1), "b=c");
    EXPECT_EQ(seznam->GetValueAt(1), "b=c");
    EXPECT_EQ(SeznamZRetezcu(nullptr), nullptr);
}

TEST_F(LesObec, SumaPodlePropertyJeSumaRekursoru) {
    // The sum is the walker's: values read with the locale's separator only;
    // a member whose value is no number is reported and the walk goes on.
    TObecnyLesniPrvek koren;
    std::vector<TTestRadek*> radky;
    for (const char* text : {"2,25", "1.5", "0,5"}) {
        auto* r = new TTestRadek();
        r->SetName(std::string("R ") + text);
        r->Text = text;
        koren.AddElement(r);
        radky.push_back(r);
    }
    EXPECT_EQ(koren.SumaPodleProperty("Text"), 3);  // 2.75 rounded
    ASSERT_EQ(scripted_->texts().size(), 1u);
    EXPECT_EQ(scripted_->texts()[0], "chyba při načítaní elementu \"R 1.5\" recursorem \"TSumaPodleProperty\"");
    radky[1]->Text = "1,5";
    EXPECT_EQ(koren.SumaPodleProperty("Text"), 4);  // 4.25
    EXPECT_EQ(scripted_->texts().size(), 1u);
}

TEST_F(LesObec, TabulkoveZasobyVraciPrepinac) {
    bool bezKury = true;
    std::vector<bool> priVypoctu;
    NastavTabulkoveZasoby({[&] { return bezKury; }, [&](bool b) { bezKury = b; },
                           [&](TObecnyLesniPrvek&) { priVypoctu.push_back(bezKury); }});
    TObecnyLesniPrvek jednotka;
    auto* odd = new TObecnyLesniPrvek();
    odd->AddElement(new TTestRadek());
    jednotka.AddElement(odd);
    PrepocitejTabulkoveZasoby(&jednotka);
    EXPECT_EQ(priVypoctu, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(bezKury);
    NastavTabulkoveZasoby({});
}

TEST_F(LesObec, RegistraceATvorbaPodleJmena) {
    for (const char* jmeno : {"TVlastnosti", "TVlastnostiMN", "TVlastnostiSloupcu", "TVlastnostiSloupcuMN",
                              "TObecnyLesniPrvek", "TLesniMnozina"})
        EXPECT_NE(FindElementClass(jmeno), nullptr) << jmeno;
    std::unique_ptr<TElement> mn(CreateElementByClassName("LesniMnozina"));
    ASSERT_NE(mn, nullptr);
    EXPECT_EQ(mn->GetPropertyValue("PouzeCteni"), "False");
    EXPECT_EQ(mn->GetPropertyValue("JmenoAktualnihoPrvku"), "PrvekNeni");
}
