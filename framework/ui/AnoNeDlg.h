#pragma once
// The yes/no question form: the question in a memo inside a framed bevel,
// the buttons "&Ano" and "&Ne" below.
#include <QDialog>

class QFrame;
class QPlainTextEdit;
class QPushButton;

class TAnoNeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TAnoNeDialog(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QPlainTextEdit* Memo;
    QPushButton* BitBtn1;  // "&Ano": the Yes result
    QPushButton* BitBtn2;  // "&Ne": the No result

    // Yes when "&Ano" closed the form.
    bool answeredYes() const { return result() == Yes; }

    enum Result { No = QDialog::Rejected, Yes = QDialog::Accepted };

protected:
    void showEvent(QShowEvent* event) override;
};

namespace fw {
// Makes AskYesNo show TAnoNeDialog; while the installed platform::ui backend
// is the scripted one, questions still go through it.  A QApplication must exist.
void installQtYesNo();
}  // namespace fw
