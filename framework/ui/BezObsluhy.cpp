/*
 * Runs a window from scripted answers: each round collects the buttons that can be pressed at that
 * moment, offers their captions as a choice and clicks the chosen one. A separate check scans the
 * recorded messages for an error from the world.
 */
#include "framework/ui/BezObsluhy.h"

#include <QApplication>
#include <QPushButton>

#include "platform/ui/scripted.h"

namespace fw::ui {

std::vector<QPushButton*> ViditelnaTlacitka(const QWidget& okno) {
    std::vector<QPushButton*> tlacitka;
    for (QPushButton* b : okno.findChildren<QPushButton*>())
        if (b->isVisibleTo(&okno) && b->isEnabled()) tlacitka.push_back(b);
    return tlacitka;
}

void StiskejTlacitka(QWidget& okno, const std::string& titulek) {
    while (okno.isVisible()) {
        // Collected again each round, because the last click may have shown, hidden, enabled or
        // removed buttons.
        const std::vector<QPushButton*> tlacitka = ViditelnaTlacitka(okno);
        std::vector<std::string> popisy;
        for (QPushButton* b : tlacitka) popisy.push_back(b->text().toStdString());
        popisy.emplace_back("Konec");
        // With two buttons konec is 2: answers 0 and 1 index tlacitka, and any other value ends
        // the run.
        const int konec = static_cast<int>(popisy.size()) - 1;
        int volba = konec;
        try {
            volba = platform::ui::choose(titulek, "Tlačítko", popisy, konec, konec);
        } catch (const platform::ui::AnswerError&) {
            return;  // no answer left
        }
        if (volba < 0 || volba >= konec) return;
        tlacitka[static_cast<std::size_t>(volba)]->click();
        QApplication::processEvents();
    }
}

bool ChybaVeSvete(const platform::ui::ScriptedBackend& odpovedi) {
    for (const auto& s : odpovedi.shown())
        if (s.what == platform::ui::ScriptedBackend::Shown::What::Message && s.kind == platform::ui::Kind::Error &&
            s.text.rfind("World Level Error :", 0) == 0)
            return true;
    return false;
}

}  // namespace fw::ui
