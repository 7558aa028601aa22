#pragma once
// The unattended run of a program's main window: once the window is up, the
// answers file names the visible buttons to press, one answer per press,
// until "Konec" or until no answer is left.  The dialogs the buttons open
// are answered from the same file (the scripted backend installed under the
// Qt backend).
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace platform::ui {
class ScriptedBackend;
}

namespace fw::ui {

// The window's visible, enabled push buttons in the order of the window's
// children.
std::vector<QPushButton*> ViditelnaTlacitka(const QWidget& okno);

// Asks (a choice titled `titulek`, "Tlačítko") which of the visible buttons
// to press, among their captions and "Konec", and presses it; repeats until
// "Konec", until no answer is left or the window is no longer visible.
void StiskejTlacitka(QWidget& okno, const std::string& titulek);

// True when an error reached the world's handler ("World Level Error :")
// during the run that the backend recorded.
bool ChybaVeSvete(const platform::ui::ScriptedBackend& odpovedi);

}  // namespace fw::ui
