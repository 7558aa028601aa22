// tessaro: converts plan data between the data generations, the institute's
// exchange standards, the plan database server and old plan records, runs
// batch corrections over whole units and compares two data sets.
//
// No arguments but "--answers FILE" (or FP_ANSWERS): the dialogs are
// answered from the file and, once the window is up, the same file names the
// buttons to press until "Konec"; the exit status is then non-zero when an
// error reached the world's handler.
#include <QApplication>

#include <cstdio>
#include <exception>

#include "exchange/ExportyStandardu.h"
#include "exchange/fst/I_lhcstd.h"
#include "forest/base/E_dclass.h"
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/ui/QtDialogy.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/ui/S_VyhlSoub1.h"
#include "forest/db/ui/UVybBaseQt.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/UnitRegistrace.h"
#include "forest/unit/ui/VyberCelkuVIZ.h"
#include "framework/Framework.h"
#include "framework/Worlds.h"
#include "framework/ui/BezObsluhy.h"
#include "framework/ui/FrameworkUi.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/scripted.h"
#include "programs/tessaro/ui/Tess_hl.h"

namespace {

void Registruj() {
    fw::registerFramework();
    forest::registerELesObec();
    forest::registerCiselniky();
    forest::registerLesCisVam();
    forest::registerForestModel();
    forest::registerForestDb();
    forest::registerForestUnit();
    forest::registerStandardy();
    forest::registerExportyStandardu();
    fw::registerFrameworkUi();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication aplikace(argc, argv);
    int vysledek = 0;
    try {
        auto odpovedi = platform::ui::ScriptedBackend::fromCommandLine(argc, argv);
        platform::ui::installQtBackend(odpovedi);
        Registruj();
        if (!odpovedi) {
            fw::installQtWindows();
            forest::InstalujQtDialogy();
            forest::InstalujQtVyberAdresare();
            forest::InstalujQtDialogyServeru();
            forest::InstalujQtVyberCelkuVIZ();
        }
        {
            TFTess_hl okno;
            if (!odpovedi) tessaro::ui::InstalujQtOkna(okno);
            okno.show();
            if (odpovedi) {
                fw::ui::StiskejTlacitka(okno, "Tessaro");
                // What the last run said, for the caller of the unattended run.
                std::fprintf(stderr, "Edit1: %s\n", okno.Jadro().Edit1().c_str());
            } else
                vysledek = QApplication::exec();
        }
        if (odpovedi && fw::ui::ChybaVeSvete(*odpovedi)) vysledek = 1;
    } catch (const forest::KonecProgramu&) {
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessaro: %s\n", e.what());
        return 1;
    }
    return vysledek;
}
