#pragma once
// The main window of ostrel: the source browse on the left, the target browse
// on the right, the browse, transfer and delete buttons between them.  The
// work is done by ostrel::Vyber; the window shows its queries and moves its
// current rows.
#include <QWidget>

#include "programs/ostrel/Uvyber.h"

class QLabel;
class QPushButton;

namespace forest {
class DataGrid;
}

namespace ostrel {

class TFVyber : public QWidget {
    Q_OBJECT
public:
    explicit TFVyber(QWidget* parent = nullptr);
    ~TFVyber() override;

    // Creates the data modules (see Vyber::FormShow); called before the
    // window is first shown, so that a cancelled folder question ends the
    // program before any window appears.
    void FormShow();
    Vyber& Jadro() { return jadro_; }
    // The program is to end (an answer asked for it); the window closes.
    bool Konec() const { return konec_; }
    // The visible buttons, in their order on the window.
    std::vector<QPushButton*> Tlacitka() const;

    QLabel *Label1, *Label2, *Label3, *Label4;
    QPushButton *ButOdd, *ButDl, *ButPor, *ButSkup, *ButRadek, *ButCelTab, *ButVse, *Button1, *ButObnov,
        *ButSmaz;
    forest::DataGrid *DBGrid1, *DBGrid2;

private:
    void obnov();
    void spust(void (Vyber::*akce)());
    void radek1Zmenen(int radek);

    Vyber jadro_;
    bool konec_ = false;
    bool obnovuje_ = false;
};

}  // namespace ostrel
