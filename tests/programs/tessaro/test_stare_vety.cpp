// Old plan records into the data sets of both generations.
#include <fstream>

#include "forest/db/Sp_ovr.h"
#include "platform/db/query.h"
#include "platform/db/server.h"
#include "platform/fs/fs.h"
#include "programs/tessaro/StareVety.h"
#include "tests/forest/db/lhp160_zaznamy.h"
#include "tests/forest/db/viz_server.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

// The schema is found by climbing two folders from FP_FIXTURES_DIR and going down again: a value
// of root/tests/fixtures gives root/resources/schema/gen97.sql. A slash at the end of the macro
// would use up one parent_path() step and miss the folder.
const stdfs::path SchemaGen97 =
    stdfs::path(FP_FIXTURES_DIR).parent_path().parent_path() / "resources/schema/gen97.sql";

// A species record of the compartment in sub-compartment a, stand group 1.
std::string zaznam(int oddeleni) {
    // Only field 7 changes from call to call, so records written for different compartments can be
    // told apart by ODD alone. Fields 2 to 5 are the same in each record, which puts the files
    // under one unit.
    const std::string odd = std::to_string(oddeleni);
    return zaznamLHP160({{1, "ABCDE"}, {2, "1"}, {3, "23"}, {4, "45"}, {5, "6"}, {7, odd}, {8, "a"}, {10, "101"},
                         {16, "1"}, {17, "250"}, {18, "60"}, {23, "SM"}, {24, "50"}}) +
           "\r\n";
}

// soubor() writes the input files, cisla() reads the compartments back from the target folder, and
// kolikrat() counts progress messages, so a case can check both the stored result and the steps
// taken.
class StareVety : public TessaroFixture {
protected:
    // Binary mode keeps the record's own "\r\n" as two bytes on every platform. The stream closes
    // when the function returns, so the file is complete before the caller passes its path on.
    std::string soubor(const std::string& jmeno, std::initializer_list<int> oddeleni) {
        const stdfs::path p = dir_.path() / jmeno;
        std::ofstream f(p, std::ios::binary);
        for (int o : oddeleni) f << zaznam(o);
        return p.string();
    }
    // ORDER BY makes the text independent of the order of storing. Rows are not merged, so a
    // compartment stored twice would read "12,12", and an empty table gives an empty string.
    static std::string cisla(const stdfs::path& slozka) {
        platform::db::Query q(slozka.string());
        q.setSql("SELECT ODD FROM ODDELENI ORDER BY ODD");
        q.open();
        std::string s;
        for (q.first(); !q.eof(); q.next()) s += (s.empty() ? "" : ",") + q.field(0).asString();
        return s;
    }
    // Counts whole messages that are equal to the text, not messages that contain it; a trailing
    // blank in an expected text therefore matters.
    int kolikrat(const std::string& text) const {
        return static_cast<int>(std::count(pole_.texty.begin(), pole_.texty.end(), text));
    }
};

// The chooser starts in the folder of Stara_Veta_LHP (C:\ when that is
// gone), answers the files in the chooser's order and keeps their folder.
TEST_F(StareVety, TheFileChoiceStartsInTheLastFolderAndKeepsIt) {
    const std::string a = soubor("1234.97V", {1}), b = soubor("1234.98V", {2});
    // The stored folder does not exist, which forces the fallback for the starting folder.
    forest::ZapisDoIni(qdn(), "DATABASE", "Stara_Veta_LHP", (dir_.path() / "neni").string());
    // The reply lists b before a, against the alphabet, so that sorting inside the function would
    // show up in the comparison.
    scripted_->answer(b + "|" + a);
    EXPECT_EQ(tessaro::VyberSouboryStareVety(), (std::vector<std::string>{b, a}));
    EXPECT_EQ(scripted_->shown().back().title, "Vyhledej  soubor starých dat LHP.");
    EXPECT_NE(scripted_->shown().back().text, (dir_.path() / "neni").string());
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "Stara_Veta_LHP", ""), dir_.path().string());
    scripted_->answer("<cancel>");
    EXPECT_EQ(tessaro::VyberSouboryStareVety(), std::vector<std::string>{});
    // The second dialog opens in the folder stored by the first choice; the cancelled choice
    // itself gives an empty list.
    EXPECT_EQ(scripted_->shown().back().text, dir_.path().string());
}

