#pragma once
// The main window of morvik: one page per management-set set with its grid
// and row buttons, the column mode of the species grid, the check, the
// import of an old MRV.POM, and the save question when the window closes.
// The work is done by morvik::SpMorv.
#include <QWidget>
#include <vector>

#include "programs/morvik/SP_MORV.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace forest {
class TStringGridMuj;
}

namespace morvik {

class TFSP_Help;

class TFSp_MORV : public QWidget {
    Q_OBJECT
public:
    // FormCreate: the pages, grids and buttons; the help window.
    explicit TFSp_MORV(QWidget* parent = nullptr);
    ~TFSp_MORV() override;

    // FormShow: the unit and its sets (see SpMorv::FormShow); called before
    // the window is first shown.
    void FormShow();
    SpMorv& Jadro() { return jadro_; }
    // The visible buttons and radio buttons of the current page, in their
    // order on the page.
    std::vector<QWidget*> Tlacitka() const;
    // Whether the save sequence ran at the last close.
    bool Ulozeno() const { return ulozeno_; }

    QTabWidget* pageContMRV;
    QWidget *TabSHSZasah, *TabSHS_LT, *TabSDrKtg, *TabSSpecPodHS, *TabSDalFUN;
    QGroupBox *GroupLesTypMrv, *GroupHospSoubMrv, *GroupDrKtgMrv, *GroupHSZasahMrv,
        *GroupSpecPodHSMrv;
    forest::TStringGridMuj *StGrmHSZasahMrv, *StGrmHospSoubMrv, *StGrmLesTypMrv, *StGrmSpecPodHSMrv,
        *StGrmDrKtgMrv;
    QPushButton *ButCopRadHS, *ButPridRadHS, *ButUbRadHS, *ButPridRadLT, *ButUbRadLT, *Button2,
        *ButSetr;
    QPushButton *ButZkopRadDrKtg, *ButPridRadKtgDr, *ButUbRadKtgDr, *ButSetr1, *Button4;
    QRadioButton *RadioKtgZvl, *RadioOchrPrir;
    QPushButton *ButZkopHSZasah, *ButPridHSZasah, *ButUbHSZasah;
    QPushButton *Button1, *ButZkopSpPodm, *ButPridSpPodm, *ButUbSpPodm;
    QPushButton* Button3;
    TFSP_Help* FSP_Help;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs a button's work; what it raises is shown and the window goes on.
    template <class F>
    void spust(F&& prace);
    void obnovRadia();

    SpMorv jadro_;
    bool ulozeno_ = false;
};

}  // namespace morvik
