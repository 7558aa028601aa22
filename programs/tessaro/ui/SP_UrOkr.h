#pragma once
// The selection dialog "S_UrOkr": the filter values, each starting at "*"
// ("*" does not filter); "Vybrat" refuses a KAT_PAR_KOD that is no whole
// number.
#include <QDialog>

#include "programs/tessaro/Vybery.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TS_UrOkr : public QDialog {
    Q_OBJECT
public:
    explicit TS_UrOkr(QWidget* parent = nullptr);

    bool Vysledek() const { return logika_.Vysledek(); }
    // The values as typed.
    tessaro::FiltryVyberu Filtry() const;

    QLineEdit *Ed_LES_URAD, *Ed_ORG_UR1, *Ed_ORG_UR2, *Ed_org_UR3, *Ed_KU_KOD, *Ed_KU_REVIR, *Ed_OLH,
        *Ed_KAT_PAR_KOD, *Ed_Kategorie, *Ed_ZVL_STATUT, *Ed_ZVL_STATUTbezprekryvu, *Ed_SpecOchr, *Ed_Zona;
    QComboBox* CombOchrPrir;
    QPushButton *OKBtn, *CancelBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    tessaro::TS_UrOkrLogika logika_;
};