// Three files: the target is emptied once, before the first file, and the
// header is written for each; a missing file stops the run after the files
// before it.
TEST_F(StareVety, SeveralFilesIntoEitherGeneration) {
    struct Pripad {
        const char* nazev;
        bool kev98;
        bool chybejici;  // the third file does not exist
        const char* oddeleni;
    };
    const Pripad pripady[] = {
        {"98", true, false, "12,13,14"},
        {"98, third missing", true, true, "12,13"},
    };
    // The cases share the folder, the progress log and the record of dialogs. All three are
    // cleared first because the counts below are exact and would include the previous case.
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        stdfs::remove_all(dir_.path() / "k");
        pole_.texty.clear();
        scripted_->clearShown();
        const stdfs::path cil = dir_.path() / "k" / "zdroj";
        std::vector<std::string> soubory = {soubor("LHC.01V", {12}), soubor("LHC.02V", {13}),
                                            p.chybejici ? (dir_.path() / "nic.03V").string()
                                                        : soubor("LHC.03V", {14})};
        forest::TLesniCelek celek;
        celek.PolePrubehu = &pole_;
        bool vysledek = false;
        if (p.kev98) {
            // Compartment 7 is in the target beforehand. The expected lists do not contain it, so
            // cisla() also proves the emptying.
            zalozData(cil, {7});  // emptied after its question
            zapisQdn("PATH=" + cil.string(), "NE");
            scripted_->answer("Ano");
            vysledek = tessaro::KonverzeStareVetyDoKev98(celek, soubory);
            EXPECT_FALSE(celek.MaOvr98());
        } else {
            for (const stdfs::path& s : {cil, cil.parent_path() / "MRV"}) {
                stdfs::create_directories(s);
                platform::db::Database::openFolder(s)->runSchemaFile(SchemaGen97);
            }
            zapisQdn("PATH=" + cil.string(), "NE");
            vysledek = tessaro::KonverzeStareVetyDoKev97(celek, soubory);
        }
        EXPECT_EQ(vysledek, !p.chybejici);
        // With the third file missing, 12 and 13 stay stored: a failed run keeps what the earlier
        // files brought.
        EXPECT_EQ(cisla(cil), p.oddeleni);
        const std::string konec = p.kev98 ? " do kevu98" : " do kevu97";
        EXPECT_EQ(kolikrat("Před vyprazdněním tabulek "), 1);
        for (const std::string& s : soubory)
            EXPECT_EQ(kolikrat("Před uložením položek LHC z tabulky \"" + s + "\"" + konec), p.chybejici && s == soubory[2] ? 0 : 1);
        // Compartment 13 is in the second file only, so one message shows that no file was read
        // twice.
        EXPECT_EQ(kolikrat("Před uložením oddělení 13 do Kevu " + std::string(p.kev98 ? "98." : "97.")), 1);
        if (p.chybejici) {
            ASSERT_FALSE(scripted_->texts().empty());
            EXPECT_EQ(scripted_->texts().back(), "Soubor \"" + soubory[2] + "\"starého LHP byl špatně vybrán.");
        }
    }
}

// Into the plan database server only the first file inserts the unit's
// LHC row; the compartments of every file follow.
TEST_F(StareVety, IntoTheServerOnlyTheFirstFileInsertsTheUnit) {
    VizServer server;
    if (!server.dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
    // The error file is moved to the temporary folder for the conversion and the path is reset
    // after it, before the results are read.
    forest::NastavCestuChybyORA(dir_.path() / "ChybyORA.TXT");
    forest::TLesniCelek celek;
    celek.PolePrubehu = &pole_;
    celek.DtbLes().LHP_DATABASE().NastavPrihlaseni(VizServer::kAlias, server.uzivatel(), server.heslo());
    celek.DtbLes().LHP_DATABASE().Pripoj();
    EXPECT_TRUE(tessaro::KonverzeStareVetyDoVIZ(celek, {soubor("LHC.01V", {12}), soubor("LHC.02V", {13})}));
    forest::NastavCestuChybyORA({});
    // Reads one integer from the first row. Both queries are plain counts, which give a row even
    // over an empty table, so there is no test for the end of the data.
    auto hodnota = [&](const std::string& sql) {
        platform::db::ServerQuery q(celek.DtbLes().LHP_DATABASE().Sezeni());
        q.setSql(sql);
        q.open();
        q.first();
        return q.value(0).integer();
    };
    EXPECT_EQ(hodnota("select count(*) from LHC"), 1);
    // The unit code 123456 is what fields 2 to 5 of zaznam() read in a row: 1, 23, 45 and 6.
    EXPECT_EQ(hodnota("select count(distinct ODD) from POROST where LHC_KOD = 123456"), 2);
    // The message about the LHC row comes once for each file, although the table ends with one
    // row; the count of messages is not the count of inserts.
    EXPECT_EQ(kolikrat("Před přidáním řádku LHC do VIZ. "), 2);
    EXPECT_EQ(kolikrat("Databáze otevřena "), 2);
}

}  // namespace
}  // namespace fptest
