// The owner register: owner and stand rows, the look-ups of an owner and of
// the manager of a stand, stand designations and the editing of the three
// forest-manager lists.
#include "forest/base/LesMajetky.h"

#include "forest/base/LesCisVam.h"
#include "forest/base/SouborModelu.h"
#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "platform/text/text.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

using namespace forest;
namespace ui = platform::ui;

namespace {

// Fixture with an empty owner register. The helpers fill it with owners and their stands, and the
// rows they return stay in the register, so a test must not delete them.
class Vlastnici : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        scripted_ = ui::installScripted();
    }
    void TearDown() override { ui::installBackend(nullptr); }

    // An owner of the register with stands given as (ODD, DIL, POR, PSK).
    struct Porost {
        int odd;
        const char* dil;
        const char* por;
        const char* psk;
    };
    // Adds an owner at the end of the register. Kind and code are stored exactly as given, blanks
    // included, so that the look-ups can be tried on untidy values, and owners with the same kind
    // and code may stand side by side.
    Tmajetky* majetek(const std::string& druh, const std::string& kod, std::initializer_list<Porost> porosty) {
        mn_.NovyPrvekVzdy(druh + "/" + kod);
        auto* m = dynamic_cast<Tmajetky*>(mn_.AktualniPrvek());
        m->MAJ_DRUH_C = druh;
        m->MAJ_KOD_C = kod;
        for (const Porost& p : porosty) pridejPorost(m, p);
        return m;
    }
    static TMajPoPorostech* pridejPorost(Tmajetky* m, const Porost& p) {
        TMajPoPorostechMN* mn = m->MajPoPorostech();
        // The present number of rows serves as the name, which gives "0", "1", "2" and so on as
        // long as no row is removed.
        mn->NovyPrvekVzdy(std::to_string(mn->MemberCount()));
        auto* r = dynamic_cast<TMajPoPorostech*>(mn->AktualniPrvek());
        r->ODD = p.odd;
        r->DIL = p.dil;
        r->POR = p.por;
        // The group goes through its setter, which drops blanks; the other columns are assigned as
        // they are.
        r->SetPSK(p.psk);
        return r;
    }

    TmajetkyMN mn_;
    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

}  // namespace

TEST_F(Vlastnici, StandDesignationsAreTakenApart) {
    struct Pripad {
        const char* oznaceni;
        const char* odd;
        const char* dil;
        const char* por;
        const char* psk;
        const char* chyba;
    };
    // A designation is a number, a capital letter and then either a small letter or a group, not
    // both. The group comes back in three characters, the number right-aligned in the first two
    // and a letter in the third: 3 gives " 3 " and 1a gives " 1a".
    const Pripad pripady[] = {
        {"12A3", "12", "A", "", " 3 ", ""},
        {"12Ab", "12", "A", "b", "", ""},
        {"5B12", "5", "B", "", "12 ", ""},
        {"7C1a", "7", "C", "", " 1a", ""},
        {"12a", "12", "a", "", "", "Jmeno porostu nebo porostni skupiny \"12a\" musí být označení dílce velkým písmenem."},
        {"A1", "", "A", "", "", "Jmeno porostu nebo porostni skupiny \"A1\" musí obsahovat císlo oddělení."},
        {"", "", "", "", "", "Jmeno porostu nebo porostni skupiny \"\" musí obsahovat císlo oddělení."},
        {"12", "12", "", "", "", "Jmeno porostu nebo porostni skupiny \"12\" musí obsahovat označení dílce."},
        {"12A", "12", "A", "", "", "V \"12A\" musí být jméno porostu nebo porostni skupiny."},
        {"12Ab3", "12", "A", "b", "",
         "V \"12Ab3\" je jméno porostu \"b\" a zaroveň jméno por.skupiny \"\" Může být uvedeno buď jedno nebo druhé."},
        {"12A123", "12", "A", "", "", "V \"12A123\" je jméno porostní skupiny  \"123\" uvedeno chybně. "},
    };
    for (const Pripad& p : pripady) {
        const OznaceniPorostu o = RozlozOznaceniPorostu(p.oznaceni);
        EXPECT_EQ(o.chyba, p.chyba) << p.oznaceni;
        // The parts are checked for faulty designations too: what was read before the fault is
        // kept, so "12" still yields its number. Callers have to test chyba before they use the
        // parts.
        EXPECT_EQ(o.oddeleni, p.odd) << p.oznaceni;
        EXPECT_EQ(o.dilec, p.dil) << p.oznaceni;
        EXPECT_EQ(o.porost, p.por) << p.oznaceni;
        EXPECT_EQ(o.skupina, p.psk) << p.oznaceni;
    }
}

