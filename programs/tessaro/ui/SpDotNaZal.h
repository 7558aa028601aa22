#pragma once
// The backup question at the end of a run that wrote into a new folder:
// where the converted data are, and three buttons that answer "BEZZAL",
// "ZAL1" or "ZALX".  Closing it any other way answers "ZALX".
#include <QDialog>

#include <string>

#include "programs/tessaro/BehPrevodu.h"

class QLabel;
class QPushButton;

class TFDotNaZal : public QDialog {
    Q_OBJECT
public:
    // The texts of the caller: Label2 and the captions of ButZal1 and ButZalX
    // (ButZalX hidden when its caption is empty).
    explicit TFDotNaZal(const tessaro::DotazNaZalohu& dotaz, QWidget* parent = nullptr);

    const std::string& Vysledek() const { return vysledek_; }

    QLabel *Label1, *Label2;
    QPushButton *ButBezZal, *ButZal1, *ButZalX;

private:
    std::string vysledek_ = "ZALX";
};
