// The plan database windows on the offscreen Qt platform, against the
// throwaway PostgreSQL cluster of scripts/test; their questions answered by
// the scripted backend.
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include <sstream>

#include "forest/db/ZapisOra.h"
#include "forest/db/ui/UDtb_LesOkno.h"
#include "forest/db/ui/UVybBaseQt.h"
#include "platform/ui/scripted.h"
#include "tests/forest/db/viz_celek.h"
#include "tests/forest/db/viz_server.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace {

using namespace forest;
namespace ui = platform::ui;

// A refused form stays open and unconfirmed, so the same window can be corrected and clicked
// again. Each window is driven through its own button, as a user would do it, and the scripted
// backend records the message that a refusal shows.
TEST(OknaOra, TheFormsCheckWhatIsTyped) {
    auto scripted = ui::installScripted();
    TFVybLHCID d;
    d.ELHC_KOD->setText(" 12x");
    d.ELHC_KOD_ID->setText("0");
    d.ButOK->click();
    EXPECT_FALSE(d.Potvrzeno);
    EXPECT_EQ(scripted->texts(), (std::vector<std::string>{std::string(kZadaniNeniVPoradku)}));
    // The leading blank is gone although the entry was refused: the form writes the trimmed text
    // back.
    EXPECT_EQ(d.ELHC_KOD->text(), "12x");
    d.ELHC_KOD->setText("12");
    d.ButOK->click();
    EXPECT_TRUE(d.Potvrzeno);

    TFVybBase login;
    EXPECT_EQ(login.EPassword->echoMode(), QLineEdit::Password);
    TFVyODDID odd;
    odd.EODD_IDNove->setText("x");
    odd.Button1->click();
    // A QDialog that has not finished reports Rejected, so this shows only that "x" did not lead
    // to acceptance. The second click, with " 7 ", must change the result.
    EXPECT_EQ(odd.result(), QDialog::Rejected);
    odd.EODD_IDNove->setText(" 7 ");
    odd.Button1->click();
    EXPECT_EQ(odd.result(), QDialog::Accepted);
    ui::installBackend(nullptr);
}

TEST(OknaOra, UnitListAndUnitWindows) {
    fptest::VizServer server;
    if (!server.dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
    auto scripted = ui::installScripted();
    std::ostringstream echo;
    scripted->setEcho(&echo);
    fptest::TempDir dir;
    // The error file goes into the temporary folder. The path is reset at the end of the test,
    // before dir is destroyed and its folder disappears.
    NastavCestuChybyORA(dir / "ChybyORA.TXT");
    {
        TDatabazeOra db;
        db.NastavPrihlaseni(fptest::VizServer::kAlias, server.uzivatel(), server.heslo());
        db.Pripoj();
        fptest::Celek c;
        ASSERT_TRUE(VlozLHC_Ora(c.lhc, db));
        ASSERT_TRUE(VlozOddeleni_Ora(*c.odd, db));
    }
    // A unit without any stands, which serves as the target of the copy. Together with 41/0 it
    // gives the two rows expected in the list.
    server.sql("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID, LHC_NAZ) VALUES (77, 0, 'Cíl')");

    TFU_DTB_LES form;
    TFU_DTB_LESOkno seznam(form);
    // Showing the list logs in through the dialog.
    scripted->answer("<default>");
    // The answers are used in order and must be queued before show(), because the login runs
    // inside it. The password is the second one, hence shown()[1] below.
    scripted->answer(server.heslo());
    scripted->answer("<default>");
    seznam.show();
    ASSERT_EQ(seznam.GU_LHC->model()->rowCount(), 2);
    EXPECT_EQ(scripted->shown()[1].answer, "***");

    seznam.ButLHCVybery->click();
    ASSERT_EQ(seznam.Okna().size(), 1u);
    TFDtbVybOkno* okno = seznam.Okna().front();
    EXPECT_EQ(okno->windowTitle(), "Výběry 41-0 Lhota");
    EXPECT_EQ(okno->DBVyber->model()->rowCount(), 1);
    // A second window of the unit is refused.
    seznam.ButLHCVybery->click();
    EXPECT_EQ(seznam.Okna().size(), 1u);
    EXPECT_EQ(scripted->texts().back(), "Nelze připojit databázi. Pravděpodobně se snažíš otevří podruhé stejný LHC.");

    // Copy the first stand into 77/0, look at it in the destination view, roll back.
    okno->ButPOR->click();
    // Both stands of the unit are now listed, where the first view had a single row.
    EXPECT_EQ(okno->DBVyber->model()->rowCount(), 2);
    for (const char* a : {"77", "0"}) scripted->answer(a);
    okno->ButCopy->click();
    EXPECT_EQ(scripted->texts().back(), "Hotovo - Kopírování porostu proběhlo.");
    okno->ButDestinLHC->click();
    ASSERT_NE(okno->CilovyPohled(), nullptr);
    // PostgreSQL shows uncommitted rows only to the transaction that wrote them. Seeing the copied
    // stand here therefore means that the view reads inside the transaction of the window that
    // made the copy.
    EXPECT_EQ(okno->CilovyPohled()->DBVyber->model()->rowCount(), 1);
    EXPECT_TRUE(okno->CilovyPohled()->ButTrans->isHidden());
    // A deletion in the view stops at its closed connection.
    okno->CilovyPohled()->ButDelete->click();
    EXPECT_EQ(scripted->shown().back().kind, ui::Kind::Error);
    scripted->answer("NE - žádná ze změn nebude provedena");
    okno->ButTrans->click();
    EXPECT_EQ(okno->CilovyPohled(), nullptr);
    // This count runs on the separate connection of the server helper, which sees committed rows
    // only. Zero proves that the copy was rolled back.
    EXPECT_EQ(server.pocet("SELECT COUNT(*) FROM POROST WHERE LHC_KOD = 77"), 0);
    okno->close();
    // Deferred deletions wait for an event loop and none runs in this test, so they are delivered
    // by hand before the list of windows is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seznam.Okna().empty());
    // Closed, the unit takes a window again.
    seznam.ButLHCVybery->click();
    EXPECT_EQ(seznam.Okna().size(), 1u);

    // Checked last, so that the dialogs and the echo of the whole test are covered.
    fptest::ocekavejSkryteHeslo(*scripted, echo.str(), server.heslo());
    NastavCestuChybyORA({});
    ui::installBackend(nullptr);
}

}  // namespace
