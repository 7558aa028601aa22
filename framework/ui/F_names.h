#pragma once
// The object-name dialog: one edit box with "OK" and "Storno".  Callers set
// its caption and read ed_Name.
#include <QDialog>

class QLineEdit;
class QPushButton;

class Tf_Name : public QDialog {
    Q_OBJECT
public:
    explicit Tf_Name(QWidget* parent = nullptr);

    QLineEdit* ed_Name;
    QPushButton* b_OK;
    QPushButton* b_Cancel;
};
