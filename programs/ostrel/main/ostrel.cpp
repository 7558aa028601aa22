// ostrel: transfers compartments, sub-compartments, stands and stand groups
// from one generation-98 data set into another.
//
// With "--answers FILE" (or FP_ANSWERS) the dialogs are answered from the file
// and, once the window is up, the same file names the buttons to press, one
// per line, until "Konec".
#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <exception>

#include "forest/base/ui/QtDialogy.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/ui/S_VyhlSoub1.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "framework/Worlds.h"
#include "framework/ui/FrameworkUi.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/scripted.h"
#include "programs/ostrel/ui/Unahraj.h"
#include "programs/ostrel/ui/Uvyber.h"

namespace {

// The unattended run: presses the buttons the answers name until "Konec".
void stiskejTlacitka(ostrel::TFVyber& okno) {
    while (!okno.Konec()) {
        std::vector<std::string> popisy;
        const auto tlacitka = okno.Tlacitka();
        for (QPushButton* b : tlacitka) popisy.push_back(b->text().toStdString());
        popisy.emplace_back("Konec");
        const int volba = platform::ui::choose("Ostrel", "Tlačítko", popisy, static_cast<int>(popisy.size()) - 1,
                                               static_cast<int>(popisy.size()) - 1);
        if (volba < 0 || volba >= static_cast<int>(tlacitka.size())) return;
        tlacitka[static_cast<std::size_t>(volba)]->click();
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
        forest::registerForestModel();
        forest::registerForestDb();
        fw::registerFrameworkUi();
        if (!odpovedi) {
            fw::installQtWindows();
            forest::InstalujQtDialogy();
            forest::InstalujQtVyberAdresare();
        }
        Application().SetTitle("Kev - Manager 2003");
        QApplication::setApplicationDisplayName(QStringLiteral("Kev - Manager 2003"));

        ostrel::TFVyber okno;
        if (!odpovedi) {
            // The window owns the dialog; the transfer only borrows it.
            auto* nahraj = new ostrel::TFNahraj(&okno);
            ostrel::NastavNahraj(std::shared_ptr<ostrel::NahrajDialog>(nahraj, [](ostrel::NahrajDialog*) {}));
        }
        okno.FormShow();
        okno.show();
        int vysledek = 0;
        if (odpovedi)
            stiskejTlacitka(okno);
        else if (!okno.Konec())
            vysledek = QApplication::exec();
        ostrel::NastavNahraj(nullptr);
        return vysledek;
    } catch (const forest::KonecProgramu&) {
        ostrel::NastavNahraj(nullptr);
        return 0;
    } catch (const std::exception& e) {
        ostrel::NastavNahraj(nullptr);
        std::fprintf(stderr, "ostrel: %s\n", e.what());
        return 1;
    }
}
