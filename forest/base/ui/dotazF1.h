#pragma once
// The four-answer question of the forest programs: three lines and the buttons
// "Ano", "Ne", "Ano všem" and "Ne všem".
#include <QDialog>

class QLabel;
class QPushButton;

namespace forest {

class TdotazF1 : public QDialog {
    Q_OBJECT
public:
    explicit TdotazF1(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* OKBtn;       // "Ano": yes
    QPushButton* CancelBtn;   // "Ne": no, the active control
    QPushButton* ButAnoVsem;  // "Ano všem": yes for all
    QPushButton* ButNeVsem;   // "Ne všem": no for all

    // The answer and whether it holds for all; both false while the form is
    // shown and after it was closed without a button.
    bool odpoved() const { return odpoved_; }
    bool vsem() const { return vsem_; }

    // Makes the button the one Enter presses and gives it the focus.
    void aktivuj(QPushButton* tlacitko);

protected:
    void showEvent(QShowEvent* event) override;
    // Closing lets pending events and framework messages run.
    void done(int result) override;

private:
    void odpovez(bool ano, bool vsem);

    bool odpoved_ = false;
    bool vsem_ = false;
};

}  // namespace forest
