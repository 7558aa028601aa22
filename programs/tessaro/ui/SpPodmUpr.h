#pragma once
// The dialog of the conditional edit and the text replacement
// ("FSP_PodmUpr"): a condition, a property and its value, or a text to
// replace and its replacement.
#include <QDialog>

#include "programs/tessaro/PodmUpravy.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class TFSP_PodmUpr : public QDialog {
    Q_OBJECT
public:
    explicit TFSP_PodmUpr(QWidget* parent = nullptr);

    bool Vysledek() const { return logika_.Vysledek(); }
    // The five texts as typed.
    tessaro::TFSP_PodmUprLogika Texty() const;

    QGroupBox *GroupBoxUprDlePodm, *GroupBoxNahrText;
    QLineEdit *EdPodm, *EdProperty, *EdHodnot, *EdNahrazovany, *EdCimNahradit;
    QPushButton *ButOK, *ButStor;

protected:
    void showEvent(QShowEvent* e) override;

private:
    tessaro::TFSP_PodmUprLogika logika_;
};
