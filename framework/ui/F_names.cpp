#include "framework/ui/F_names.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tf_Name::Tf_Name(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_Name"));
    setWindowTitle(QStringLiteral("Jméno objektu"));
    ed_Name = new QLineEdit(this);
    ed_Name->setObjectName(QStringLiteral("ed_Name"));
    b_OK = new QPushButton(QStringLiteral("OK"), this);
    b_Cancel = new QPushButton(QStringLiteral("Storno"), this);
    b_OK->setDefault(true);
    connect(b_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b_OK);
    buttons->addWidget(b_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ed_Name);
    layout->addLayout(buttons);
    resize(260, 90);
}
