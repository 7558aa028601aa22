#pragma once
// The windows of the checker: the main window TSPX_Kont with its numbered
// check boxes and buttons, the second check-box window TSPXKoKPV and the
// error list TSpx_Chyby.  The run, the check sets and the print layout are
// the core's (programs/brandel/SP_Kont.h, SesKont.h).
#include <QDialog>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "framework/Elements.h"
#include "platform/db/table.h"
#include "programs/brandel/Kontroly.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forest {
class DataGrid;
class PoleTextu;
class TLesniCelek;
class TOvr98;
}  // namespace forest
class TWorld;

namespace brandel {

// The program-wide flag: the boxes may differ from the settings file.
bool& NastaveniZmeneno();

// The error list: one grid over the error table.
class TSpx_Chyby : public QDialog {
    Q_OBJECT
public:
    explicit TSpx_Chyby(platform::db::Table& tabulka, QWidget* parent = nullptr);
    // Opens the table and shows it in the grid; an error leaves the grid empty.
    void FormShow();
    forest::DataGrid* DBGrid1;

private:
    platform::db::Table& tabulka_;
};

// The second window: eleven check boxes.
class TSPXKoKPV : public QWidget {
    Q_OBJECT
public:
    explicit TSPXKoKPV(QWidget* parent = nullptr);
    std::vector<QCheckBox*> Zaskrtavatka;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;
};

class TSPX_Kont : public QWidget {
    Q_OBJECT
public:
    // The start-up of the program's forms: the main window (FormCreate), the
    // data module (given; the window keeps it), the error list and the
    // second window, which applies the stored check set to both windows.
    explicit TSPX_Kont(std::unique_ptr<forest::TOvr98> modul, QWidget* parent = nullptr);
    ~TSPX_Kont() override;

    // FormShow: the forest unit, with Edit1 as its progress line.
    void FormShow();
    // Unattended: the modal windows are not waited for; the report goes to
    // the PDF file the chooser answers.
    void NastavBezObsluhy(bool bezObsluhy) { bezObsluhy_ = bezObsluhy; }

    // The set of the checked boxes of both windows.
    TMnozinaKontrol ZaskrtnutiDoMnoziny() const;
    // The set read from the file over the default set, applied to the boxes
    // of both windows with their places.
    void MnozinaDoZaskrtnuti(const std::string& cesta);
    // Writes the set to the file (after the question when `zeptat`); true
    // when it was written.
    bool UlozNastaveniKontrol(const TMnozinaKontrol& mnozina, const std::string& cesta, bool zeptat);
    void NastavSouborKontrol(const std::string& cesta);
    const std::string& SouborKontrol() const { return cestaNastaveni_; }
    void NovyLesniCelek();
    forest::TLesniCelek* Celek() const;
    platform::db::Table& TabulkaChyb() { return Tb_Chyb; }

    void ButVseClick();
    void ButChybClick();
    void ButSestClick();
    void ButOdpojVseClick();
    void ButPripojVseClick();
    void ButKPVClick();
    void ButUlNastClick();
    void ButNactKontClick();

    QPushButton *ButVse, *ButChyb, *ButSest, *ButOdpojVse, *ButPripojVse, *ButKPV, *ButUlNast, *ButNactKont;
    QLabel* Label1;
    QLineEdit *EdAdrKont, *Edit1;
    std::vector<QCheckBox*> Zaskrtavatka;
    std::unique_ptr<TSPXKoKPV> SPXKoKPV;
    std::unique_ptr<TSpx_Chyby> Spx_Chyby;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    std::vector<QCheckBox*> vsechnaZaskrtavatka() const;
    void nastavVse(bool zaskrtnout);

    std::unique_ptr<TWorld> svet_;
    std::unique_ptr<forest::TOvr98> modul_;
    std::unique_ptr<forest::PoleTextu> poleStavu_;
    fw::Weak<forest::TLesniCelek> celek_;
    platform::db::Table Tb_Chyb;
    std::string cestaNastaveni_;
    bool bezObsluhy_ = false;
};

}  // namespace brandel
