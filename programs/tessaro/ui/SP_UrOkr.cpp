/*
 * Builds the window for the selection filters and connects it to a logic object that holds the
 * values and the result. Showing the dialog resets that object; the OK button then copies the
 * inputs into it and closes the window only if the logic accepts them. The inputs are passed on as
 * typed, and normalising them is left to the selection code.
 */
#include "programs/tessaro/ui/SP_UrOkr.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TS_UrOkr::TS_UrOkr(QWidget* parent) : QDialog(parent) {
    setObjectName("S_UrOkr");
    setWindowTitle(QStringLiteral("S_UrOkr"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* sloupec = new QVBoxLayout(this);
    auto* mrizka = new QGridLayout();
    // The grid is created without a parent; addLayout hands it to the column, which then owns it.
    sloupec->addLayout(mrizka);
    int radek = 0;
    // Takes the member pointer by reference because it creates the edit and stores it there. The
    // row number rises only after the edit is placed, so label and edit share a row, and the order
    // of the calls below is the order on screen.
    auto pole = [&](QLineEdit*& e, const char* jmeno, const QString& popis) {
        mrizka->addWidget(new QLabel(popis, this), radek, 0);
        e = new QLineEdit(QStringLiteral("*"), this);
        e->setObjectName(jmeno);
        mrizka->addWidget(e, radek++, 1);
    };
    pole(Ed_LES_URAD, "Ed_LES_URAD", QStringLiteral("1) Číslo okresního úřadu :"));
    pole(Ed_ORG_UR1, "Ed_ORG_UR1", QStringLiteral("1) Číslo ORG_UR1(správa,polesí) :"));
    pole(Ed_ORG_UR2, "Ed_ORG_UR2", QStringLiteral("1) Číslo ORG_UR2 (revír) :"));
    pole(Ed_org_UR3, "Ed_org_UR3", QStringLiteral("1) Číslo ORG_UR3(úsek) :"));
    pole(Ed_KU_KOD, "Ed_KU_KOD", QStringLiteral("1) Číslo katastru :"));
    pole(Ed_KU_REVIR, "Ed_KU_REVIR", QStringLiteral("1) Číslo  revíru dle k.u.  :"));
    pole(Ed_OLH, "Ed_OLH", QStringLiteral("1) Číslo OLH :"));
    pole(Ed_KAT_PAR_KOD, "Ed_KAT_PAR_KOD", QStringLiteral("1) KAT_PAR_KOD :"));
    pole(Ed_Kategorie, "Ed_Kategorie", QStringLiteral("1) Kategorie včetně překryvu:"));
    pole(Ed_ZVL_STATUT, "Ed_ZVL_STATUT", QStringLiteral("1) Zvl.st.  včetně překryvu:"));
    pole(Ed_ZVL_STATUTbezprekryvu, "Ed_ZVL_STATUTbezprekryvu", QStringLiteral("1) Zvl.st.  bez překryvu:"));

    auto* ochrana = new QGridLayout();
    sloupec->addWidget(new QLabel(QStringLiteral("Ochrana přírody:"), this));
    sloupec->addLayout(ochrana);
    ochrana->addWidget(new QLabel(QStringLiteral("OchrPrir"), this), 0, 0);
    ochrana->addWidget(new QLabel(QStringLiteral("SpecOchr"), this), 0, 1);
    ochrana->addWidget(new QLabel(QStringLiteral("Zona"), this), 0, 2);
    CombOchrPrir = new QComboBox(this);
    CombOchrPrir->setObjectName("CombOchrPrir");
    // The first item added to an empty combo box becomes the current one, so "*" has to stay first
    // for the dialog to start without this filter.
    for (const char* druh : {"*", "EVL", "NPP", "NPR", "PO", "CHKO", "NP", "PP", "PR", "SCHU"})
        CombOchrPrir->addItem(QString::fromUtf8(druh));
    ochrana->addWidget(CombOchrPrir, 1, 0);
    Ed_SpecOchr = new QLineEdit(QStringLiteral("*"), this);
    Ed_SpecOchr->setObjectName("Ed_SpecOchr");
    ochrana->addWidget(Ed_SpecOchr, 1, 1);
    Ed_Zona = new QLineEdit(QStringLiteral("*"), this);
    Ed_Zona->setObjectName("Ed_Zona");
    ochrana->addWidget(Ed_Zona, 1, 2);

    sloupec->addWidget(new QLabel(QStringLiteral("1) Pokud nechceš podle hodnoty vybírat ponech *"), this));
    auto* tlacitka = new QHBoxLayout();
    sloupec->addLayout(tlacitka);
    OKBtn = new QPushButton(QStringLiteral("Vybrat"), this);
    OKBtn->setObjectName("OKBtn");
    CancelBtn = new QPushButton(QStringLiteral("Opustit"), this);
    CancelBtn->setObjectName("CancelBtn");
    tlacitka->addStretch();
    tlacitka->addWidget(OKBtn);
    tlacitka->addWidget(CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // The copy must precede the check, which reads logika_.Filtry and not the widgets. After a
        // refusal accept is not called, so the dialog stays open with the typed texts.
        logika_.Filtry = Filtry();
        if (logika_.OKBtn()) accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        logika_.CancelBtn();
        reject();
    });
}

void TS_UrOkr::showEvent(QShowEvent* e) {
    // Sets the result to false, so closing the window without either button also leaves it false.
    // Qt can send this event again when a minimised window is restored; that does no harm, as OK
    // copies the inputs anew.
    logika_.FormShow();
    QDialog::showEvent(e);
}

tessaro::FiltryVyberu TS_UrOkr::Filtry() const {
    tessaro::FiltryVyberu f;
    auto t = [](const QLineEdit* e) { return e->text().toStdString(); };
    f.LES_URAD = t(Ed_LES_URAD);
    f.ORG_UR1 = t(Ed_ORG_UR1);
    f.ORG_UR2 = t(Ed_ORG_UR2);
    f.ORG_UR3 = t(Ed_org_UR3);
    f.KU_KOD = t(Ed_KU_KOD);
    f.KU_REVIR = t(Ed_KU_REVIR);
    f.OLH = t(Ed_OLH);
    f.KAT_PAR_KOD = t(Ed_KAT_PAR_KOD);
    f.Kategorie = t(Ed_Kategorie);
    f.ZVL_STATUT = t(Ed_ZVL_STATUT);
    f.ZVL_STATUTbezprekryvu = t(Ed_ZVL_STATUTbezprekryvu);
    // The kind comes from the fixed list, so it is "*" or one of the listed codes and never empty.
    f.OchrPrir = CombOchrPrir->currentText().toStdString();
    f.SpecOchr = t(Ed_SpecOchr);
    f.Zona = t(Ed_Zona);
    return f;
}
