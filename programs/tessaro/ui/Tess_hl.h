#pragma once
// The main window of tessaro: one push button per conversion, batch run or
// tool (the hidden ones hidden) and the progress line Edit1.  The work is
// done by tessaro::HlavniOkno; the window holds the controls and keeps every
// button disabled while a run goes on.
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "programs/tessaro/Tess_hl.h"

class QLineEdit;
class QMenu;
class QPushButton;

class TFTess_hl : public QWidget {
    Q_OBJECT
public:
    explicit TFTess_hl(QWidget* parent = nullptr);
    ~TFTess_hl() override;

    tessaro::HlavniOkno& Jadro() { return *jadro_; }
    // Every button of the window in the order of its controls.
    const std::vector<QPushButton*>& Tlacitka() const { return tlacitka_; }
    // The button of that name (null when none).
    QPushButton* Tlacitko(const std::string& jmeno) const;
    QLineEdit* Edit1;
    // BuNovRozd's popup menu ("Přesunovat po porostech", "Přesunovat po
    // skupinách", "Storno").
    QMenu* PopupMenu1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Stiskni(const std::string& jmeno);

    std::unique_ptr<tessaro::HlavniOkno> jadro_;
    std::vector<QPushButton*> tlacitka_;
};

namespace tessaro::ui {

// The windows in place of the plain choices, for a run with a user: the
// backup question becomes the dialog TFDotNaZal, BuNovRozd opens its popup
// menu below the button, and the plan database form is shown as a window.
void InstalujQtOkna(TFTess_hl& okno);

}  // namespace tessaro::ui
