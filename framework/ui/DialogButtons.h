#pragma once
// The row of confirm and cancel buttons at the bottom right of a dialog.
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace fw::ui {

// Makes the buttons (`ok` the default, accepting; `cancel` "Storno",
// rejecting) and answers the row holding them right-aligned after `leading`
// (an extra button at the left, or null).
inline QHBoxLayout* ConfirmButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel,
                                   const QString& okText = QStringLiteral("OK"), QPushButton* leading = nullptr) {
    ok = new QPushButton(okText, dialog);
    cancel = new QPushButton(QStringLiteral("Storno"), dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    if (leading) row->addWidget(leading);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace fw::ui
