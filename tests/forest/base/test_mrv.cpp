// The management-set decision tables: look-ups by column, forest type, row
// number and species, the thinning percentage by age and the checks of the
// nature-protection columns.
#include "forest/base/LesCisVamMrv.h"

#include "forest/base/LesCisVam.h"
#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "platform/ui/scripted.h"

#include <gtest/gtest.h>

#include <map>

using namespace forest;
namespace ui = platform::ui;

namespace {

// Each test runs with the classes registered and a scripted user interface installed, so the
// messages that a refused value raises collect in scripted_ and can be compared as text.
class Mrv : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        scripted_ = ui::installScripted();
    }
    // Installing nullptr takes the scripted backend out again, so that the next test doesn't
    // inherit it.
    void TearDown() override { ui::installBackend(nullptr); }

    // Appends a row and returns it as T. NovyPrvek makes the new row the current one, which is why
    // AktualniPrvek must follow it at once. The cast gives nullptr if the set creates rows of
    // another type, and the callers use the result unchecked.
    template <class T>
    static T* radek(TLesniMnozina& mn, const std::string& jmeno) {
        mn.NovyPrvek(jmeno);
        return dynamic_cast<T*>(mn.AktualniPrvek());
    }

    std::shared_ptr<ui::ScriptedBackend> scripted_;
};

}  // namespace

TEST_F(Mrv, ColumnValueStepsDownPastEmptyColumns) {
    THospSoubMrv r;
    EXPECT_TRUE(r.SetPropertyValue("SlHospSoub3", "13"));
    // Columns 5 and 4 are empty, so the search goes down to column 3. From column 2 it meets
    // nothing down to column 0 and gives an empty text.
    EXPECT_EQ(r.HodnotaSloupce(5), "13");
    EXPECT_EQ(r.HodnotaSloupce(3), "13");
    EXPECT_EQ(r.HodnotaSloupce(2), "");
    EXPECT_TRUE(r.SetPropertyValue("SlHospSoub20", "7"));
    EXPECT_EQ(r.HodnotaSloupce(20), "7");
    EXPECT_EQ(r.HodnotaSloupce(25), "7");
    EXPECT_EQ(r.HodnotaSloupce(19), "13");
    // A negative column is answered with an empty text, not with an error.
    EXPECT_EQ(r.HodnotaSloupce(-1), "");
    // Column 0 takes part in the search: 2 and 1 are empty, so column 2 now yields "1". The
    // indexed setter and the named property reach the same cell.
    r.SetSlHospSoub(0, "1");
    EXPECT_EQ(r.HodnotaSloupce(2), "1");
    EXPECT_EQ(r.GetPropertyValue("SlHospSoub0"), "1");
    THospSoubMrv prazdny;
    EXPECT_EQ(prazdny.HodnotaSloupce(5), "");
}

TEST_F(Mrv, RowByNumberIsTheLastRowOfThatNumber) {
    THospSoubMrvMN mn;
    radek<THospSoubMrv>(mn, "a")->CisRad1 = 4;
    radek<THospSoubMrv>(mn, "b")->CisRad1 = 7;
    radek<THospSoubMrv>(mn, "c")->CisRad1 = 4;
    // The result is a zero-based position, not a row number. Number 4 stands at positions 0 and 2
    // and the later one wins; an unknown number gives -1.
    EXPECT_EQ(mn.RadekPodleCisla(4), 2);
    EXPECT_EQ(mn.RadekPodleCisla(7), 1);
    EXPECT_EQ(mn.RadekPodleCisla(5), -1);
    EXPECT_EQ(mn.Radek(1)->CisRad1, 7);
    // Valid positions are 0 to 2 here. One past the end and -1 both give nullptr, so the -1 of a
    // failed look-up can be passed on to Radek if its result is then checked.
    EXPECT_EQ(mn.Radek(3), nullptr);
    EXPECT_EQ(mn.Radek(-1), nullptr);
}

