// What a compartment receives before it is written into the XML, and the
// MZD rows collected from the storeys and expanded by the MZD table.
#include "programs/quellan/XmlPriprava.h"

#include "tests/programs/quellan/xml_export_fixture.h"

using namespace forest;

namespace {

class XmlPriprava : public fptest::XmlExportFixture {
protected:
    TOddeleni& Odd() {
        TLHC* lhc = celek_->GetLHC();
        lhc->OddeleniMN()->AddElement(new TOddeleniMoje());
        TOddeleni* odd = lhc->Oddeleni();
        odd->SetPropertyValue("ODD", "5");
        return *odd;
    }
};

TEST_F(XmlPriprava, EqualLandRowsOfOneCadastralAreaAreMerged) {
    TOddeleni& odd = Odd();
    TPorost* por = fptest::PridejPorost(odd, "a", "1");
    struct Radek {
        int bzl, ku;
        double plocha;
    };
    for (const Radek& r : {Radek{3, 600, 0.20}, Radek{3, 600, 0.35}, Radek{3, 700, 0.10}, Radek{4, 600, 1.0}}) {
        auto* b = new TBezlesi();
        b->SetBZL(r.bzl);
        b->KU_KOD = r.ku;
        b->SetPlocha(r.plocha);
        b->Vymera = r.plocha;
        por->BezlesiMN()->AddElement(b);
    }
    quellan::SlucStejnePlochy(odd);
    ASSERT_EQ(por->BezlesiMN()->MemberCount(), 3u);
    auto* prvni = JakoTrida<TBezlesi>(por->BezlesiMN()->Member(0));
    EXPECT_DOUBLE_EQ(prvni->Plocha(), 0.55);
    EXPECT_DOUBLE_EQ(prvni->Vymera, 0.55);
    EXPECT_EQ(JakoTrida<TBezlesi>(por->BezlesiMN()->Member(1))->KU_KOD, 700);
}

TEST_F(XmlPriprava, CategoriesStatusesAfforestationAndEmptyStands) {
    TOddeleni& odd = Odd();
    TPorost* por = fptest::PridejPorost(odd, "a", "1");
    por->ZvlStMN()->SetNovaZvlStVcetnePrekryvu("4/5/30");
    TEtaz* et = fptest::PridejEtaz(*fptest::PridejSkupinu(*por, "1", "3K", 1.0), "1", 12);
    for (const char* dr : {"  ", "SM"}) {
        et->ZalesneniMN()->NovyPrvekVzdy(dr);
        et->ZalesneniMN()->Aktualni()->SetZAL_DR(dr);
    }
    fptest::PridejPorost(odd, "a", "2");  // nothing in it
    fptest::PridejPorost(odd, "b", "1");  // the only stand of its sub-compartment

    quellan::DoplnVychoziKategorii(odd);
    quellan::SmazPrazdneZalesneni(odd);
    quellan::SmazVybraneZvlSt(odd);
    quellan::SmazPrazdnePorosty(odd);

    EXPECT_EQ(por->Kategorie1MN()->KategorieVcetnePrekryvu(), "10");
    EXPECT_EQ(por->ZvlStMN()->ZvlStVcetnePrekryvu(), "5");
    ASSERT_EQ(et->ZalesneniMN()->MemberCount(), 1u);
    EXPECT_EQ(et->ZalesneniMN()->Aktualni()->ZAL_DR(), "SM");
    ASSERT_EQ(odd.DilecMN()->MemberCount(), 1u);
    EXPECT_EQ(odd.DilecDlePoradi(0)->PorostMN()->MemberCount(), 1u);
}

TEST_F(XmlPriprava, StoreysGiveSortedKeysOfManagementSetAndForestType) {
    TOddeleni& odd = Odd();
    TPorostniSkupina* psk = fptest::PridejSkupinu(*fptest::PridejPorost(odd, "a", "1"), "1", "LT", 1.0);
    int etaz = 0;
    for (int hs : {1234, 12, 1234}) fptest::PridejEtaz(*psk, std::to_string(++etaz), hs);
    TCiselVamir& cis = *celek_->CiselVamir();
    quellan::PridejKombinaceHSaLT(odd, cis);
    TMZDHospSoubMN* mzd = cis.MZDHospSoubMN();
    ASSERT_EQ(mzd->MemberCount(), 2u);
    EXPECT_EQ(JakoTrida<TMZDHospSoub>(mzd->Member(0))->CISLOHS_LTSLT(), "00012LT ");
    EXPECT_EQ(JakoTrida<TMZDHospSoub>(mzd->Member(1))->CISLOHS_LTSLT(), "01234LT ");
}

TEST_F(XmlPriprava, MzdRowsAreExpandedByTheTable) {
    struct Pripad {
        int hs;
        const char* lt;
        const char* ltRadku;    // LT_SLT of the expanded rows
        std::size_t pocet;      // species of the table row
        const char* prvni;      // its first species
        int mzd;
    };
    // HS ending in 3 looks for the pine class near the forest type's row;
    // "3S" has none and falls back to the row without a class; "3S1" is not
    // in the table and is found by its first two characters.
    for (const Pripad& p : {Pripad{21213, "3K", "3K", 6, "BK", 25}, Pripad{21213, "3S", "3S", 12, "BK", 25},
                            Pripad{21216, "3S1", "3S", 12, "BK", 25}, Pripad{21215, "3S", "3S", 12, "BK", 25}}) {
        SCOPED_TRACE(std::to_string(p.hs) + " " + p.lt);
        TCiselVamir& cis = *celek_->CiselVamir();
        TMZDHospSoubMN* mzd = cis.MZDHospSoubMN();
        mzd->FreeAll();
        auto* r = new TMZDHospSoub();
        r->CISLO_HS = p.hs;
        r->LT_SLT = p.lt;
        mzd->AddElement(r);
        quellan::RozvinMZDHospSoub(cis);
        ASSERT_EQ(mzd->MemberCount(), p.pocet);
        auto* prvni = JakoTrida<TMZDHospSoub>(mzd->Member(0));
        EXPECT_EQ(prvni->DR_ZKR, p.prvni);
        EXPECT_EQ(prvni->LT_SLT, p.ltRadku);
        EXPECT_EQ(prvni->MZD, p.mzd);
        EXPECT_EQ(prvni->CISLO_HS, p.hs);
    }
    // A forest type the table does not know is not expanded.
    TMZDHospSoubMN* mzd = celek_->CiselVamir()->MZDHospSoubMN();
    mzd->FreeAll();
    auto* r = new TMZDHospSoub();
    r->LT_SLT = "XY";
    mzd->AddElement(r);
    quellan::RozvinMZDHospSoub(*celek_->CiselVamir());
    EXPECT_EQ(mzd->MemberCount(), 0u);
}

}  // namespace