TEST_F(Vlastnici, OwnerAndStandRows) {
    Tmajetky m;
    EXPECT_EQ(m.MAJ_DRUH_C, "0");
    EXPECT_EQ(m.MAJ_KOD_C, "99999");
    // The code is filled with zeros to ten characters for reading. Writing this property reports
    // success but leaves the code alone.
    EXPECT_EQ(m.GetPropertyValue("MAJ_KOD_C0"), "0000099999");
    EXPECT_TRUE(m.SetPropertyValue("MAJ_KOD_C0", "1"));
    EXPECT_EQ(m.MAJ_KOD_C, "99999");

    m.OLH_C = "204";
    EXPECT_EQ(m.GetPropertyValue("ODB_SPR_C"), "204");
    // ODB_SPR_C is a second name for OLH_C, for reading and for writing, with no value of its own.
    m.SetPropertyValue("ODB_SPR_C", "205");
    EXPECT_EQ(m.OLH_C, "205");

    m.SetLesniPoz_C(2.718281828);
    // Both values are rounded to four decimals. 0.03125 is exact in binary and lies midway between
    // 0.0312 and 0.0313, so it shows how a true half is treated.
    m.SetJinePoz_C(0.03125);
    EXPECT_DOUBLE_EQ(m.GetLesniPoz_C(), 2.7183);
    EXPECT_DOUBLE_EQ(m.GetJinePoz_C(), 0.0312);  // halves to even

    // A long name is read and written in two pieces of 254 characters and the rest.
    std::string dlouhy;
    for (int i = 0; i < 30; ++i) dlouhy += "Dvořákovi ";  // 300 characters
    m.MAJ_NAZ_C = dlouhy;
    const std::string prvni = m.GetPropertyValue("MAJ_NAZ_C1");
    const std::string druhy = m.GetPropertyValue("MAJ_NAZ_C2");
    EXPECT_EQ(prvni + druhy, dlouhy);
    // The pieces are measured in characters, not bytes, so an accented letter is never cut in two.
    // Of the 300 characters, 254 go into the first piece and 46 into the second.
    EXPECT_EQ(platform::text::length(prvni), 254u);
    Tmajetky kopie;
    kopie.SetPropertyValue("MAJ_NAZ_C1", prvni);
    kopie.SetPropertyValue("MAJ_NAZ_C2", druhy);
    EXPECT_EQ(kopie.MAJ_NAZ_C, dlouhy);
    kopie.MAJ_NAZ_C = "Les Újezd";
    EXPECT_EQ(kopie.GetPropertyValue("MAJ_NAZ_C1"), "Les Újezd");
    EXPECT_EQ(kopie.GetPropertyValue("MAJ_NAZ_C2"), "");

    // The owner files' older code page: ř is 0x80, á 0xE1 there.
    m.SetPropertyValue("MAJ_NAZ_C_DBF", std::string("Dvo\x80\xE1k"));
    EXPECT_EQ(m.MAJ_NAZ_C, "Dvořák");
    // Only writing converts from the older code page; the same property reads back the converted
    // text, not the bytes that were written.
    EXPECT_EQ(m.GetPropertyValue("MAJ_NAZ_C_DBF"), "Dvořák");

    TMajPoPorostech r;
    r.ODD = 5;
    r.DIL = "A";
    r.SetPropertyValue("PSK", " 1 a");
    // Blanks are removed inside the group as well as around it: " 1 a" becomes "1a".
    EXPECT_EQ(r.GetPSK(), "1a");
    EXPECT_EQ(r.GetPropertyValue("ODD_DIL_POR"), "5A1a");
    r.JP = 3;
    // JP joins the designation only once it has been set, as its last part.
    EXPECT_EQ(r.ODD_DIL_POR(), "5A1a3");
}