TEST_F(Mrv, ForestTypeColumnTriesTheWholeTypeThenItsGroup) {
    TLesTypMrvMN mn;
    auto* a = radek<TLesTypMrv>(mn, "1");
    // The look-up returns the column of the matching cell, whichever row it is in. A full type
    // such as 3K1 takes precedence over its group 3K, although the group stands in a later column.
    a->SetSlLesTyp(2, "3K1");
    a->SetSlLesTyp(4, "3K");
    a->SetSlLesTyp(6, "5S");
    auto* b = radek<TLesTypMrv>(mn, "2");
    EXPECT_TRUE(b->SetPropertyValue("SlLesTyp9", "5S"));
    b->SetSlLesTyp(20, "0X9");

    // Letter case and blanks, even those inside the type, make no difference to the match.
    EXPECT_EQ(mn.SloupecLesnihoTypu("3k1"), 2);
    EXPECT_EQ(mn.SloupecLesnihoTypu(" 3 K 1 "), 2);
    EXPECT_EQ(mn.SloupecLesnihoTypu("3K2"), 4);     // only the group is listed
    EXPECT_EQ(mn.SloupecLesnihoTypu("5S1"), 9);     // the last cell listing it wins
    EXPECT_EQ(mn.SloupecLesnihoTypu("0X9"), 20);
    EXPECT_EQ(mn.SloupecLesnihoTypu("7Z1"), -1);
    EXPECT_EQ(mn.SloupecLesnihoTypu(""), -1);       // the empty cells do not count
    // A single character is too short to name a group, so "3" doesn't match the cells that begin
    // with it.
    EXPECT_EQ(mn.SloupecLesnihoTypu("3"), -1);
}

TEST_F(Mrv, SpeciesListsAreMatchedPieceByPiece) {
    TDrKtgMrv r;
    r.ZkrDrev = "SM, BK ,JD";
    r.DrevPodpur = "JR,LP";
    // The list is cut at the commas and the blanks around a piece are dropped. The second argument
    // picks the list: false searches ZkrDrev, true searches DrevPodpur.
    EXPECT_TRUE(r.ObsahujeDrevinu("BK", false));
    EXPECT_TRUE(r.ObsahujeDrevinu("SM", false));
    // "B" is only a part of "BK"; a plain substring search would wrongly find it.
    EXPECT_FALSE(r.ObsahujeDrevinu("B", false));
    EXPECT_FALSE(r.ObsahujeDrevinu("LP", false));
    EXPECT_TRUE(r.ObsahujeDrevinu("LP", true));
    EXPECT_FALSE(r.ObsahujeDrevinu("JD", true));

    TProbirkaMrv p;
    p.Drevina = "SM,MD";
    EXPECT_TRUE(p.ObsahujeDrevinu("MD"));
    EXPECT_FALSE(p.ObsahujeDrevinu("SMMD"));
    p.Drevina = "";
    // An empty list counts as one empty piece, so it matches an empty species and no other.
    EXPECT_TRUE(p.ObsahujeDrevinu(""));
    EXPECT_FALSE(p.ObsahujeDrevinu("SM"));
}

