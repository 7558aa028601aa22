// The area and harvest runs over generation-98 data sets and GIS tables
// written here, with the shipped mapping files: the folder chooser shown for
// the first compartment and again after a missing one, what a compartment
// missing from the table gets, a run ended by the chooser or by an unusable
// mapping file, and the harvest areas in the target; the window's buttons.
#include <gtest/gtest.h>

#include "exchange/LesFerum.h"
#include "forest/base/LesniFunkce.h"
#include "platform/fs/settings.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/NacteniPloch.h"
#include "programs/tessaro/Tess_hl.h"
#include "tests/exchange/ferum_tabulky.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using platform::db::FieldType;
using platform::ui::ScriptedBackend;

const std::vector<SloupecFerumu> sloupce110 = {
    {"ODDELENI", FieldType::Integer, 4}, {"DILEC", FieldType::Alpha, 3},  {"POROST", FieldType::Alpha, 3},
    {"SKUPINA", FieldType::Alpha, 6},    {"CISLO", FieldType::Integer, 6}, {"PLOCHA", FieldType::Float, 8, 2},
    {"VLASTNIK", FieldType::Integer, 6}};

class NacteniPloch : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        forest::registerLesFerum();
        celek_.PolePrubehu = &pole_;
        for (const char* ini : {"P0110NAC.INI", "P0135NAC.INI"})
            stdfs::copy_file(stdfs::path(FP_BIN_DIR) / ini, program() / ini);
        puvodni_ = platform::SuiteSettings::current();
        platform::SuiteSettings::current().windowsDir = dir_.path() / "windows";
        stdfs::create_directories(dir_.path() / "windows");
        tessaro::NastavOtazkuZalohy([this](const tessaro::DotazNaZalohu&) {
            ++zaloh_;
            return std::string("ZALX");
        });
    }
    void TearDown() override {
        tessaro::NastavOtazkuZalohy(nullptr);
        platform::SuiteSettings::current() = puvodni_;
        TessaroFixture::TearDown();
    }

    stdfs::path S() const { return data(); }
    stdfs::path gis() const { return dir_.path() / "gis"; }
    // Source and target the same folder: the run makes a new one.
    void zdrojACil() {
        forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + S().string());
        zapisQdn("PATH=" + S().string(), "NE");
    }
    // The source: compartments 1 to 3, each with group 1 of 2 ha whose
    // owner number is 777.
    void zdroj() {
        zalozData(S(), {});
        zapisQdn("PATH=" + S().string(), "NE");
        forest::TOvr98 modul;
        forest::TLHCMoje lhc;
        lhc.LHC_KOD = 41;
        for (int cislo : {1, 2, 3}) {
            forest::TOddeleni* odd = noveOddeleni(lhc, cislo, 40 + cislo);
            odd->DilecDlePoradi(0)->PorostDlePoradi(0)->PorostniSkupinaDlePoradi(0)->PridejCisloVlastnika("777");
            ASSERT_TRUE(forest::UlozOddeleni_DB98(*odd, modul, false));
        }
    }
    // Per compartment of a data set: each group "PSK=area/owner numbers",
    // the storey's felling area, and each non-stocked row "Bnumber=area".
    std::vector<std::string> plochy(const stdfs::path& slozka) {
        auto out = popisOddeleni(
            slozka,
            [](forest::TOddeleni& odd) {
                std::string s = std::to_string(odd.GetODD()) + ":";
                for (int d = 0; auto* dil = odd.DilecDlePoradi(d); ++d)
                    for (int p = 0; auto* por = dil->PorostDlePoradi(p); ++p) {
                        for (int i = 0; auto* psk = por->PorostniSkupinaDlePoradi(i); ++i)
                            s += " " + forest::BezMezer(psk->GetPSK()) + "=" +
                                 platform::text::floatToText(psk->Plocha()) + "/" + psk->CISLO_TEL_Lom() + " TO " +
                                 platform::text::floatToText(psk->EtazDlePoradi(0)->TO_P);
                        for (int i = 0; auto* b = por->BezlesiDlePoradi(i); ++i)
                            s += " B" + b->GetPropertyValue("BZL") + "=" + platform::text::floatToText(b->Plocha());
                    }
                return s;
            },
            false);
        out.erase(out.begin());  // the unit
        return out;
    }
    std::vector<ScriptedBackend::Shown> dialogy(ScriptedBackend::Shown::What co) const {
        std::vector<ScriptedBackend::Shown> out;
        for (const auto& s : scripted_->shown())
            if (s.what == co) out.push_back(s);
        return out;
    }

    forest::TLesniCelek celek_;
    platform::SuiteSettings puvodni_;
    int zaloh_ = 0;
};

