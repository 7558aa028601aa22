// The GIS table reader over area and harvest tables written here: the folder
// chooser and the retry question, the result codes, the key FERUM of qdn.ini,
// the private store that reads a file again only when it changed, and the
// group-label thresholds of TERFERUM.INI.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/LesFerum.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "framework/Framework.h"
#include "platform/fs/settings.h"
#include "platform/ui/scripted.h"
#include "tests/exchange/ferum_tabulky.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
namespace stdfs = std::filesystem;
using platform::ui::ScriptedBackend;

class FerumTest : public testing::Test {
protected:
    void SetUp() override {
        ui_ = platform::ui::installScripted();
        fw::registerFramework();
        registerLesFerum();
        stdfs::create_directories(dir_ / "program");
        stdfs::create_directories(dir_ / "c");
        stdfs::create_directories(dir_ / "windows");
        NastavAdresarProgramu(dir_ / "program");
        // The copy must be taken before the drive and Windows folder are changed below; TearDown
        // puts it back, so the next test does not inherit paths into this test's folder.
        puvodni_ = platform::SuiteSettings::current();
        platform::SuiteSettings::current().drives['C'] = dir_ / "c";
        platform::SuiteSettings::current().windowsDir = dir_ / "windows";
    }
    void TearDown() override {
        platform::SuiteSettings::current() = puvodni_;
        NastavAdresarProgramu({});
        platform::ui::installBackend(nullptr);
    }

    std::string qdn() const { return (dir_ / "program" / "qdn.ini").string(); }
    // The default "<není>" comes back when the key is absent, so a test can tell a key never
    // written from one with a path. The file is read on each call, which lets a test watch FERUM
    // change between two searches.
    std::string ferum() const { return CtiZIni(qdn(), "DATABASE", "FERUM", "<není>"); }

    // An area table of compartments 5 and 6 in the folder.
    stdfs::path tabulka(const std::string& slozka, const std::vector<fptest::SloupecFerumu>& sloupce = fptest::sloupceP0110()) {
        const stdfs::path s = dir_ / slozka;
        // The rows are deliberately out of order and mix two compartments: 5 has b/2, a/250 and
        // a/1, 6 has only a/1. A result in order therefore shows that the query sorted and
        // filtered it. The fifth value is CISLO.
        fptest::zapisTabulkuFerumu(s / "P0110.DBF", sloupce,
                                   {{"5", "b", "1", "2", "11", "0.5"},
                                    {"6", "a", "1", "1", "12", "1.25"},
                                    {"5", "a", "2", "250", "13", "0.75"},
                                    {"5", "a", "1", "1", "14", "2"}});
        return s;
    }
    // The (DILEC, SKUPINA) of the rows of a query.
    static std::vector<std::string> radky(platform::db::Query& q) {
        std::vector<std::string> out;
        // The walk starts from the first row whatever the query's position was and leaves it past
        // the last one, so a test that wants a field afterwards has to move the query back to a
        // row.
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.field("DILEC").asString() + "/" + q.field("SKUPINA").asString());
        return out;
    }
    std::vector<ScriptedBackend::Shown> dialogy(ScriptedBackend::Shown::What co) const {
        std::vector<ScriptedBackend::Shown> out;
        // Takes the dialogs in the order shown, counted from the start of the test or from the
        // last clearShown().
        for (const auto& s : ui_->shown())
            if (s.what == co) out.push_back(s);
        return out;
    }

    fptest::TempDir dir_;
    std::shared_ptr<ScriptedBackend> ui_;
    platform::SuiteSettings puvodni_;
};

