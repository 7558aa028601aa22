/*
 * Builds the scale dialog, whose combo box is editable so that numbers outside the list can be
 * typed. The text is neither checked nor converted here.
 */
#include "map/ui/F_setscl.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "framework/Worlds.h"
#include "framework/ui/DialogButtons.h"

Tf_SetScale::Tf_SetScale(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_SetScale"));
    setWindowTitle(QStringLiteral("Nastavení měřítka"));
    Combo = new QComboBox(this);
    Combo->setObjectName(QStringLiteral("Combo"));
    Combo->setEditable(true);
    Combo->addItems({"100", "1000", "2500", "5000", "10000", "100000", "1000000", "Zobraz vše"});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Combo);
    QHBoxLayout* buttons = fw::ui::ConfirmButtons(this, b_OK, b_Cancel);
    b_OK->setObjectName(QStringLiteral("b_OK"));
    b_Cancel->setObjectName(QStringLiteral("b_Cancel"));
    layout->addLayout(buttons);
}

void Tf_SetScale::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        QWidget* focused = focusWidget();
        // The object names set in the constructor are part of the help topics: focus on the OK
        // button gives "Tf_SetScale_b_OK". Renaming a control therefore changes its topic.
        ShowHelpKeyword("Tf_SetScale_" + (focused ? focused->objectName().toStdString() : std::string()));
        return;
    }
    QDialog::keyPressEvent(event);
}
