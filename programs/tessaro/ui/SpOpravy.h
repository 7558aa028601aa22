#pragma once
// The options form "Typy úprav": a box per correction (tooltips from the
// table of corrections), "Spustit úpravy" and "Zrušit".  The options follow
// the boxes through the form's logic (programs/tessaro/Opravy.h).
#include <QDialog>

#include <vector>

#include "programs/tessaro/Opravy.h"

class QCheckBox;
class QPushButton;

class TFSpOpravy : public QDialog {
    Q_OBJECT
public:
    explicit TFSpOpravy(QWidget* parent = nullptr);

    // True when the user asked for the run.
    bool Vysledek() const { return logika_.Vysledek(); }
    QCheckBox* Box(std::size_t index) const { return boxy_[index]; }

    QPushButton *ButOK, *ButStorno;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void ukazBoxy();

    tessaro::TSpOpravy logika_;
    std::vector<QCheckBox*> boxy_;
};