// The fifth argument of VyhledejP0110 decides where a search begins: true shows the chooser first,
// false goes straight to the path in FERUM. The three readers share nothing but qdn.ini and the
// store of tables read, so what the second one finds comes through FERUM.
TEST_F(FerumTest, ChooserFirstThenSilentFromFerum) {
    const stdfs::path s = tabulka("gis");
    // This reply is queued together with the title of the chooser it belongs to; the replies
    // queued without a title are simply taken in turn.
    ui_->answer("Vyhledej P0110.DBF ve které je oddělení 5 .", s.string());
    tFerumNacti r1;
    ASSERT_TRUE(r1.VyhledejP0110(5, "", "", "", true, 0));
    EXPECT_EQ(r1.KodChyby(), FerumNalezen);
    // The path is built with a backslash and the name P0110.dbf, while the file on disk is
    // P0110.DBF. The reader has to open it regardless of separator and letter case, and it reports
    // the built form, not the name on disk.
    EXPECT_EQ(r1.AdresarFerumu, s.string() + "\\P0110.dbf");
    EXPECT_EQ(ferum(), r1.AdresarFerumu);
    // Written as b/2, a/250, a/1 and returned by DILEC and then SKUPINA; the row of compartment 6
    // is left out.
    EXPECT_EQ(radky(r1.Q_P0110()), (std::vector<std::string>{"a/1", "a/250", "b/2"}));
    ASSERT_EQ(dialogy(ScriptedBackend::Shown::What::Folder).size(), 1u);

    // The next compartment takes the table from FERUM without any dialog.
    ui_->clearShown();
    tFerumNacti r2;
    ASSERT_TRUE(r2.VyhledejP0110(6, "", "", "", false, 0));
    EXPECT_EQ(radky(r2.Q_P0110()), (std::vector<std::string>{"a/1"}));
    EXPECT_TRUE(ui_->shown().empty());

    // The chooser shown again starts in the folder of FERUM; the same choice
    // rewrites the same path.
    ui_->answer(s.string());
    tFerumNacti r3;
    ASSERT_TRUE(r3.VyhledejP0110(6, "", "", "", true, 0));
    // The list was cleared before the second search, which showed nothing, so entry 0 is the
    // chooser of this third search. For a folder dialog the recorded text is the folder it starts
    // in.
    EXPECT_EQ(dialogy(ScriptedBackend::Shown::What::Folder).at(0).text, s.string());
    EXPECT_EQ(ferum(), s.string() + "\\P0110.dbf");
}

// Within a hold the first path found goes to qdn.ini at once and the last
// one when the hold ends; the searches between start from the path held.
TEST_F(FerumTest, AHoldWritesFerumFirstAndLast) {
    const stdfs::path s = tabulka("gis");
    fptest::zapisTabulkuFerumu(s / "P0135.DBF", fptest::sloupceP0110(),
                               {{"5", "a", "1", "1", "21", "0.5"}, {"6", "a", "1", "1", "22", "0.5"}});
    // FERUM names the harvest table although the first search is for the area table: a search
    // takes the folder from the key and puts its own table name in it.
    ZapisDoIni(qdn(), "DATABASE", "FERUM", s.string() + "\\P0135.dbf");
    {
        DrzeniKliceFerum drzeni;
        // Four searches run under the hold. The first, P0110 for 5, is written at once; P0135 for
        // 5, P0110 for 6 and P0135 for 6 only change the path held. When drzeni goes out of scope
        // the last of them, P0135, reaches the file.
        for (int odd : {5, 6}) {
            tFerumNacti r;
            ASSERT_TRUE(r.VyhledejP0110(odd, "", "", "", false, 0));
            EXPECT_EQ(ferum(), s.string() + "\\P0110.dbf");
            ASSERT_TRUE(r.VyhledejP0135(odd, false));
            // The reader reports the path it has just found, while the file still has the first
            // one; the two differ only as long as the hold lasts.
            EXPECT_EQ(r.AdresarFerumu, s.string() + "\\P0135.dbf");
            EXPECT_EQ(ferum(), s.string() + "\\P0110.dbf");
        }
    }
    EXPECT_TRUE(ui_->shown().empty());
    EXPECT_EQ(ferum(), s.string() + "\\P0135.dbf");
}

// Compartment 7 is not in the table, so the reader asks whether to look elsewhere and "Ne" ends
// the search. AdresarFerumu is filled only on success; the path that was tried stays available in
// HledanaCesta().
TEST_F(FerumTest, MissingCompartmentAskedAndGivenUp) {
    const stdfs::path s = tabulka("gis");
    ZapisDoIni(qdn(), "DATABASE", "FERUM", s.string() + "\\P0110.dbf");
    ui_->answer("Ne");
    tFerumNacti r;
    EXPECT_FALSE(r.VyhledejP0110(7, "", "", "", false, 0));
    EXPECT_EQ(r.KodChyby(), FerumChybiOddeleni);
    EXPECT_TRUE(r.AdresarFerumu.empty());
    EXPECT_EQ(r.HledanaCesta(), s.string() + "\\P0110.dbf");
    // The query stays open on the empty selection, with the table's columns.
    EXPECT_TRUE(r.Q_P0110().active());
    EXPECT_TRUE(r.Q_P0110().isEmpty());
    EXPECT_TRUE(r.Q_P0110().hasField("PLOCHA"));
    const auto otazky = dialogy(ScriptedBackend::Shown::What::Choice);
    // This has to be an ASSERT: with no question recorded, the index below would read past the end
    // of an empty vector.
    ASSERT_EQ(otazky.size(), 1u);
    EXPECT_NE(otazky[0].text.find("V tabulce výměr z ferumu \"" + s.string() + "\\P0110.dbf\" není oddělení 7 ."),
              std::string::npos);
    EXPECT_NE(otazky[0].text.find("Vyhledat jinou tabulku výměr?"), std::string::npos);
}

