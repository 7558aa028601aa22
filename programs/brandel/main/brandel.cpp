// brandel: runs the chosen plan-data checks over a generation-98 data set,
// keeps the findings in the error table TB_CHyby, shows and prints them, and
// keeps check sets in .VBK files.
//
// With "--answers FILE" (or FP_ANSWERS) the dialogs are answered from the
// file and, once the window is up, the same file names the buttons to press
// until "Konec"; the report then goes to the PDF file the file answers.
#include <QApplication>

#include <cstdio>
#include <exception>

#include "forest/base/E_dclass.h"
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/ui/QtDialogy.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/ui/S_VyhlSoub1.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/UnitRegistrace.h"
#include "exchange/LesFerum.h"
#include "framework/Framework.h"
#include "framework/ui/BezObsluhy.h"
#include "framework/ui/FrameworkUi.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/scripted.h"
#include "programs/brandel/ui/SP_Kont.h"

int main(int argc, char** argv) {
    QApplication aplikace(argc, argv);
    int vysledek = 0;
    try {
        auto odpovedi = platform::ui::ScriptedBackend::fromCommandLine(argc, argv);
        platform::ui::installQtBackend(odpovedi);
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerCiselniky();
        forest::registerLesCisVam();
        forest::registerForestModel();
        forest::registerForestDb();
        forest::registerForestUnit();
        forest::registerLesFerum();
        fw::registerFrameworkUi();
        if (!odpovedi) {
            fw::installQtWindows();
            forest::InstalujQtDialogy();
            forest::InstalujQtVyberAdresare();
        }
        QApplication::setApplicationDisplayName(QStringLiteral("Brandel"));

        brandel::TSPX_Kont okno(std::make_unique<forest::TOvr98>());
        okno.NastavBezObsluhy(odpovedi != nullptr);
        okno.FormShow();
        okno.show();
        if (odpovedi) {
            fw::ui::StiskejTlacitka(okno, "Brandel");
            okno.close();
        } else {
            vysledek = QApplication::exec();
        }
    } catch (const forest::KonecProgramu&) {
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brandel: %s\n", e.what());
        return 1;
    }
    return vysledek;
}
