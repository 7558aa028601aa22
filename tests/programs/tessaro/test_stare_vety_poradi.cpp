// Old plan records into generation 98 with the stand groups ordered by the
// GIS area table: the table is looked up for the first compartment only.
#include <fstream>

#include "exchange/LesFerum.h"
#include "programs/tessaro/StareVety.h"
#include "tests/exchange/ferum_tabulky.h"
#include "tests/forest/db/lhp160_zaznamy.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using platform::ui::ScriptedBackend;

// Each case starts from a generation 98 target that already holds compartment 7 and a plan object
// that logs into pole_. The dialogs are scripted, and kolik() then tells how often the user was
// asked.
class StareVetyPoradi : public TessaroFixture {
protected:
    // The base SetUp() runs first, since the lines after it use the folder and the settings file
    // it prepares.
    void SetUp() override {
        TessaroFixture::SetUp();
        forest::registerLesFerum();
        celek_.PolePrubehu = &pole_;
        zalozData(cil(), {7});
        zapisQdn("PATH=" + cil().string(), "NE");
    }
    stdfs::path cil() const { return dir_.path() / "k" / "zdroj"; }
    // A record file of the compartments, one species record each.
    std::string soubor(const std::string& jmeno, std::initializer_list<int> oddeleni) {
        const stdfs::path p = dir_.path() / jmeno;
        std::ofstream f(p, std::ios::binary);
        for (int o : oddeleni)
            f << zaznamLHP160({{1, "ABCDE"}, {2, "1"}, {7, std::to_string(o)}, {8, "a"}, {10, "101"}, {16, "1"},
                               {17, "250"}, {18, "60"}, {23, "SM"}, {24, "50"}})
              << "\r\n";
        return p.string();
    }
    // An empty text counts everything shown of that kind; otherwise the text must match in full.
    std::size_t kolik(ScriptedBackend::Shown::What co, const std::string& text = {}) const {
        std::size_t n = 0;
        for (const auto& s : scripted_->shown())
            if (s.what == co && (text.empty() || s.text == text)) ++n;
        return n;
    }

    forest::TLesniCelek celek_;
};

TEST_F(StareVetyPoradi, NoTableKnownShowsTheMessageOnceAndOrdersNothing) {
    const auto soubory = std::vector<std::string>{soubor("LHC.01V", {12, 13}), soubor("LHC.02V", {14})};
    // The replies stand in the order in which the run asks: the question about emptying comes
    // before the folder.
    scripted_->answer("Ano");       // the target emptied
    scripted_->answer("<cancel>");  // the folder of the area table
    EXPECT_TRUE(tessaro::KonverzeStareVetyDoKev98SPoradim(celek_, soubory));
    // Three compartments in two files lead to one folder dialog, so the cancelled choice is
    // remembered across files as well.
    EXPECT_EQ(kolik(ScriptedBackend::Shown::What::Folder), 1u);
    EXPECT_EQ(kolik(ScriptedBackend::Shown::What::Message, "Oddělení \"12\" neni v P0110."), 1u);
    EXPECT_EQ(kolik(ScriptedBackend::Shown::What::Message), 1u);
    EXPECT_EQ(obsah98(cil()).size(), 4u);
}

TEST_F(StareVetyPoradi, TheTableOfTheFirstCompartmentServesTheRest) {
    // The table lists compartment 12 but not 13. The run must still finish without a second folder
    // dialog and without a message for 13.
    zapisTabulkuFerumu(dir_.path() / "gis" / "P0110.DBF", sloupceP0110(), {{"12", "a", "1", "1", "1", "2"}});
    const auto soubory = std::vector<std::string>{soubor("LHC.01V", {12, 13})};
    scripted_->answer("Ano");
    scripted_->answer("Vyhledej P0110.DBF ve které je oddělení 12 .", (dir_.path() / "gis").string());
    EXPECT_TRUE(tessaro::KonverzeStareVetyDoKev98SPoradim(celek_, soubory));
    EXPECT_EQ(kolik(ScriptedBackend::Shown::What::Folder), 1u);
    EXPECT_EQ(kolik(ScriptedBackend::Shown::What::Message), 0u);
    // The stored path ends in "\P0110.dbf" whatever the case of the file on disk, here P0110.DBF.
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "FERUM", ""), (dir_.path() / "gis").string() + "\\P0110.dbf");
}

}  // namespace
}  // namespace fptest
