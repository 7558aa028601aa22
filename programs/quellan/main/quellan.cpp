// quellan: exports a forest management unit with its forest map to the
// national forest-data XML and reads the numeric part of such a file back.
//
// Arguments: the first ending in ".INI" names the options file, the first
// ending in ".QTL" a start script.  With "--answers FILE" (or FP_ANSWERS) the
// dialogs are answered from the file and, once the window is up, the same
// file names the buttons to press until "Konec"; the exit status is then
// non-zero when an error reached the world's handler.
#include <QApplication>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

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
#include "map/ui/MapUi.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/scripted.h"
#include "programs/quellan/QuellanRegistrace.h"
#include "programs/quellan/T_Main.h"
#include "programs/quellan/XmlImport.h"
#include "programs/quellan/ui/F_Main.h"

namespace {

// The arguments without the program and without "--answers FILE".
std::vector<std::string> Argumenty(int argc, char** argv) {
    std::vector<std::string> a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--answers") {
            ++i;
            continue;
        }
        if (arg.rfind("--answers=", 0) == 0) continue;
        a.push_back(arg);
    }
    return a;
}

void Registruj() {
    fw::registerFramework();
    forest::registerELesObec();
    forest::registerCiselniky();
    forest::registerLesCisVam();
    forest::registerForestModel();
    forest::registerForestDb();
    forest::registerForestUnit();
    fw::registerFrameworkUi();
    // The plain names of the plan levels go to the map's node classes.
    quellan::registerQuellan();
    quellan::registerXmlImport();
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
            map::ui::installQtMapWindows();
        }
        quellan::NastavArgumenty(Argumenty(argc, argv));
        {
            TMainForm okno;
            // The main tool makes the world and becomes its main tool; the
            // world owns it, and the window's map panel frees the world.
            auto* nastroj = new TMainTool(TMainTool::ProgramStart{});
            nastroj->Create1();
            nastroj->Execute();
            if (okno.FormShow()) {
                okno.show();
                if (odpovedi)
                    fw::ui::StiskejTlacitka(okno, "Quellan");
                else
                    vysledek = QApplication::exec();
            }
        }
        if (TWorld* svet = World()) {
            SetWorld(nullptr);
            delete svet;
        }
        if (odpovedi && fw::ui::ChybaVeSvete(*odpovedi)) vysledek = 1;
    } catch (const forest::KonecProgramu&) {
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quellan: %s\n", e.what());
        return 1;
    }
    return vysledek;
}