TEST_F(FerumTest, RetryShowsTheChooserAndFindsAnotherTable) {
    const stdfs::path spatna = tabulka("spatna");
    // Only this table has compartment 7; the one FERUM points to has 5 and 6, which forces the
    // first attempt to fail.
    fptest::zapisTabulkuFerumu(dir_ / "dobra" / "P0110.DBF", fptest::sloupceP0110(), {{"7", "a", "1", "1", "1", "3"}});
    ZapisDoIni(qdn(), "DATABASE", "FERUM", spatna.string() + "\\P0110.dbf");
    // The replies are used in the order queued: "Ano" answers the retry question, and the folder
    // then answers the chooser that the retry opens.
    ui_->answer("Ano");
    ui_->answer((dir_ / "dobra").string());
    tFerumNacti r;
    ASSERT_TRUE(r.VyhledejP0110(7, "", "", "", false, 0));
    EXPECT_EQ(r.AdresarFerumu, (dir_ / "dobra").string() + "\\P0110.dbf");
    // The first attempt went by FERUM without a chooser, so the single folder dialog is the one of
    // the retry.
    EXPECT_EQ(dialogy(ScriptedBackend::Shown::What::Folder).size(), 1u);
}

// Leaving the chooser is not a failed search: no retry question follows, the query is never opened
// and FERUM stays unwritten. Compare the missing compartment above, where the query stays open on
// no rows.
TEST_F(FerumTest, ChooserLeftGivesUpAtOnce) {
    ui_->answer("<cancel>");
    tFerumNacti r;
    EXPECT_FALSE(r.VyhledejP0110(5, "", "", "", true, 0));
    EXPECT_FALSE(r.Q_P0110().active());
    EXPECT_TRUE(dialogy(ScriptedBackend::Shown::What::Choice).empty());
    EXPECT_EQ(ferum(), "<není>");
}

TEST_F(FerumTest, ResultCodesInTheirOrderAndTheirQuestions) {
    using platform::db::FieldType;
    // Both layouts have five columns so that the same five-value row fits either: its last value
    // lands in VYMERA here and in CISLO in the layout without an area.
    const std::vector<fptest::SloupecFerumu> bezCisla = {{"ODDELENI", FieldType::Integer, 4}, {"DILEC", FieldType::Alpha, 2},
                                                         {"POROST", FieldType::Alpha, 2}, {"SKUPINA", FieldType::Alpha, 4},
                                                         {"VYMERA", FieldType::Float, 8, 2}};
    const std::vector<fptest::SloupecFerumu> bezPlochy = {{"ODDELENI", FieldType::Integer, 4}, {"DILEC", FieldType::Alpha, 2},
                                                          {"POROST", FieldType::Alpha, 2}, {"SKUPINA", FieldType::Alpha, 4},
                                                          {"CISLO", FieldType::Integer, 4}};
    // An empty sloupce means that no table is written at all; radek is the part of the question
    // that follows the quoted path.
    struct Pripad {
        const char* slozka;
        std::vector<fptest::SloupecFerumu> sloupce;
        int odd;
        int kod;
        std::string radek;
    };
    // The one row written is of compartment 5. Asking the table without CISLO for 5 finds it and
    // reports the column; asking the same table for 8 selects nothing, and the missing compartment
    // is reported instead.
    const std::vector<Pripad> pripady = {
        {"bezcisla", bezCisla, 5, FerumChybiCislo, " chybí kolonka číslo plochy. "},
        // An empty selection wins over a missing CISLO.
        {"bezcisla", bezCisla, 8, FerumChybiOddeleni, " není oddělení 8 ."},
        {"bezplochy", bezPlochy, 5, FerumChybiPlocha, " chybí plocha."},
        {"zadna", {}, 5, FerumNelzeOtevrit, " nelze otevřít."},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.slozka + std::string(" ") + std::to_string(p.odd));
        const stdfs::path s = dir_ / p.slozka;
        if (p.sloupce.empty())
            stdfs::create_directories(s);
        else
            fptest::zapisTabulkuFerumu(s / "P0110.DBF", p.sloupce, {{"5", "a", "1", "1", "1"}});
        // The backend serves all four cases, so without clearing, the second case would count the
        // first one's question too and fail the check for exactly one.
        ui_->clearShown();
        ui_->answer(s.string());
        ui_->answer("Ne");
        tFerumNacti r;
        EXPECT_FALSE(r.VyhledejP0110(p.odd, "", "", "", true, 0));
        EXPECT_EQ(r.KodChyby(), p.kod);
        const std::string cesta = "\"" + s.string() + "\\P0110.dbf\"";
        // The question opens differently when the table could not be opened, so the expected text
        // is put together from this opening, the path and the ending of the case.
        const std::string zacatek = p.kod == FerumNelzeOtevrit ? "Z tabulku výměr z ferumu " : "V tabulce výměr z ferumu ";
        const auto otazky = dialogy(ScriptedBackend::Shown::What::Choice);
        ASSERT_EQ(otazky.size(), 1u);
        EXPECT_NE(otazky[0].text.find(zacatek + cesta + p.radek), std::string::npos) << otazky[0].text;
        // FERUM is written whenever the table could be opened.
        EXPECT_EQ(ferum() == s.string() + "\\P0110.dbf", p.kod != FerumNelzeOtevrit);
    }
}