TEST_F(Vlastnici, PostalCodeAsText) {
    Tmajetky m;
    // A postal code of 0 means none and reads as an empty text.
    EXPECT_EQ(m.GetPropertyValue("PSC_txt_C"), "");
    m.PSC_C = 60200;
    EXPECT_EQ(m.GetPropertyValue("PSC_txt_C"), "60200");
    EXPECT_TRUE(m.SetPropertyValue("PSC_txt_C", "123 45@Praha"));
    // The number comes from the part before "@", with blanks skipped: "123 45@Praha" gives 12345.
    // The text itself is kept as typed and is what the property reads back.
    EXPECT_EQ(m.PSC_C, 12345);
    EXPECT_EQ(m.GetPropertyValue("PSC_txt_C"), "123 45@Praha");
    m.SetPropertyValue("PSC_txt_C", "@Brno");
    // With nothing before "@" the number becomes 0 and does not keep the earlier 12345.
    EXPECT_EQ(m.PSC_C, 0);
    m.SetPropertyValue("PSC_txt_C", " 0 ");
    EXPECT_EQ(m.GetPropertyValue("PSC_txt_C"), "");
}

TEST_F(Vlastnici, OwnersAreFoundByKindAndCode) {
    Tmajetky* a = majetek("1", "100", {{5, "A", "", "1"}});
    Tmajetky* b = majetek(" 2", "100 ", {{5, "A", "", "1"}, {6, "B", "c", ""}});
    Tmajetky* c = majetek("2", "100", {});
    EXPECT_EQ(mn_.NajdiMajetek("1", "100"), a);
    // Blanks around kind and code are ignored in the stored values and in the question, so owners
    // b and c both fit and the later one is returned.
    EXPECT_EQ(mn_.NajdiMajetek("2 ", " 100"), c);  // the last one
    EXPECT_EQ(mn_.NajdiMajetek("3", "100"), nullptr);

    // The answer pairs the stand row with its owner. Stand 5A1 is listed under a and b, and here
    // too the later owner wins.
    auto [porost, vlastnik] = mn_.NajdiMajetekPorostu(5, "A", "", " 1 ");
    EXPECT_EQ(vlastnik, b);
    ASSERT_NE(porost, nullptr);
    EXPECT_EQ(porost->ODD_DIL_POR(), "5A1");
    std::tie(porost, vlastnik) = mn_.NajdiMajetekPorostu(6, "B", "c", "");
    EXPECT_EQ(vlastnik, b);
    // The letter is compared with its case, so "b" does not find "B"; when nothing is found both
    // pointers are null.
    std::tie(porost, vlastnik) = mn_.NajdiMajetekPorostu(6, "b", "c", "");
    EXPECT_EQ(porost, nullptr);
    EXPECT_EQ(vlastnik, nullptr);
    // An owner without stands still has a stand set, only an empty one.
    EXPECT_NE(c->MajPoPorostech(), nullptr);
}

