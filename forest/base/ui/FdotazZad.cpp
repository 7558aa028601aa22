/*
 * Builds the apply/cancel entry and remembers how it was left. Each button sets aplikuj_ before it
 * ends the dialog, so the caller can read the answer as soon as exec returns. The texts and the
 * visibility of the controls are left to whoever creates the form.
 */
#include "forest/base/ui/FdotazZad.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace forest {

TFdotazZad::TFdotazZad(QWidget* parent) : QDialog(parent) {
    setObjectName("FdotazZad");
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    CheckBox1 = new QCheckBox(this);
    OKBtn = new QPushButton(QString::fromUtf8("Aplikuj"), this);
    CancelBtn = new QPushButton(QString::fromUtf8("Storno"), this);
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");
    Label3->setObjectName("Label3");
    Label4->setObjectName("Label4");
    Edit1->setObjectName("Edit1");
    Edit2->setObjectName("Edit2");
    CheckBox1->setObjectName("CheckBox1");
    OKBtn->setObjectName("OKBtn");
    CancelBtn->setObjectName("CancelBtn");

    auto* hlavni = new QVBoxLayout(this);
    hlavni->addWidget(Label1);
    hlavni->addWidget(Edit1);
    hlavni->addWidget(Label2);
    hlavni->addWidget(Edit2);
    hlavni->addWidget(Label3);
    hlavni->addWidget(Label4);
    hlavni->addWidget(CheckBox1);
    hlavni->addStretch();
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(OKBtn);
    tlacitka->addWidget(CancelBtn);
    hlavni->addLayout(tlacitka);
    resize(505, 183);

    connect(OKBtn, &QPushButton::clicked, this, [this] {
        aplikuj_ = true;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        aplikuj_ = false;
        reject();
    });
    // Storno is both the default button and the focused one, so an Enter pressed right after
    // opening cancels.
    CancelBtn->setDefault(true);
    CancelBtn->setFocus();
}

// Clears the answer of an earlier showing: without this, a form once left by "Aplikuj" and then
// closed by its window frame would still answer true.
void TFdotazZad::showEvent(QShowEvent* event) {
    aplikuj_ = false;
    QDialog::showEvent(event);
}

}  // namespace forest