TEST_F(FerumTest, WithoutFerumTheChooserStartsOnDriveC) {
    ui_->answer("<cancel>");
    tFerumNacti r;
    r.VyhledejP0135(3, true);
    const auto v = dialogy(ScriptedBackend::Shown::What::Folder);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].title, "Vyhledej P0135.DBF ve které je oddělení 3 .");
    // The drive C of the settings is the folder c of this test, which is where the chooser starts
    // when there is no path to start from. Compared as paths, so the way separators are written
    // does not matter.
    EXPECT_EQ(stdfs::path(v[0].text), dir_ / "c");
}

TEST_F(FerumTest, HarvestTableByCompartmentAndFolderWithApostrophe) {
    const stdfs::path s = dir_ / "Lesy u 'Lhoty'";
    // The file name is in lower case here and the folder has blanks and apostrophes, yet the path
    // reported below has the usual P0135.dbf. The apostrophes must come through the search as
    // plain text.
    fptest::zapisTabulkuFerumu(s / "p0135.dbf", fptest::sloupceP0110(),
                               {{"2", "a", "1", "1", "1", "0.5"}, {"3", "a", "1", "1", "2", "0.25"}});
    ui_->answer(s.string());
    tFerumNacti r;
    ASSERT_TRUE(r.VyhledejP0135(3, true));
    EXPECT_EQ(r.AdresarFerumu, s.string() + "\\P0135.dbf");
    EXPECT_EQ(r.Q_P0135().recordCount(), 1);
    EXPECT_EQ(r.Q_P0135().field("CISLO").asInteger(), 2);
    // Both searches share FERUM: the area search starts in this folder.
    EXPECT_EQ(ferum(), s.string() + "\\P0135.dbf");
    fptest::zapisTabulkuFerumu(s / "P0110.DBF", fptest::sloupceP0110(), {{"3", "a", "1", "'1", "9", "1"}});
    tFerumNacti r2;
    // The group is asked for with a leading blank while the table has "'1", so the blank must not
    // count in the comparison. The folder comes from the FERUM that the harvest search left.
    ASSERT_TRUE(r2.VyhledejP0110(3, "a", "1", " '1", false, 3));
    EXPECT_EQ(r2.Q_P0110().field("CISLO").asInteger(), 9);
    // Takes no arguments: it works from what the search just before it left in r2, so it must come
    // after a successful VyhledejP0110.
    r2.vyhledejQ_P0110ODD();
    ASSERT_TRUE(r2.Q_P0110ODD().active());
    EXPECT_EQ(r2.Q_P0110ODD().recordCount(), 1);
}

TEST_F(FerumTest, TableReadAgainOnlyWhenTheFileChanged) {
    const stdfs::path s = tabulka("gis");
    const std::string cesta = s.string() + "\\P0110.dbf";
    const auto t1 = TabulkaFerumuProSql(cesta);
    // An unchanged file gives the same table name again, which shows that it was not read into a
    // new one.
    EXPECT_EQ(TabulkaFerumuProSql(cesta).tabulka, t1.tabulka);
    fptest::zapisTabulkuFerumu(s / "P0110.DBF", fptest::sloupceP0110(), {{"5", "c", "1", "1", "1", "1"}});
    // A rewrite may fall within the same tick of the file clock as the first write. Moving the
    // time two seconds on makes the change visible without having to wait.
    stdfs::last_write_time(s / "P0110.DBF", stdfs::last_write_time(s / "P0110.DBF") + std::chrono::seconds(2));
    ZapisDoIni(qdn(), "DATABASE", "FERUM", cesta);
    tFerumNacti r;
    ASSERT_TRUE(r.VyhledejP0110(5, "", "", "", false, 0));
    // Only c/1 is left: the new content replaces the a/1, a/250 and b/2 read before and is not
    // added to them.
    EXPECT_EQ(radky(r.Q_P0110()), (std::vector<std::string>{"c/1"}));
}

