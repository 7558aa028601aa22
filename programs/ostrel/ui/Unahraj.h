#pragma once
// The conflict dialog of the transfer as a window: the question in Label1,
// the four answers as buttons and, once "Nahrát nový jako další" was pressed,
// the edit for the new designation.
#include <QDialog>

#include "programs/ostrel/U_sehr.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrel {

class TFNahraj : public QDialog, public NahrajDialog {
    Q_OBJECT
public:
    explicit TFNahraj(QWidget* parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *LabelOzn;
    QPushButton *Button3, *Button1, *ButPrehrat, *ButtonS;
    QLineEdit* EditOzn;

protected:
    void zobraz(const std::string& otazka, bool sehrat) override;
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void odpovez(const char* odpoved);
};

}  // namespace ostrel
