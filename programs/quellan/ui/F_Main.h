#pragma once
// The main window of quellan: the export and import buttons, the export
// settings, the status line and, below them, the forest map panel.  The work
// is done by quellan::HlavniOkno; the window holds the controls.
#include <QWidget>

#include <memory>
#include <vector>

#include "programs/quellan/F_Main.h"
#include "programs/quellan/VostrakPanel.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quellan::ui {
class MapovyObraz;
}

class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The first and every later showing; false when the program is to end
    // (the window is closed then).
    bool FormShow();
    quellan::HlavniOkno& Jadro() { return *jadro_; }
    TVostrakPanel& VostPan() { return *panel_; }
    // The export and import buttons, in their order on the window.
    std::vector<QPushButton*> Tlacitka() const;

    QPushButton *ButSvet, *ButExpNumer, *btXMLExport, *Button4, *ButXMLExpiOst, *Button3, *Button1;
    QLineEdit* Edit1;
    QFrame* PanelProHel;
    QLabel *Label1, *Label2, *Label3;
    QComboBox *CombTypIS, *CombKU_DATUM;
    QCheckBox *Ch_32eDedEt, *Ch_Odkor, *Ch_mzdPod80let, *Ch_LHO, *Ch_SmazZvlSt;

private:
    // Runs a handler with the buttons disabled.
    void Spust(const std::function<void()>& akce);
    void Prevezmi();

    quellan::ui::MapovyObraz* obraz_;
    std::unique_ptr<TVostrakPanel> panel_;
    std::unique_ptr<quellan::HlavniOkno> jadro_;
    bool zobrazuje_ = false;
};