TEST_F(Vlastnici, StandsReadAsDesignationsUpToAHundred) {
    Tmajetky* m = majetek("1", "7", {{5, "A", "", "1"}, {5, "B", "c", ""}});
    EXPECT_EQ(m->GetPropertyValue("NamePorostu"), " 5A1 5Bc");
    // These 98 rows and the two above make exactly 100, the largest number still written out. The
    // next one, the 101st, turns the whole text into the notice.
    for (int i = 2; i < 100; ++i) pridejPorost(m, {i, "A", "", "1"});
    EXPECT_NE(m->NamePorostu(), "příliš mnoho");
    pridejPorost(m, {200, "A", "", "1"});
    EXPECT_EQ(m->MajPoPorostech()->MemberCount(), 101u);
    EXPECT_EQ(m->NamePorostu(), "příliš mnoho");
    // No manager list has been written for this owner, which reads as an empty text. An existing
    // list without stands reads as a single blank, as the next test shows.
    EXPECT_EQ(m->GetPropertyValue("NamePorostuOLH1"), "");
}

TEST_F(Vlastnici, StandsAreWrittenIntoAndMovedBetweenManagerLists) {
    Tmajetky* m = majetek("1", "7", {{5, "A", "", "1"}, {5, "B", "", "2"}, {6, "C", "d", ""}});
    TMajPoPorostechMN* porosty = m->MajPoPorostech();

    // Doubled and trailing blanks between designations do no harm; reading gives one blank before
    // each stand.
    EXPECT_TRUE(m->SetPropertyValue("NamePorostuOLH1", "5A1  5B2 "));
    EXPECT_TRUE(scripted_->texts().empty());
    EXPECT_EQ(m->GetPropertyValue("NamePorostuOLH1"), " 5A1 5B2");
    EXPECT_EQ(m->GetPropertyValue("NamePorostuOLH2"), " ");
    EXPECT_EQ(m->GetPropertyValue("NamePorostuOLH3"), " ");
    // The lists hold the stand set's own rows; the stand set stays first.
    EXPECT_EQ(m->SeznamOLH(1)->Member(0), porosty->Member(0));
    EXPECT_EQ(m->MajPoPorostech(), porosty);
    // The lists point to rows of the stand set and do not copy them, so filling a list must not
    // change the number of stands.
    EXPECT_EQ(porosty->MemberCount(), 3u);

    // Moving 5A1 to list 2 takes it out of list 1.
    m->SetPropertyValue("NamePorostuOLH2", "5A1");
    EXPECT_EQ(m->NamePorostuOLH(1), " 5B2");
    EXPECT_EQ(m->NamePorostuOLH(2), " 5A1");
    EXPECT_TRUE(scripted_->texts().empty());

    // A stand cannot leave a list by being left out.
    m->SetPropertyValue("NamePorostuOLH2", "6Cd");
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"V porostech OLH nelze mazat, pokud chcete ubrat porost, zapište jej k novému "
                                       "OLH. Oddělujte mezerou."});
    EXPECT_EQ(m->NamePorostuOLH(2), " 5A1");
    // Clears the messages collected so far, so that the next comparison sees only those of the
    // next write.
    scripted_->clearShown();

    // A malformed designation stops the write with nothing changed.
    m->SetPropertyValue("NamePorostuOLH3", "6Cd 12a");
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Chyba při vkládání porostu u OLH3:\"Jmeno porostu nebo porostni skupiny "
                                       "\"12a\" musí být označení dílce velkým písmenem.\""});
    // 6Cd is well formed and comes first, yet it was not entered: the whole text is taken apart
    // before any list is changed.
    EXPECT_EQ(m->NamePorostuOLH(3), " ");
    scripted_->clearShown();

    // A stand of another owner is reported and left out; the rest goes in.
    m->SetPropertyValue("NamePorostuOLH3", "9A1 6Cd 5B2");
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{" Porost \"9A1\" nepatří majiteli."});
    EXPECT_EQ(m->NamePorostuOLH(3), " 6Cd 5B2");
    // 5B2 was the only stand left in list 1 and moved to list 3, so list 1 still exists but is
    // empty.
    EXPECT_EQ(m->NamePorostuOLH(1), " ");
    EXPECT_EQ(m->NamePorostuOLH(2), " 5A1");
    EXPECT_EQ(porosty->MemberCount(), 3u);

    // Writing the value the list reads changes nothing and asks nothing.
    scripted_->clearShown();
    m->SetPropertyValue("NamePorostuOLH3", " 6Cd 5B2");
    EXPECT_TRUE(scripted_->texts().empty());
}

