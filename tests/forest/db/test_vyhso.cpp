// The data-source chooser: the list of recent data sources, founding a data
// set from the templates and the folder routines.
#include "tests/forest/db/gen98_fixture.h"
#include "forest/base/SouborModelu.h"
#include "platform/fs/settings.h"
#include "platform/text/text.h"
#include "tests/platform/unprivileged.h"

#include <sys/stat.h>

namespace db = platform::db;

namespace fptest {
namespace {

using forest::TZdroje;
using forest::TZdrojeMN;

// Runs the choosing, founding and deleting of data sets on real folders below the fixture's
// temporary directory, with every dialog answered from a script. sada() builds a data set by
// copying the empty template out of the program folder and adding one unit row. The list of recent
// sources lives in ZdrojeAdr.Vmr in the program folder, so a fresh NactiSeznamZdroju shows what
// earlier steps saved. Answers have to be queued in scripted_ before the call that asks for them.
class Vyhso : public Gen98Fixture {
protected:
    // A data set with its unit header in the folder.
    stdfs::path sada(const std::string& jmeno, int kod) {
        // All sets share the parent folder "sady", so an MRV folder placed beside one set lies
        // beside all of them.
        const stdfs::path s = dir_.path() / "sady" / jmeno;
        kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", s);
        // The list entry takes its code and name from this row: sada("s9", 109) is later listed
        // with LHC_KOD 109 and LHC_NAZ "Celek s9".
        sql(s, "INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ) VALUES (1, " + std::to_string(kod) + ", 'Celek " + jmeno + "')");
        return s;
    }
    // Items of another type are skipped, so the size of the result counts data sources only.
    static std::vector<std::string> adresare(TZdrojeMN& m) {
        std::vector<std::string> v;
        for (int i = 0; i < m.GetCount(); ++i)
            if (auto* z = dynamic_cast<TZdroje*>(m.GetItem(i))) v.push_back(z->ZDROJ_ADR);
        return v;
    }
};

// Sets s0 to s8 fill the list with times 1000 to 1008. Choosing s0 again gives it a newer time,
// which leaves s1 with 1001 as the oldest, so s1 is the one that makes room for s9.
TEST_F(Vyhso, TheTenthDataSetReplacesTheOneChosenLongestAgo) {
    std::vector<std::string> sady;
    for (int i = 0; i < 10; ++i) sady.push_back(sada("s" + std::to_string(i), 100 + i).string());
    for (int i = 0; i < 9; ++i) {
        // The list is loaded anew in each round, so every choice builds on what the file holds and
        // not on an object kept in memory.
        auto seznam = forest::NactiSeznamZdroju();
        ASSERT_TRUE(forest::PotvrdVyberZdroje(*seznam, sady[i], false));
        // Choices a second apart.
        dynamic_cast<TZdroje*>(seznam->AktualniPrvek())->MDateTime = 1000 + i;
        // The time set by hand exists only in memory until this save. Without it the order of the
        // choices would hang on how fast the loop runs.
        forest::UlozSouborModelu(seznam.get(), (program() / "ZdrojeAdr.Vmr").string(), 0);
    }
    {
        auto seznam = forest::NactiSeznamZdroju();
        // Choosing a listed folder again only refreshes its entry.
        ASSERT_TRUE(forest::PotvrdVyberZdroje(*seznam, " " + platform::text::upper(sady[0]) + " ", false));
        // Neither the outer spaces nor the upper case make a second entry: the folder still
        // matches s0.
        EXPECT_EQ(adresare(*seznam).size(), 9u);
    }
    auto seznam = forest::NactiSeznamZdroju();
    ASSERT_TRUE(forest::PotvrdVyberZdroje(*seznam, sady[9], false));
    auto v = adresare(*seznam);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(std::count(v.begin(), v.end(), sady[1]), 0) << "the oldest choice went";
    EXPECT_EQ(std::count(v.begin(), v.end(), sady[9]), 1);
    // The test does not save after choosing s9, so finding it in a freshly loaded list proves that
    // PotvrdVyberZdroje writes the file itself.
    auto nacteny = forest::NactiSeznamZdroju();
    auto* z = dynamic_cast<TZdroje*>(forest::PrvekPodleHodnotyProperty(nacteny.get(), "ZDROJ_ADR", sady[9]));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->LHC_KOD, 109);
    EXPECT_EQ(z->LHC_NAZ, "Celek s9");
    EXPECT_FALSE(z->SDateTime().empty());
}

TEST_F(Vyhso, AFolderWithoutADataSetIsChosenButNotListed) {
    const stdfs::path prazdny = dir_.path() / "prazdny";
    stdfs::create_directories(prazdny);
    scripted_->answer(prazdny.string());
    EXPECT_EQ(forest::VyberAdresarDat(false, prazdny.string(), "Vyhledej adresář dat kevu.", false), prazdny.string());
    // The folder is returned to the caller, yet not even an empty list file is created for it.
    EXPECT_FALSE(stdfs::exists(program() / "ZdrojeAdr.Vmr"));
    scripted_->answer("<cancel>");
    // A cancelled dialog gives this fixed text, not an empty string, so callers have to compare
    // against it.
    EXPECT_EQ(forest::VyberAdresarDat(false, "", "x", false), "NicSeNavybralo");
}

TEST_F(Vyhso, AStartFolderThatDoesNotExistStartsAtDriveC) {
    // The expected value is asked for as well, because the folder behind C: depends on the drive
    // settings.
    EXPECT_EQ(forest::StartovniAdresar((dir_.path() / "neni").string()), forest::StartovniAdresar("C:\\"));
    EXPECT_EQ(forest::StartovniAdresar(dir_.path().string()), dir_.path());
}

// A start folder found once is looked up afresh when it is gone or its
// drive maps elsewhere.
TEST_F(Vyhso, AStartFolderFollowsItsFolderAndDrive) {
    // The drive map belongs to the shared settings. The destructor puts it back however the test
    // ends, so later tests don't see drive X.
    struct Jednotky {
        std::map<char, stdfs::path> puvodni = platform::SuiteSettings::current().drives;
        ~Jednotky() { platform::SuiteSettings::current().drives = puvodni; }
    } jednotky;
    for (const char* d : {"a", "b"}) stdfs::create_directories(dir_.path() / d / "Data");
    auto& mapa = platform::SuiteSettings::current().drives;
    mapa['X'] = dir_.path() / "a";
    // The request says DATA and the folder on disk is Data, so the lookup ignores case and returns
    // the spelling on disk.
    EXPECT_EQ(forest::StartovniAdresar("X:\\DATA"), dir_.path() / "a" / "Data");
    EXPECT_EQ(forest::StartovniAdresar("X:\\DATA"), dir_.path() / "a" / "Data");
    mapa['X'] = dir_.path() / "b";
    // a/Data still exists here, so checking that the folder found earlier is present would not be
    // enough; the drive mapping has to be compared too.
    EXPECT_EQ(forest::StartovniAdresar("X:\\DATA"), dir_.path() / "b" / "Data");
    stdfs::remove_all(dir_.path() / "b" / "Data");
    EXPECT_EQ(forest::StartovniAdresar("X:\\DATA"), forest::StartovniAdresar("C:\\"));
}

TEST_F(Vyhso, AFreeFolderNameCountsOnFromOne) {
    const std::string zaklad = (dir_.path() / "zdroj").string();
    stdfs::create_directories(zaklad + "(1)");
    stdfs::create_directories(zaklad + "(2)");
    // The plain name "zdroj" is free, but a number is added all the same; (1) and (2) are taken,
    // which gives (3).
    EXPECT_EQ(forest::VolneJmenoAdresare(zaklad), zaklad + "(3)");
}

TEST_F(Vyhso, ANewFolderNameIsOnePathComponent) {
    EXPECT_FALSE(forest::VytvorNovyAdresar(dir_.path(), "../ven").has_value());
    EXPECT_FALSE(forest::VytvorNovyAdresar(dir_.path(), " ").has_value());
    // Outer spaces are trimmed before the name is used, which is also why the single space above
    // counts as no name.
    auto novy = forest::VytvorNovyAdresar(dir_.path(), " nový ");
    ASSERT_TRUE(novy.has_value());
    EXPECT_EQ(*novy, dir_.path() / "nový");
}

TEST_F(Vyhso, FoundingMakesADataSetBesideItsManagementFolder) {
    const stdfs::path cil = dir_.path() / "nova" / "zdroj";
    // The answer is tied to the dialog's text and points to the template from which the new MRV
    // folder is filled.
    scripted_->answer("Vyhledej MRV", (program() / "PRAZDDATA" / "MRV").string());
    ASSERT_TRUE(forest::ZalozZdroj(cil.string()));
    EXPECT_EQ(schema(cil), schema(program() / "PRAZDDATA" / "ZDROJ"));
    EXPECT_EQ(schema(dir_.path() / "nova" / "MRV"), schema(program() / "PRAZDDATA" / "MRV"));
    // A founded data set opens without an upgrade.
    zapisQdn("PATH=" + cil.string(), "NE");
    // The schema is noted before the module opens the set. The module lives in a block of its own,
    // so it is gone again when the schemas are compared.
    const std::string pred = schema(cil);
    { forest::TOvr98 modul; }
    EXPECT_EQ(schema(cil), pred);
}

TEST_F(Vyhso, FoundingOverADataSetAsksFirst) {
    const stdfs::path s = sada("plna", 7);
    kopirujSlozku(program() / "PRAZDDATA" / "MRV", s.parent_path() / "MRV");
    // This row is the marker: it must survive the answer "Ne" and vanish after "Ano".
    sql(s, "INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (1, 1, 4)");
    scripted_->answer("Dotaz na přepsání zdroje", "Ne");
    // Declining to overwrite still returns true: the data set already there is kept and counts as
    // a usable result.
    EXPECT_TRUE(forest::ZalozZdroj(s.string()));
    EXPECT_EQ(scripted_->shown().back().text.find("Adresář " + s.string() + " už obsahuje .DB soubory."), 0u);
    auto d = db::Database::openFolder(s, true);
    {
        // The inner block closes ODDELENI before the second founding, since a table held open
        // makes founding fail, as the next test shows.
        db::Table odd(s.string(), "ODDELENI.DB");
        odd.open();
        EXPECT_EQ(odd.recordCount(), 1);
    }
    scripted_->answer("Dotaz na přepsání zdroje", "Ano");
    EXPECT_TRUE(forest::ZalozZdroj(s.string()));
    db::Table odd(s.string(), "ODDELENI.DB");
    odd.open();
    EXPECT_EQ(odd.recordCount(), 0);
}

TEST_F(Vyhso, FoundingNeverOverwritesATableInUse) {
    const stdfs::path s = sada("pouzivana", 7);
    kopirujSlozku(program() / "PRAZDDATA" / "MRV", s.parent_path() / "MRV");
    sql(s, "INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (1, 1, 4)");
    db::Table drzena(s.string(), "ETAZ.DB");
    // The table stays open to the end of the test, so ETAZ is in use while ZalozZdroj runs.
    drzena.open();
    scripted_->answer("Dotaz na přepsání zdroje", "Ano");
    EXPECT_FALSE(forest::ZalozZdroj(s.string()));
    EXPECT_NE(scripted_->texts().back().find("ETAZ"), std::string::npos) << scripted_->texts().back();
    db::Table odd(s.string(), "ODDELENI.DB");
    odd.open();
    // ODDELENI itself was not held. Its surviving row shows that one table in use stops the whole
    // founding, not just the copy of that table.
    EXPECT_EQ(odd.recordCount(), 1) << "nothing was copied";
}

TEST_F(Vyhso, AnUnreadableTemplateFileIsNamed) {
    const stdfs::path vzor = dir_.path() / "vzor";
    kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", vzor);
    writeFile(vzor / "popis.txt", "šablona");
    // Mode 0 does not keep root from reading, so the copy has to run in a child without
    // privileges.
    chmod((vzor / "popis.txt").c_str(), 0);
    const stdfs::path cil = dir_.path() / "cil";
    stdfs::create_directories(cil);
    // The child must be able to write to the target and pass through its parent; otherwise the
    // copy would fail for another reason than the unreadable file.
    chmod(cil.c_str(), 0777);
    chmod(dir_.path().c_str(), 0755);
    EXPECT_TRUE(inUnprivilegedChild([&] {
        auto skript = platform::ui::installScripted();
        const bool ok = forest::KopirujSouboryAdresare(vzor.string(), cil.string());
        const auto texty = skript->texts();
        // Three things must hold together: the copy fails, there is exactly one message, and it
        // carries the file's full path.
        return !ok && texty.size() == 1 && texty[0].find((vzor / "popis.txt").string()) != std::string::npos;
    }));
}

TEST_F(Vyhso, DeletingAFolderEmptiesItsTableStore) {
    const stdfs::path s = sada("mazana", 1);
    writeFile(s / "poznamka.txt", "x");
    EXPECT_TRUE(forest::SmazSouboryAdresare(s.string()));
    EXPECT_FALSE(stdfs::exists(s / "poznamka.txt"));
    // Both kinds of content have to go: the plain file checked above and the tables, which are
    // looked up through the database.
    EXPECT_TRUE(db::Database::openFolder(s, true)->tableNames().empty());
}

}  // namespace
}  // namespace fptest
