/*
 * Lays out an edit box above a row of confirm buttons; b_OK and b_Cancel get their values only
 * through the call of ConfirmButtons.
 */
#include "framework/ui/F_names.h"
#include "framework/ui/DialogButtons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tf_Name::Tf_Name(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_Name"));
    setWindowTitle(QStringLiteral("Jméno objektu"));
    ed_Name = new QLineEdit(this);
    ed_Name->setObjectName(QStringLiteral("ed_Name"));
    QHBoxLayout* buttons = fw::ui::ConfirmButtons(this, b_OK, b_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ed_Name);
    layout->addLayout(buttons);
    resize(260, 90);
}