TEST_F(Mrv, ThinningPercentageByAge) {
    TProbirkaMrv p;
    // Column n holds 10 * n, except the two columns the cases below rely on.
    for (int n = 1; n <= 19; ++n) p.SetProcTV(n, 10 * n);
    // The changed columns give uneven slopes: 2 points a year between ProcTV2 and ProcTV3, and 8
    // between ProcTV18 and ProcTV19.
    EXPECT_TRUE(p.SetPropertyValue("ProcTV2", "10"));
    p.SetProcTV(3, 20);
    p.SetProcTV(18, 150);
    EXPECT_EQ(p.GetPropertyValue("ProcTV19"), "190");

    struct Pripad {
        int vek, procento;
    };
    // ProcTVn belongs to age 5 * n + 5, so ProcTV1 is age 10 and ProcTV19 is age 100. Between two
    // such ages the line through the two preceding columns is carried on, not drawn towards the
    // next column: age 22 gives 20 + 2 * 2 = 24, though ProcTV4 is 40. The same rule takes age 104
    // to 190 + 4 * 8 = 222, before age 105 drops back to 190.
    for (const Pripad& c : {
             Pripad{20, 20},    // ProcTV3 itself
             Pripad{22, 24},    // (20 * 7 - 10 * 2) / 5: the line through ages 15 and 20, continued
             Pripad{25, 40},    // ProcTV4
             Pripad{13, 10},    // (10 * 8 - 10 * 3) / 5
             Pripad{10, 10},    // ProcTV1
             Pripad{7, 10},     // below 10: ProcTV1
             Pripad{0, 10},
             Pripad{-30, 10},
             Pripad{100, 190},  // ProcTV19
             Pripad{102, 206},  // (190 * 7 - 150 * 2) / 5: the last line continued
             Pripad{104, 222},
             Pripad{105, 190},  // flat from 105 on
             Pripad{160, 190},
         })
        EXPECT_EQ(p.ProcentoPodleVeku(c.vek), c.procento) << c.vek;

    // Rounded to the nearest integer: (3 * 6 - 0 * 1) / 5 = 3.6 gives 4.
    TProbirkaMrv q;
    // ProcTV1 is left unset and counts as 0.
    q.SetProcTV(2, 3);
    EXPECT_EQ(q.ProcentoPodleVeku(16), 4);
    q.SetProcTV(1, 1);
    q.SetProcTV(2, 0);
    // The result isn't held at zero, and -0.8 is rounded to -1 where truncation would give 0.
    EXPECT_EQ(q.ProcentoPodleVeku(19), -1);  // (0 * 9 - 1 * 4) / 5 = -0.8: a falling line goes on falling
}

TEST_F(Mrv, JointMatchingSwitchOfTheSpeciesAndCategorySet) {
    TDrKtgMrvMN mn;
    // The switch is stored as an integer, 3 for true and 2 for false, with the property
    // KTGaZvlStDohromady as its True/False view. A new set starts with 3, and 0 also reads as
    // true.
    EXPECT_EQ(mn.iKTGaZvlStDohromady, 3);
    EXPECT_EQ(mn.GetPropertyValue("KTGaZvlStDohromady"), "True");
    EXPECT_TRUE(mn.SetPropertyValue("KTGaZvlStDohromady", "False"));
    EXPECT_EQ(mn.GetPropertyValue("iKTGaZvlStDohromady"), "2");
    mn.iKTGaZvlStDohromady = 0;
    EXPECT_TRUE(mn.GetKTGaZvlStDohromady());
}

