/*
 * Builds a question with four buttons and keeps the answer as two flags. Each button goes through
 * odpovez, which stores the flags before it closes the dialog, and showing the form clears them,
 * so an answer read after closing belongs to the latest showing.
 */
#include "forest/base/ui/dotazF1.h"

#include "platform/ui/ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forest {

TdotazF1::TdotazF1(QWidget* parent) : QDialog(parent) {
    setObjectName("dotazF1");
    QFont pismo = font();
    pismo.setBold(true);
    setFont(pismo);

    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    OKBtn = new QPushButton(QString::fromUtf8("Ano"), this);
    CancelBtn = new QPushButton(QString::fromUtf8("Ne"), this);
    ButAnoVsem = new QPushButton(QString::fromUtf8("Ano všem"), this);
    ButNeVsem = new QPushButton(QString::fromUtf8("Ne všem"), this);
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");
    Label3->setObjectName("Label3");
    OKBtn->setObjectName("OKBtn");
    CancelBtn->setObjectName("CancelBtn");
    ButAnoVsem->setObjectName("ButAnoVsem");
    ButNeVsem->setObjectName("ButNeVsem");

    auto* radky = new QVBoxLayout(this);
    radky->setContentsMargins(16, 4, 16, 8);
    radky->setSpacing(2);
    radky->addWidget(Label1);
    radky->addWidget(Label2);
    radky->addWidget(Label3);
    radky->addStretch();
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    for (QPushButton* b : {OKBtn, CancelBtn, ButAnoVsem, ButNeVsem}) tlacitka->addWidget(b);
    tlacitka->addStretch();
    radky->addLayout(tlacitka);
    resize(509, 91);

    connect(OKBtn, &QPushButton::clicked, this, [this] { odpovez(true, false); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { odpovez(false, false); });
    connect(ButAnoVsem, &QPushButton::clicked, this, [this] { odpovez(true, true); });
    connect(ButNeVsem, &QPushButton::clicked, this, [this] { odpovez(false, true); });
    // "Ne" starts as the default, so Enter pressed without thinking refuses.
    aktivuj(CancelBtn);
}

void TdotazF1::aktivuj(QPushButton* tlacitko) {
    for (QPushButton* b : {OKBtn, CancelBtn, ButAnoVsem, ButNeVsem}) b->setDefault(b == tlacitko);
    tlacitko->setFocus();
}

void TdotazF1::showEvent(QShowEvent* event) {
    // Cleared before the form appears: closing by Escape then leaves both false instead of the
    // answer from the previous showing.
    odpoved_ = false;
    vsem_ = false;
    QDialog::showEvent(event);
}

void TdotazF1::odpovez(bool ano, bool vsem) {
    odpoved_ = ano;
    vsem_ = vsem;
    // Both calls end in done, so the flags must be set by now.
    if (ano)
        accept();
    else
        reject();
}

void TdotazF1::done(int result) {
    // The base call hides the form first, so the events run afterwards find it closed.
    QDialog::done(result);
    platform::ui::processEvents();
}

}  // namespace forest
