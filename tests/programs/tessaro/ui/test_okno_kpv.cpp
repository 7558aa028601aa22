// The window's buttons of the key check against VIZ and of the import into
// the customer's schema, offscreen, on the throwaway PostgreSQL cluster.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "forest/base/ui/ZobrTable.h"
#include "forest/db/UDtb_Les.h"
#include "forest/unit/E_lesCel.h"
#include "programs/tessaro/ui/Tess_hl.h"
#include "tests/forest/unit/kpv_server.h"
#include "tests/forest/unit/standard_slozka.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

class OknoKpv : public TessaroFixture {
protected:
    std::string edit1() const { return okno_->Edit1->text().toStdString(); }
    void SetUp() override {
        TessaroFixture::SetUp();
        okno_ = std::make_unique<TFTess_hl>();
        okno_->show();
    }
    void TearDown() override {
        // The grids are top-level windows of their own. One left open would be counted by mrizky()
        // in the next test, so they are closed before the main window goes.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<forest::TF_Grid*>(w)) w->close();
        okno_.reset();
        TessaroFixture::TearDown();
    }
    void stiskni(const char* tlacitko) {
        okno_->Tlacitko(tlacitko)->setVisible(true);  // hidden: pressed as a test
        okno_->Tlacitko(tlacitko)->click();
    }
    // Describes each visible grid as its title, a blank and its record count, for example "... v
    // VIZ 2". Qt promises no order for the top-level widgets, hence the sort.
    std::vector<std::string> mrizky() {
        std::vector<std::string> titulky;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<forest::TF_Grid*>(w); m && m->isVisible())
                titulky.push_back(m->windowTitle().toStdString() + " " + std::to_string(m->data()->recordCount()));
        std::sort(titulky.begin(), titulky.end());
        return titulky;
    }
    std::unique_ptr<TFTess_hl> okno_;
};

TEST_F(OknoKpv, KontrolujISDIZShowsTheTwoGrids) {
    VizServer viz;
    // Without a server the test is skipped, not failed.
    if (!viz.dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
    viz.sql("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID) VALUES (123, 0)");
    viz.sql("INSERT INTO ETAZ (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ) VALUES "
            "(123, 0, 1, 0, 'a', '1', '1', '1')");
    // Two rows on the IS DIZ side against one ETAZ row in VIZ. The expected counts 2 and 1 mean
    // that no row finds a partner, so each side is listed whole.
    standard98(dir_.path() / "ishul", {"123|1|a|1|1|1|SM", "123|2|a|1|1|1|BK"}, {}, {});
    // The connection is opened on the database object of the window's current unit before the
    // press, so the button finds it logged in.
    forest::TDatabazeOra& db = okno_->Jadro().Celek()->DtbLes().LHP_DATABASE();
    db.NastavPrihlaseni(VizServer::kAlias, viz.uzivatel(), viz.heslo());
    db.Pripoj();
    tessaro::ui::InstalujQtOkna(*okno_);
    // Answers are queued before the click, because the click runs the whole operation and returns
    // after it is done.
    scripted_->answer((dir_.path() / "ishul").string());
    stiskni("ButKont");
    EXPECT_EQ(edit1(), "Operace provedena");
    EXPECT_EQ(mrizky(), (std::vector<std::string>{"Zobrazené řádky jsou v IS DIZ, ale nejsou v VIZ 2",
                                                  "Zobrazené řádky jsou v VIZ, ale nejsou v IS DIZ 1"}));
    EXPECT_TRUE(stdfs::exists(program() / "tables.sqlite"));
    db.Odpoj();  // the schema goes with the server
}

TEST_F(OknoKpv, TheImportIntoTheCustomerSchemaLogsInAndAsksForTheUnit) {
    KpvServer kpv;
    if (!kpv.dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
    standard98(dir_.path() / "ishul", {"123|1|a|1|1|1|SM"}, {}, {}, "2000");
    // The order of the answers is the order of the questions: the folder, then "51", then "3". The
    // last one comes back as LHC_ID in the row "3|1" below; the 1 is the ODD of the source row.
    for (std::string a : {(dir_.path() / "ishul").string(), std::string("51"), std::string("3")}) scripted_->answer(a);
    stiskni("ButIsDoIVizKpv");
    EXPECT_EQ(edit1(), "Operace provedena");
    EXPECT_EQ(kpv.radky("SELECT LHC_ID, ODD FROM T_ODD"), std::vector<std::string>{"3|1"});

    // A login the server refuses, the login dialog cancelled: nothing runs.
    platform::SuiteSettings::current().login.customerPassword = "spatne";
    // The wrong password makes the login fail, and this answer then cancels the dialog that asks
    // for another.
    scripted_->answer("<cancel>");
    stiskni("ButIsDoIVizKpv");
    const auto texty = scripted_->texts();
    EXPECT_NE(std::find(texty.begin(), texty.end(), "V datbázi KPV nebudou tabulky otevřeny."), texty.end());
    // Edit1 still held this text from the first import, so the check also shows that the second
    // press replaced it.
    EXPECT_NE(edit1(), "Operace provedena");
    // No message shown during either run may contain the server's password.
    for (const auto& t : texty) EXPECT_EQ(t.find(kpv.heslo()), std::string::npos) << t;
}

}  // namespace
}  // namespace fptest
