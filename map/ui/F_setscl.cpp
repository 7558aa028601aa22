#include "map/ui/F_setscl.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/Worlds.h"

Tf_SetScale::Tf_SetScale(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_SetScale"));
    setWindowTitle(QStringLiteral("Nastavení měřítka"));
    Combo = new QComboBox(this);
    Combo->setObjectName(QStringLiteral("Combo"));
    Combo->setEditable(true);
    Combo->addItems({"100", "1000", "2500", "5000", "10000", "100000", "1000000", "Zobraz vše"});
    b_OK = new QPushButton(QStringLiteral("OK"), this);
    b_OK->setObjectName(QStringLiteral("b_OK"));
    b_OK->setDefault(true);
    b_Cancel = new QPushButton(QStringLiteral("Storno"), this);
    b_Cancel->setObjectName(QStringLiteral("b_Cancel"));
    connect(b_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Combo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_OK);
    buttons->addWidget(b_Cancel);
    layout->addLayout(buttons);
}

void Tf_SetScale::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        QWidget* focused = focusWidget();
        ShowHelpKeyword("Tf_SetScale_" + (focused ? focused->objectName().toStdString() : std::string()));
        return;
    }
    QDialog::keyPressEvent(event);
}