TEST_F(NacteniPloch, AreasOwnersAndLandRowsGoIntoANewFolder) {
    zdroj();
    zapisTabulkuFerumu(gis() / "P0110.DBF", sloupce110,
                       {{"1", "a", "1", "1", "1", "1.5", "100023"},
                        {"1", "a", "1", "250", "2", "0.3", "100023"},
                        {"3", "a", "1", "1", "3", "2.5", "200001"}});
    zdrojACil();
    scripted_->answer("Vyhledej P0110.DBF ve které je oddělení 1 .", gis().string());
    scripted_->answer("Ne");  // compartment 2 is not in the table
    scripted_->answer("Vyhledej P0110.DBF ve které je oddělení 3 .", gis().string());
    EXPECT_TRUE(tessaro::NactiPlochyZP0110(celek_));

    // The chooser for the first compartment and again after the missing one.
    EXPECT_EQ(dialogy(ScriptedBackend::Shown::What::Folder).size(), 2u);
    EXPECT_TRUE(pole_.ma("Z kevu 98 načteno oddělení 3"));
    const auto zpravy = scripted_->texts();
    EXPECT_NE(std::find(zpravy.begin(), zpravy.end(), "Oddělení \"2\" neni v P0110."), zpravy.end());
    EXPECT_EQ(zaloh_, 1);
    // The converted data in the source's folder, the original beside it;
    // compartment 2 has its owner numbers emptied (the reset sum; the data
    // set stores an empty set as the number 0).
    EXPECT_EQ(plochy(S()), (std::vector<std::string>{"1: 1=1,5/100023 TO 0 B250=0,3", "2: 1=2/0 TO 0",
                                                     "3: 1=2,5/200001 TO 0"}));
    EXPECT_EQ(plochy(S().parent_path() / "zdroj(1)"),
              (std::vector<std::string>{"1: 1=2/777 TO 0", "2: 1=2/777 TO 0", "3: 1=2/777 TO 0"}));
}

TEST_F(NacteniPloch, LeavingTheChooserEndsTheRunWithTheSourceUntouched) {
    zdroj();
    zdrojACil();
    scripted_->answer("<cancel>");
    EXPECT_FALSE(tessaro::NactiPlochyZP0110(celek_));
    EXPECT_EQ(zaloh_, 0);
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "DATA", ""), "PATH=" + S().string());
    std::vector<std::string> zpravy;
    for (const auto& z : dialogy(ScriptedBackend::Shown::What::Message)) zpravy.push_back(z.text);
    // The chooser left: the query has no columns, so the check of the mapping
    // file fails on the first field and the run ends through the frame.
    ASSERT_EQ(zpravy.size(), 4u);
    EXPECT_EQ(zpravy[0], "Oddělení \"1\" neni v P0110.");
    EXPECT_EQ(zpravy[1], "V souboru " + (program() / "P0110NAC.INI").string() +
                             ", na pravé straně sekce podminkypolozekVyberu_P0110_skupina je polozka ODDELENI, která "
                             "není v tabulce .");
    EXPECT_EQ(zpravy[2], "V souboru " + (program() / "P0110NAC.INI").string() +
                             " není v pořádku připojení na tabulku ");
    EXPECT_EQ(zpravy[3].rfind("Převod nebyl dokončen.", 0), 0u);
    EXPECT_EQ(plochy(S()), (std::vector<std::string>{"1: 1=2/777 TO 0", "2: 1=2/777 TO 0", "3: 1=2/777 TO 0"}));
}

TEST_F(NacteniPloch, AnUnusableMappingFileEndsTheRunBeforeTheTargetIsMade) {
    zdroj();
    zdrojACil();
    std::string ini = readFile(program() / "P0110NAC.INI");
    ini.replace(ini.find("TAB_FIELD:PLOCHA"), 9, "SOUCET");
    writeFile(program() / "P0110NAC.INI", ini);
    tessaro::HlavniOkno okno;
    okno.Stiskni("Button7");
    EXPECT_EQ(okno.Edit1(), "Operace nebyla dokončena.");
    const auto zpravy = scripted_->texts();
    ASSERT_FALSE(zpravy.empty());
    EXPECT_EQ(zpravy.back(), "V souboru " + (program() / "P0110NAC.INI").string() +
                                 " není v pořádku připojení na tabulku. ");
    EXPECT_FALSE(stdfs::exists(S().parent_path() / "zdroj(1)"));
    EXPECT_TRUE(dialogy(ScriptedBackend::Shown::What::Folder).empty());
}

TEST_F(NacteniPloch, HatchedFellingAreasOfTheHarvestTable) {
    zdroj();
    zapisTabulkuFerumu(gis() / "P0135.DBF",
                       {{"ODDELENI", FieldType::Integer, 4},
                        {"DILEC", FieldType::Alpha, 3},
                        {"POROST", FieldType::Alpha, 3},
                        {"SKUPINA", FieldType::Alpha, 6},
                        {"CISLO", FieldType::Integer, 6},
                        {"PLOCHA", FieldType::Float, 8, 2},
                        {"KOD_SRF", FieldType::Integer, 6}},
                       {{"1", "a", "1", "1", "1", "0.5", "1"},
                        {"1", "a", "1", "1", "2", "0.25", "31002"},
                        {"2", "a", "1", "1", "3", "0.5", "99"},
                        {"3", "a", "1", "1", "4", "0.5", "31006"}});
    zdrojACil();
    scripted_->answer(gis().string());
    // The window asks its own backup question.
    scripted_->answer("Dotaz na zálohování",
                      "Původní zdroj ponechat v \"" + (S().parent_path() / "zdroj(1)").string() + "\"");
    tessaro::HlavniOkno okno;
    okno.Stiskni("Button12");
    EXPECT_EQ(okno.Edit1(), "Z kevu98 do kevu98 nacteni P0135 ukončeno.");
    EXPECT_EQ(dialogy(ScriptedBackend::Shown::What::Folder).size(), 1u);
    EXPECT_EQ(plochy(S()), (std::vector<std::string>{"1: 1=2/777 TO 0,75", "2: 1=2/777 TO 0", "3: 1=2/777 TO 0"}));
}

}  // namespace
}  // namespace fptest
