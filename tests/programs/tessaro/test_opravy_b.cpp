// Run B of the batch corrections: the areas of the GIS area table, then the
// ticked corrections in run B's order.
#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/LesFerum.h"
#include "platform/fs/settings.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/Opravy.h"
#include "tests/exchange/ferum_tabulky.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using platform::db::FieldType;

class OpravyB : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        forest::registerLesFerum();
        tessaro::VychoziVolby();
        celek_.PolePrubehu = &pole_;
        stdfs::copy_file(stdfs::path(FP_BIN_DIR) / "P0110NAC.INI", program() / "P0110NAC.INI");
        // The suite settings are one object shared by the whole process. A copy is kept and put
        // back in TearDown, so the temporary windowsDir does not reach other tests.
        puvodni_ = platform::SuiteSettings::current();
        platform::SuiteSettings::current().windowsDir = dir_.path() / "windows";
        stdfs::create_directories(dir_.path() / "windows");
    }
    void TearDown() override {
        tessaro::VychoziVolby();
        platform::SuiteSettings::current() = puvodni_;
        TessaroFixture::TearDown();
    }
    stdfs::path cil() const { return data().parent_path() / "cil"; }
    // The first stand group's area of every compartment of the target.
    std::vector<std::string> plochy() {
        zapisQdn("PATH=" + cil().string(), "NE");
        std::vector<std::string> out;
        forest::TOvr98 modul;
        modul.TB_ODD.open();
        for (modul.TB_ODD.first(); !modul.TB_ODD.eof();) {
            auto odd = forest::NactiOddeleni_DB98(modul, false);
            auto* psk = odd->DilecDlePoradi(0)->PorostDlePoradi(0)->PorostniSkupinaDlePoradi(0);
            out.push_back(std::to_string(odd->GetODD()) + ":" + platform::text::floatToText(psk->Plocha()));
        }
        return out;
    }
    forest::TLesniCelek celek_;
    platform::SuiteSettings puvodni_;
};

TEST_F(OpravyB, AreasAreLoadedAndTheTickedCorrectionsRunInRunBsOrder) {
    zalozData(data(), {1, 2});
    kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", cil());
    // One row for each compartment's only group. The areas 1.5 and 0.7 are given with a point and
    // come back from floatToText with a decimal comma, as "1:1,5" and "2:0,7".
    zapisTabulkuFerumu(dir_.path() / "gis" / "P0110.DBF",
                       {{"ODDELENI", FieldType::Integer, 4}, {"DILEC", FieldType::Alpha, 3},
                        {"POROST", FieldType::Alpha, 3}, {"SKUPINA", FieldType::Alpha, 6},
                        {"CISLO", FieldType::Integer, 6}, {"PLOCHA", FieldType::Float, 8, 2},
                        {"VLASTNIK", FieldType::Integer, 6}},
                       {{"1", "a", "1", "1", "1", "1.5", "100023"}, {"2", "a", "1", "1", "1", "0.7", "100023"}});
    forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + data().string());
    zapisQdn("PATH=" + cil().string(), "NE");
    // The answer is tied to the exact text of the question, which names compartment 1, and gives
    // the folder of the table, not the file.
    scripted_->answer("Vyhledej P0110.DBF ve které je oddělení 1 .", (dir_.path() / "gis").string());
    tessaro::NastavVolbu("Ch_barDleMZjZas", true);
    tessaro::NastavVolbu("Ch_ImisKarben", true);
    tessaro::NastavVolbu("Ch_DopProb", true);
    tessaro::NastavVolbu("Ch_TVkromeInduktivnichATezeb", true);
    EXPECT_TRUE(tessaro::NactiPlochyAProvedUpravy(celek_));
    EXPECT_EQ(plochy(), (std::vector<std::string>{"1:1,5", "2:0,7"}));
    // Exactly one line shows that run B was used: run A has this correction at two steps. The
    // ImisKarben text without the "2" tells the runs apart in the same way.
    EXPECT_EQ(std::count(pole_.texty.begin(), pole_.texty.end(), "Doplňuju barDleMZjZas oddělení 1"), 1);
    EXPECT_TRUE(pole_.ma("Doplňuju ImisKarben oddělení 2"));
    EXPECT_FALSE(pole_.ma("Doplňuju ImisKarben2 oddělení 2"));
}

}  // namespace
}  // namespace fptest
