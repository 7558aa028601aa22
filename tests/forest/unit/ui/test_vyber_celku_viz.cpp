// Picking the plan database's unit in the list window, on the offscreen Qt
// platform against the throwaway PostgreSQL cluster of scripts/test.
#include <QApplication>
#include <QTimer>

#include <sstream>

#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/ui/UDtb_LesOkno.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/NacitaceZdroju.h"
#include "forest/unit/ui/VyberCelkuVIZ.h"
#include "platform/ui/scripted.h"
#include "tests/forest/db/viz_server.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace {

using namespace forest;

// Keeps each text the unit reports, in order, so the test can look at the last one after the
// window has closed.
class Pole : public TextovePole {
public:
    void zobrazText(std::string_view text) override { texty.emplace_back(text); }
    std::vector<std::string> texty;
};

TEST(VyberCelkuVIZ, TheUnitOnTheListsRowWhenTheWindowCloses) {
    fptest::VizServer server;
    // The skip comes before anything process-wide is installed, so this early return has nothing
    // to undo.
    if (!server.dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
    auto scripted = platform::ui::installScripted();
    std::ostringstream echo;
    scripted->setEcho(&echo);
    fptest::TempDir dir;
    NastavAdresarProgramu(dir.path());
    NastavCestuChybyORA(dir / "ChybyORA.TXT");
    server.sql("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID, LHC_NAZ) VALUES (41, 0, 'Lhota'), (50, 0, 'Horní')");
    RegistrujNacitaceZdroju();
    InstalujQtVyberCelkuVIZ();

    TLesniCelek celek;
    Pole pole;
    celek.PolePrubehu = &pole;
    celek.NastavDruhZdroje(ZdrojVIZ);
    TDatabazeOra& databaze = celek.DtbLes().LHP_DATABASE();
    databaze.NastavPrihlaseni(fptest::VizServer::kAlias, server.uzivatel(), server.heslo());
    databaze.Pripoj();
    for (int kolo = 0; kolo < 2; ++kolo) {  // a second preparation shows the list again
        SCOPED_TRACE(kolo);
        // No list has -1 rows, so the value stays recognisable if the function below never reaches
        // the window.
        int radku = -1;
        // The choice is queued before Priprav(), which does not return while the modal window is
        // open; the window's event loop then runs this function. A failed ASSERT in here leaves
        // only the lambda, not the test.
        QTimer::singleShot(0, [&radku] {
            auto* okno = qobject_cast<TFU_DTB_LESOkno*>(QApplication::activeModalWidget());
            ASSERT_NE(okno, nullptr);
            radku = okno->GU_LHC->model()->rowCount();
            // Rows count from 0, so row 1 is the second of the two units, 50 'Horní'; a choice
            // stuck on the first row would give 41.
            okno->GU_LHC->selectRow(1);
            okno->accept();
        });
        celek.Priprav();
        EXPECT_EQ(radku, 2);
        EXPECT_EQ(celek.GetLHC()->LHC_KOD, 50);
        EXPECT_EQ(celek.GetLHC()->LHC_NAZ, "Horní");
        EXPECT_TRUE(celek.JeKonec());
        // The unit's progress line is its own again once the window is gone.
        ASSERT_FALSE(pole.texty.empty());
        EXPECT_EQ(pole.texty.back(), "Z VIZ načteny polozky LHC ");
    }

    // The window, readers, paths and backend were set for the whole process, so they are withdrawn
    // for the tests that follow.
    NastavVyberCelkuVIZ(nullptr);
    for (std::uint8_t druh : {ZdrojKev98, ZdrojVIZ}) RegistrujNacitac(druh, nullptr);
    NastavCestuChybyORA({});
    NastavAdresarProgramu({});
    platform::ui::installBackend(nullptr);
}

}  // namespace