// Under a hold of the store's read a changed file is read again all the same,
// and after the hold a new file is read in as before.
TEST_F(FerumTest, TableReadAgainUnderAHoldOfTheRead) {
    const stdfs::path s = tabulka("gis");
    const std::string cesta = s.string() + "\\P0110.dbf";
    ZapisDoIni(qdn(), "DATABASE", "FERUM", cesta);
    // Declared outside the hold because the same reader is used again after it ends.
    tFerumNacti r;
    {
        DrzeniCteniFerumu cteni;
        ASSERT_TRUE(r.VyhledejP0110(5, "", "", "", false, 0));
        fptest::zapisTabulkuFerumu(s / "P0110.DBF", fptest::sloupceP0110(), {{"5", "c", "1", "1", "1", "1"}});
        stdfs::last_write_time(s / "P0110.DBF", stdfs::last_write_time(s / "P0110.DBF") + std::chrono::seconds(2));
        // The same search as three lines earlier, by the same reader and under the same hold; only
        // the file has changed in between, so a hold that reused the first read would give the old
        // rows.
        ASSERT_TRUE(r.VyhledejP0110(5, "", "", "", false, 0));
        EXPECT_EQ(radky(r.Q_P0110()), (std::vector<std::string>{"c/1"}));
    }
    // This table did not exist during the hold. It is found through the folder of FERUM, which at
    // this point names P0110.dbf.
    fptest::zapisTabulkuFerumu(s / "P0135.DBF", fptest::sloupceP0110(), {{"5", "d", "1", "1", "2", "1"}});
    ASSERT_TRUE(r.VyhledejP0135(5, false));
    EXPECT_EQ(radky(r.Q_P0135()), (std::vector<std::string>{"d/1"}));
}

TEST_F(FerumTest, GroupLabelsByThresholds) {
    // There is no TERFERUM.INI in the Windows folder yet, so the limits checked here are the
    // defaults 100, 500 and 900.
    NactiMezeTerFerum();
    EXPECT_EQ(MezeFerumu().SpodniMezBezlesi, 100);
    EXPECT_EQ(MezeFerumu().SpodniMezJine, 500);
    EXPECT_EQ(MezeFerumu().SpodniMezOstatni, 900);
    struct Pripad {
        const char* label;
        bool bzl, jp, ost;
    };
    // Each limit opens its own range and closes the one below: 100 to 499 is bezlesí, 500 to 899 a
    // jiný pozemek, 900 and up ostatní. So 899 and 900 fall on different sides and 99 in none. A
    // leading blank is accepted, but a trailing blank, a letter or a minus makes the label no
    // number.
    for (const Pripad& p : std::vector<Pripad>{{"250", true, false, false},
                                               {"500", false, true, false},
                                               {"899", false, true, false},
                                               {"900", false, false, true},
                                               {"99", false, false, false},
                                               {" 250", true, false, false},
                                               {"250 ", false, false, false},
                                               {"12a", false, false, false},
                                               {"0", false, false, false},
                                               {"", false, false, false},
                                               {"-250", false, false, false}}) {
        SCOPED_TRACE(std::string("\"") + p.label + "\"");
        EXPECT_EQ(JeCisloBezlesi(p.label), p.bzl);
        EXPECT_EQ(JeCisloJinehoPozemku(p.label), p.jp);
        EXPECT_EQ(JeCisloOstatni(p.label), p.ost);
    }
    std::ofstream(dir_ / "windows" / "TERFERUM.INI") << "[Global]\r\nSpodniMezBezlesi=200\r\nSpodniMezJine=x\r\n";
    // The limits are kept from one load to the next, so the new file counts only after this call.
    // 200 is taken over, while "x" is no number and leaves SpodniMezJine at its default 500.
    NactiMezeTerFerum();
    EXPECT_EQ(MezeFerumu().SpodniMezBezlesi, 200);
    EXPECT_EQ(MezeFerumu().SpodniMezJine, 500);
    // 150 would be bezlesí with the default limit 100 and is below the 200 just loaded.
    EXPECT_FALSE(JeCisloBezlesi("150"));
    EXPECT_EQ(AdresarWindows(), (dir_ / "windows").string());
}

}  // namespace
