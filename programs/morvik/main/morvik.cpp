// morvik: edits the management-set sets of a forest unit and, on closing,
// stores them with TAB_HS and the overview files MRV.POM and MRV.TXT.
//
// With "--answers FILE" (or FP_ANSWERS) the dialogs are answered from the file
// and, once the window is up, the same file names what to press, one per
// line: a page of the window by its caption or a visible button of the page
// shown, until "Konec", which closes the window (and asks whether to save).
#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>

#include <cstdio>
#include <exception>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/ui/QtDialogy.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/ui/S_VyhlSoub1.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "framework/ui/FrameworkUi.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/scripted.h"
#include "programs/morvik/ui/SP_MORV.h"

namespace {

// The unattended run: switches pages and presses buttons until "Konec".
void stiskejTlacitka(morvik::TFSp_MORV& okno) {
    for (;;) {
        std::vector<std::string> popisy;
        QTabWidget* stranky = okno.pageContMRV;
        for (int i = 0; i < stranky->count(); ++i)
            popisy.push_back(stranky->tabText(i).toStdString());
        const auto tlacitka = okno.Tlacitka();
        for (QWidget* w : tlacitka)
            popisy.push_back(static_cast<QAbstractButton*>(w)->text().toStdString());
        popisy.emplace_back("Konec");
        const int konec = static_cast<int>(popisy.size()) - 1;
        const int volba = platform::ui::choose("Morvik", "Tlačítko", popisy, konec, konec);
        if (volba < 0 || volba >= konec) return;
        if (volba < stranky->count())
            stranky->setCurrentIndex(volba);
        else
            static_cast<QAbstractButton*>(
                tlacitka[static_cast<std::size_t>(volba - stranky->count())])
                ->click();
        QApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication aplikace(argc, argv);
    try {
        auto odpovedi = platform::ui::ScriptedBackend::fromCommandLine(argc, argv);
        platform::ui::installQtBackend(odpovedi);
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerLesCisVam();
        forest::registerForestModel();
        forest::registerForestDb();
        forest::registerForestUnit();
        fw::registerFrameworkUi();
        if (!odpovedi) {
            fw::installQtWindows();
            forest::InstalujQtDialogy();
            forest::InstalujQtVyberAdresare();
        }
        QApplication::setApplicationDisplayName(QStringLiteral("Morvik"));

        morvik::TFSp_MORV okno;
        okno.FormShow();
        okno.show();
        if (odpovedi) {
            stiskejTlacitka(okno);
            okno.close();
            return 0;
        }
        return QApplication::exec();
    } catch (const forest::KonecProgramu&) {
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvik: %s\n", e.what());
        return 1;
    }
}
