// The conditional edit and the text replacement over a data set.
#include "programs/tessaro/PodmUpravy.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

// The source holds compartments 1 and 2 and the target holds 9. Since 9 is in none of the expected
// results, each run has to replace the target's contents and not add to them. "Ano" is the answer
// prepared for the run's question.
class PodmUpravy : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        celek_.PolePrubehu = &pole_;
        zalozData(data(), {1, 2});
        zalozData(cil(), {9});
        forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + data().string());
        zapisQdn("PATH=" + cil().string(), "NE");
        scripted_->answer("Ano");
    }
    stdfs::path cil() const { return data().parent_path() / "cil"; }
    forest::TLesniCelek celek_;
};

TEST_F(PodmUpravy, TheReplacementWorksOnStandAndGroupTextsWithoutSearchingTheResultAgain) {
    forest::TLHCMoje lhc;
    forest::TOddeleni* odd = noveOddeleni(lhc, 1, 50);
    auto* por = odd->DilecDlePoradi(0)->PorostDlePoradi(0);
    auto* psk = por->PorostniSkupinaDlePoradi(0);
    por->SetPOR_TEXT_Vse("aab");
    psk->PSK_TEXT = "xaab";
    // In "aab" the match at the second letter gives "ab". That result contains "ab" again, and a
    // second search would shorten it to "b".
    tessaro::NahradText(*odd, "ab", "b");
    EXPECT_EQ(por->POR_TEXT_Vse(), "ab");
    EXPECT_EQ(psk->PSK_TEXT, "xab");
    // An empty search text matches nothing and leaves the texts as they are.
    tessaro::NahradText(*odd, "", "z");
    EXPECT_EQ(por->POR_TEXT_Vse(), "ab");
}

TEST_F(PodmUpravy, AllFieldsEmptyCopiesTheDataSet) {
    EXPECT_TRUE(tessaro::UpravyDlePodminek(celek_, "", "", "", "", ""));
    EXPECT_EQ(obsah98(cil()), (std::vector<std::string>{"41 Lhota", "1:41/100", "2:42/100"}));
    EXPECT_TRUE(pole_.ma("Pro podminky načteno oddělení 2"));
    EXPECT_TRUE(pole_.ma("Ukládám po podmínkách oddělení 2"));
}

TEST_F(PodmUpravy, TheConditionSetsTheValueWhereItHolds) {
    // The comparison is strict: compartment 1 with VEK 41 stays, compartment 2 with 42 gets 77.
    EXPECT_TRUE(tessaro::UpravyDlePodminek(celek_, "VEK > 41 AND DR_ZKR = 'SM'", "VEK", "77", "", ""));
    EXPECT_EQ(obsah98(cil()), (std::vector<std::string>{"41 Lhota", "1:41/100", "2:77/100"}));
}

TEST_F(PodmUpravy, AReplacementOfBlanksAloneCountsAsNone) {
    // An empty condition holds everywhere, so both compartments get VEK 5. The search text of two
    // blanks is treated as absent, and the "x" is not used.
    EXPECT_TRUE(tessaro::UpravyDlePodminek(celek_, "", "VEK", "5", "  ", "x"));
    EXPECT_EQ(obsah98(cil()), (std::vector<std::string>{"41 Lhota", "1:5/100", "2:5/100"}));
}

}  // namespace
}  // namespace fptest
