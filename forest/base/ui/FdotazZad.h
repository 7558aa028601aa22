#pragma once
// The apply/cancel entry: four lines, two edit boxes, a check box and the
// buttons "Aplikuj" and "Storno".
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forest {

class TFdotazZad : public QDialog {
    Q_OBJECT
public:
    explicit TFdotazZad(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QPushButton* OKBtn;      // "Aplikuj"
    QPushButton* CancelBtn;  // "Storno", the active control

    // True after "Aplikuj"; false while shown and after "Storno" or closing.
    bool aplikuj() const { return aplikuj_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool aplikuj_ = false;
};

}  // namespace forest
