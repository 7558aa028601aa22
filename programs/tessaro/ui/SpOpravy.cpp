/*
 * Shows the corrections as a grid of check boxes whose state lives in logika_, not in the boxes. A
 * click passes its index and new state to the logic, and then all the boxes are set from it again,
 * so a change the logic makes to other boxes shows too.
 */
#include "programs/tessaro/ui/SpOpravy.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int RadkuVeSloupci = 18;
}

TFSpOpravy::TFSpOpravy(QWidget* parent) : QDialog(parent) {
    setObjectName("FSpOpravy");
    setWindowTitle(QStringLiteral("Typy úprav"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* sloupec = new QVBoxLayout(this);
    auto* mrizka = new QGridLayout();
    sloupec->addLayout(mrizka);
    const auto tabulka = tessaro::TabulkaOprav();
    for (std::size_t i = 0; i < tabulka.size(); ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(tabulka[i].titulek), this);
        box->setObjectName(tabulka[i].box);
        if (tabulka[i].napoveda) box->setToolTip(QString::fromUtf8(tabulka[i].napoveda));
        // Fills column by column: with 18 rows, index 20 lands in row 2 of column 1, both counted
        // from 0.
        mrizka->addWidget(box, static_cast<int>(i) % RadkuVeSloupci, static_cast<int>(i) / RadkuVeSloupci);
        connect(box, &QCheckBox::clicked, this, [this, i](bool zaskrtnuto) {
            logika_.Klik(i, zaskrtnuto);
            ukazBoxy();
        });
        // The position in boxy_ must equal the index in the table, as Klik, Zaskrtnuto and Box()
        // are all given it.
        boxy_.push_back(box);
    }
    auto* radek = new QHBoxLayout();
    sloupec->addLayout(radek);
    ButOK = new QPushButton(QStringLiteral("Spustit úpravy"), this);
    ButOK->setObjectName("ButOK");
    ButStorno = new QPushButton(QStringLiteral("Zrušit"), this);
    ButStorno->setObjectName("ButStorno");
    radek->addStretch();
    radek->addWidget(ButOK);
    radek->addWidget(ButStorno);
    connect(ButOK, &QPushButton::clicked, this, [this] {
        logika_.ButOK();
        accept();
    });
    connect(ButStorno, &QPushButton::clicked, this, [this] {
        logika_.ButStorno();
        reject();
    });
}

void TFSpOpravy::ukazBoxy() {
    for (std::size_t i = 0; i < boxy_.size(); ++i) {
        const QSignalBlocker ticho(boxy_[i]);
        boxy_[i]->setChecked(logika_.Zaskrtnuto(i));
    }
}

void TFSpOpravy::showEvent(QShowEvent* e) {
    logika_.FormShow();
    ukazBoxy();
    QDialog::showEvent(e);
}

void TFSpOpravy::done(int r) {
    // accept() and reject() both end here, so FormClose runs after ButOK or ButStorno has told the
    // logic of the choice.
    logika_.FormClose();
    QDialog::done(r);
}
