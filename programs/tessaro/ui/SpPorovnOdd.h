#pragma once
// The dialog of the comparison of two data sets: one column of check boxes
// per element class, one box per comparable property, and the buttons that
// save, load, tick or untick them.  The ticks are read from Porovnavat.ini
// when it is shown and written back whenever it closes.
#include <QCheckBox>
#include <QDialog>

#include <vector>

#include "programs/tessaro/Porovnani.h"

class QPushButton;

// A check box bound to one comparable property: its state is the property's.
class TCheckBoxPorovn : public QCheckBox {
    Q_OBJECT
public:
    TCheckBoxPorovn(tessaro::TPorovnavanaProperta& properta, QWidget* parent);
    tessaro::TPorovnavanaProperta& Properta() { return properta_; }
    // The box shows the property's state.
    void Obnov();

private:
    tessaro::TPorovnavanaProperta& properta_;
};

class TFPorovnOdd : public QDialog {
    Q_OBJECT
public:
    TFPorovnOdd(std::vector<tessaro::TPorovnavanaPropertaMN>& skupiny, QWidget* parent = nullptr);

    // Compare (ButPorovn) or not.
    bool Vysledek() const { return vysledek_; }
    const std::vector<TCheckBoxPorovn*>& Boxy() const { return boxy_; }
    TCheckBoxPorovn* Box(const QString& jmeno) const;

    QPushButton *ButUloz, *ButNacti, *Button1, *ButPorovn, *ButZapVse, *ButVypVse;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Nacti();
    void Uloz();
    void Zaskrtni(bool zapnout);

    std::vector<tessaro::TPorovnavanaPropertaMN>& skupiny_;
    std::vector<TCheckBoxPorovn*> boxy_;
    bool vysledek_ = false;
    bool ulozeno_ = false;
};
