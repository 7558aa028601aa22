#pragma once
// The scale dialog: a combo box of usual scale numbers and "Zobraz vše".
#include <QDialog>

class QComboBox;
class QPushButton;

class Tf_SetScale : public QDialog {
    Q_OBJECT
public:
    explicit Tf_SetScale(QWidget* parent = nullptr);
    QComboBox* Combo;
    QPushButton* b_OK;
    QPushButton* b_Cancel;

protected:
    // F1 opens the help topic "<class>_<focused control>".
    void keyPressEvent(QKeyEvent* event) override;
};
