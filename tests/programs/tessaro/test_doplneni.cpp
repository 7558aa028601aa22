// The whole-unit completions of the main window, each run on a small data set.
#include "platform/db/table.h"
#include "programs/tessaro/Doplneni.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

// Every test starts with a source of compartments 1 and 2 and a target holding only compartment 9,
// so a 9 found afterwards would mean that the target had not been emptied.
class Doplneni : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        celek_.PolePrubehu = &pole_;
        zalozData(data(), {1, 2});
        zalozData(cil(), {9});
        forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + data().string());
        zapisQdn("PATH=" + cil().string(), "NE");
    }
    stdfs::path cil() const { return data().parent_path() / "cil"; }
    // The stand text of the first stand of every compartment of the target.
    std::vector<std::string> textyPorostu() {
        // DATA is pointed at the target only for the reading and then restored, as the completions
        // take their target from the same entry.
        const std::string predtim = forest::CtiZIni(qdn(), "DATABASE", "DATA", "");
        zapisQdn("PATH=" + cil().string(), "NE");
        std::vector<std::string> out;
        {
            forest::TOvr98 modul;
            modul.TB_ODD.open();
            // The loop has no next(): NactiOddeleni_DB98 moves the table on itself, and a further
            // step here would skip compartments.
            for (modul.TB_ODD.first(); !modul.TB_ODD.eof();) {
                auto odd = forest::NactiOddeleni_DB98(modul, true);
                out.push_back(odd->DilecDlePoradi(0)->PorostDlePoradi(0)->POR_TEXT_Vse());
            }
        }
        forest::ZapisDoIni(qdn(), "DATABASE", "DATA", predtim);
        return out;
    }
    forest::TLesniCelek celek_;
};

TEST_F(Doplneni, EachCompletionCopiesTheDataSetWithItsWork) {
    struct Pripad {
        const char* nazev;
        bool (*beh)(forest::TLesniCelek&);
        std::vector<std::string> texty;
    };
    // The texts name compartment 2, the last one, so finding them shows that the work reached the
    // end of the unit.
    const Pripad pripady[] = {
        {"DoplnMZDKev98", tessaro::DoplnMZDKev98, {}},
        {"NactiHSKev98", tessaro::NactiHSKev98,
         {"Srovnávám dřevin oddělení 2", "Mažu MZD oddělení 2", "UpravHSdleMorvik 2"}},
        {"DoplnModeloveProbirky", tessaro::DoplnModeloveProbirky, {}},
        {"KonverzeKev98SrovnaniDrevin", tessaro::KonverzeKev98SrovnaniDrevin,
         {"Srovnávám dřevin oddělení 2", "Mažu MZD oddělení 2"}},
    };
    // The cases share one target, so from the second on it holds the previous result and "Ano" is
    // needed each time. Clearing the progress texts keeps an earlier case from satisfying a later
    // check.
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        pole_.texty.clear();
        scripted_->answer("Ano");
        EXPECT_TRUE(p.beh(celek_));
        EXPECT_EQ(obsah98(cil()), (std::vector<std::string>{"41 Lhota", "1:41/100", "2:42/100"}));
        for (const std::string& t : p.texty) EXPECT_TRUE(pole_.ma(t)) << t;
    }
}

TEST_F(Doplneni, StandTextsComeFromTheTableAndAMissingStandIsReported) {
    const stdfs::path slozka = dir_.path() / "texty";
    stdfs::create_directories(slozka);
    sql(slozka,
        "CREATE TABLE \"TEXTY\" (\"ODD\" INTEGER, \"DIL\" CHAR(3), \"POR\" CHAR(3), \"POR_TEXT_string\" CHAR(200), "
        "PRIMARY KEY (\"ODD\", \"DIL\", \"POR\"));"
        "INSERT INTO \"TEXTY\" VALUES (1, 'a', '1', 'Smrková tyčovina'), (3, 'a', '1', 'jinde')");
    platform::db::Table tabulka(slozka.string(), "TEXTY.DB");
    scripted_->answer("Ano");
    EXPECT_TRUE(tessaro::DoplnTextyPorostuZTabulky(celek_, tabulka));
    // Compartment 1 has a matching row and compartment 2 has none, so its text stays empty. The
    // row for compartment 3 matches nothing in the unit and must not end up in another stand.
    EXPECT_EQ(textyPorostu(), (std::vector<std::string>{"Smrková tyčovina", ""}));
    bool nahlaseno = false;
    // Only the start of the message is compared, as the rest depends on the stand.
    for (const std::string& t : scripted_->texts()) nahlaseno = nahlaseno || t.starts_with("nenašel jsem skupinu ");
    EXPECT_TRUE(nahlaseno);
}

}  // namespace
}  // namespace fptest