TEST_F(Vlastnici, ManagerOfAStand) {
    Tmajetky* m = majetek("1", "7", {{5, "A", "", "1"}, {5, "B", "", "2"}, {6, "C", "d", ""}});
    m->OLH_C = "100";
    m->OLH1_C = "101";
    m->OLH2_C = "102";
    m->OLH3_C = "103";
    m->SetNamePorostuOLH(1, "5A1 6Cd");
    // Takes 6Cd out of list 1 again, since writing a stand into one list removes it from the
    // others.
    m->SetNamePorostuOLH(2, "6Cd");
    // A stand in lists 1 and 3 at once (only from files written elsewhere).
    m->SeznamOLH(3)->AddElement(m->SeznamOLH(1)->Member(0));

    // List 3 wins over list 1 for a stand found in both, so OLH3_C is the answer. 6Cd is in list 2
    // and gets OLH2_C.
    EXPECT_EQ(mn_.OLHProPorost("1", "7", 5, "A", "", "1"), "103");
    EXPECT_EQ(mn_.OLHProPorost("1", "7", 6, "C", "d", ""), "102");
    // 5B2 is in no list and falls back to the owner's general OLH_C; blanks around the arguments
    // are ignored.
    EXPECT_EQ(mn_.OLHProPorost(" 1", "7 ", 5, "B", "", " 2 "), "100");
    // An owner that is not in the register gives an empty text, not an error.
    EXPECT_EQ(mn_.OLHProPorost("1", "8", 5, "A", "", "1"), "");
}

TEST_F(Vlastnici, TheRegisterComesBackFromAModelFileWithItsManagerLists) {
    Tmajetky* m = majetek("1", "7", {{5, "A", "", "1"}, {5, "B", "", "2"}, {6, "C", "d", ""}});
    m->OLH_C = "100";
    m->OLH2_C = "102";
    m->RodneCis_C = "560101/1234";
    m->SetPSC_txt_C("602 00@Brno");
    m->SetNamePorostuOLH(2, "5B2 6Cd");
    fptest::TempDir dir;
    const std::string soubor = (dir / "Majetky.Vmr").string();
    // The register is passed by address and still belongs to the fixture; 0 means that no backup
    // is kept.
    ASSERT_TRUE(UlozSouborModelu(&mn_, soubor, 0));

    std::unique_ptr<TElement> koren(NactiSouborModelu(soubor, true));
    auto* mn = dynamic_cast<TmajetkyMN*>(koren.get());
    ASSERT_NE(mn, nullptr);
    Tmajetky* n = mn->NajdiMajetek("1", "7");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->RodneCis_C, "560101/1234");
    EXPECT_EQ(n->PSC_C, 60200);
    EXPECT_EQ(n->NamePorostu(), " 5A1 5B2 6Cd");
    EXPECT_EQ(n->NamePorostuOLH(2), " 5B2 6Cd");
    // List 1 was empty when saved and comes back as an existing empty list, hence the blank.
    EXPECT_EQ(n->NamePorostuOLH(1), " ");
    // The lists hold the stand set's own rows again.
    EXPECT_EQ(n->SeznamOLH(2)->Member(0), n->MajPoPorostech()->Member(1));
    EXPECT_EQ(mn->OLHProPorost("1", "7", 6, "C", "d", ""), "102");
    // 5A1 was put in no list, so the general manager is found after loading as well.
    EXPECT_EQ(mn->OLHProPorost("1", "7", 5, "A", "", "1"), "100");
    // Moving a stand still works on the rows read back.
    n->SetNamePorostuOLH(1, "6Cd");
    EXPECT_EQ(n->NamePorostuOLH(2), " 5B2");
    EXPECT_EQ(n->MajPoPorostech()->MemberCount(), 3u);
}