TEST_F(Mrv, ProtectionColumnsAcceptNumbersOrV) {
    struct Pripad {
        const char* sloupec;
        const char* zapsano;
        const char* ulozeno;  // nullptr: refused, the old value stays
        const char* zprava;
    };
    // EVL, NPP and NPR take several numbers divided by slashes; the other columns take one number.
    // The two texts follow that split and are appended to the column's name.
    const char* jedna = " může být jen číslo nebo písmeno \"V\".";
    const char* seznam = " může být jen číslo, čísla oddělená lomítkem nebo písmeno \"V\".";
    // Accepted text is tidied before it is stored: blanks go, a backslash becomes a slash, outer
    // slashes are dropped and "v" turns into "V". Inner double slashes and leading zeros stay, as
    // the value is kept as text. An empty text is accepted, a lone slash is not, and V can't be
    // combined with anything.
    const Pripad pripady[] = {
        {"EVLmrv", "/12\\3/", "12/3", nullptr},
        {"EVLmrv", "/", nullptr, seznam},
        {"EVLmrv", "", "", nullptr},
        {"NPPmrv", " v ", "V", nullptr},
        {"NPRmrv", "1//2", "1//2", nullptr},
        {"NPRmrv", "1,2", nullptr, seznam},
        {"NPPmrv", "V/1", nullptr, seznam},
        {"POmrv", "v", "V", nullptr},
        {"POmrv", "1a", nullptr, jedna},
        {"CHKOmrv", " 1 2 ", "12", nullptr},
        {"CHKO_Zmrv", "1/2", nullptr, jedna},
        {"NPmrv", "", "", nullptr},
        {"NP_Zmrv", "x", nullptr, jedna},
        {"PPmrv", "007", "007", nullptr},
        {"PRmrv", "VV", nullptr, jedna},
        {"SCHUmrv", "3", "3", nullptr},
    };
    const std::map<std::string, std::string> nazvy = {
        {"EVLmrv", "EVL"}, {"NPPmrv", "NPP"}, {"NPRmrv", "NPR"}, {"POmrv", "PO"}, {"CHKOmrv", "CHKO"},
        {"CHKO_Zmrv", "CHKO_Z"}, {"NPmrv", "NP"}, {"NP_Zmrv", "NP_Z"}, {"PPmrv", "PP"}, {"PRmrv", "PR"},
        {"SCHUmrv", "SCHU"}};
    for (const Pripad& p : pripady) {
        TDrKtgMrv r;
        // Starting from "5" lets a refused write be told from one that empties the column.
        r.SetPropertyValue(p.sloupec, "5");
        scripted_->clearShown();
        r.SetPropertyValue(p.sloupec, p.zapsano);
        if (p.ulozeno) {
            EXPECT_EQ(r.GetPropertyValue(p.sloupec), p.ulozeno) << p.sloupec << " " << p.zapsano;
            EXPECT_TRUE(scripted_->texts().empty()) << p.sloupec << " " << p.zapsano;
        } else {
            EXPECT_EQ(r.GetPropertyValue(p.sloupec), "5") << p.sloupec << " " << p.zapsano;
            // A refusal shows exactly one message, and it names the column without its "mrv"
            // ending.
            EXPECT_EQ(scripted_->texts(), std::vector<std::string>{nazvy.at(p.sloupec) + p.zprava})
                << p.sloupec << " " << p.zapsano;
        }
    }
}

TEST_F(Mrv, RowsPublishTheirColumnsInOrder) {
    const fw::ClassInfo& hs = THospSoubMrv::staticClass();
    EXPECT_GE(hs.indexOfProp("SlHospSoub20"), 0);
    // A distance of 21 leaves room for columns 0 to 20 directly after CisRad1.
    EXPECT_EQ(hs.indexOfProp("SlHospSoub20") - hs.indexOfProp("CisRad1"), 21);
    const fw::ClassInfo& dk = TDrKtgMrv::staticClass();
    EXPECT_EQ(dk.indexOfProp("EVLmrv") + 10, dk.indexOfProp("SCHUmrv"));
    EXPECT_EQ(dk.indexOfProp("SCHUmrv") + 1, dk.indexOfProp("ZkrDrev"));
    const fw::ClassInfo& pr = TProbirkaMrv::staticClass();
    EXPECT_EQ(pr.indexOfProp("ProcTV1") + 18, pr.indexOfProp("ProcTV19"));
    // indexOfProp gives -1 for an unknown name. The thinning columns count from 1, unlike
    // SlHospSoub, which starts at 0.
    EXPECT_EQ(pr.indexOfProp("ProcTV0"), -1);
    EXPECT_EQ(TLesTypMrv::staticClass().indexOfProp("SlLesTyp21"), -1);

    TSpecPodHSMrv s;
    EXPECT_TRUE(s.SetPropertyValue("ZastoupHS", "40"));
    EXPECT_TRUE(s.SetPropertyValue("PodminHS", "DR_ZKR = 'SM'"));
    EXPECT_EQ(s.ZastoupHS, 40);
    EXPECT_EQ(s.PodminHS, "DR_ZKR = 'SM'");
}
