/*
 * Builds the backup question from the caller's texts and keeps the answer. A click stores that
 * button's code in vysledek_ and then accepts; the caller reads it through Vysledek() once exec()
 * has returned.
 */
#include "programs/tessaro/ui/SpDotNaZal.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFDotNaZal::TFDotNaZal(const tessaro::DotazNaZalohu& dotaz, QWidget* parent) : QDialog(parent) {
    setObjectName("FDotNaZal");
    setWindowTitle(QStringLiteral("Dotaz na zálohování"));
    resize(712, 228);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* sloupec = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Převedená data jsou v adresáři:"), this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(QString::fromStdString(dotaz.Label2), this);
    Label2->setObjectName("Label2");
    sloupec->addWidget(Label1);
    sloupec->addWidget(Label2);
    auto tlacitko = [&](QPushButton*& b, const char* jmeno, const std::string& text, const char* vysledek) {
        b = new QPushButton(QString::fromStdString(text), this);
        b->setObjectName(jmeno);
        // Without this, Enter could press one of the buttons as the dialog's default and so answer
        // the question by accident.
        b->setAutoDefault(false);
        sloupec->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, vysledek] {
            vysledek_ = vysledek;
            accept();
        });
    };
    tlacitko(ButBezZal, "ButBezZal", "Původní zdroj smazat", "BEZZAL");
    tlacitko(ButZal1, "ButZal1", dotaz.ButZal1, "ZAL1");
    tlacitko(ButZalX, "ButZalX", dotaz.ButZalX, "ZALX");
    // With an empty caption the button is still created, so the pointer stays valid, but it is not
    // offered.
    ButZalX->setVisible(!dotaz.ButZalX.empty());
}
