#pragma once
// The windows of the plan database: the unit list "Seznam LHC" with its
// maintenance buttons (TFU_DTB_LES) and the unit window for copying, moving
// and deleting parts of a unit (TFDtbVyb), each over its core object.  A
// failing operation shows the server's error and leaves the window open.
#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

#include "forest/base/ui/DatasetModel.h"
#include "forest/db/UDtbVyb.h"
#include "forest/db/UDtb_Les.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace forest {

class TFDtbVybOkno;

class TFU_DTB_LESOkno : public QDialog {
    Q_OBJECT
public:
    explicit TFU_DTB_LESOkno(TFU_DTB_LES& form, QWidget* parent = nullptr);
    ~TFU_DTB_LESOkno() override;

    TFU_DTB_LES& Form() { return form_; }
    DataGrid* GU_LHC;
    QLineEdit* Edit1;
    QPlainTextEdit* RichEdit1;
    QPushButton* ButLHCVybery;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* ButCopyLHC;
    QPushButton* Button3;
    QPushButton* Button7;
    // Hidden: "Zobraz bez vazeb" and "EDITOR" (no action).
    QPushButton* Button1;
    QPushButton* Button2;

    // The list opened (FormShow, "Zobraz jen LHC").
    void OtevriSeznam();
    // "LHC výběry": a unit window for the current unit (null when refused).
    TFDtbVybOkno* OtevriVybery();
    // The unit windows opened from this list.
    const std::vector<TFDtbVybOkno*>& Okna() const { return okna_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Proved(const std::function<void()>& akce);
    void Obnov();

    TFU_DTB_LES& form_;
    std::vector<TFDtbVybOkno*> okna_;
};

class TFDtbVybOkno : public QWidget {
    Q_OBJECT
public:
    // Takes the core object; its window is shown by the caller.
    explicit TFDtbVybOkno(std::unique_ptr<TFDtbVyb> vyber, QWidget* parent = nullptr);
    // A destination view over the core object its opener holds.
    explicit TFDtbVybOkno(TFDtbVyb& pohled, QWidget* parent = nullptr);
    ~TFDtbVybOkno() override;

    TFDtbVyb& Vyber() { return *vyber_; }
    QLabel* LLHC_KODcopy;
    QLabel* LOdd;
    QLabel* LODD_ID;
    QLabel* LMazano;
    DataGrid* DBVyber;
    QLineEdit* InfoEdit;
    QPlainTextEdit* RichEdit1;
    QPushButton *ButODD, *ButPOR, *ButPSK, *Button1, *Button2;
    QPushButton *ButCopy, *ButMove, *ButDelete, *ButDeleteBezBZL, *ButDestinLHC, *ButTrans;
    // The destination view opened from this window (null when none).
    TFDtbVybOkno* CilovyPohled() const { return pohled_; }
    // Runs an operation as its button does: the server's error is shown.
    void Proved(const std::function<void()>& akce);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Obnov();

    void Postav();

    std::unique_ptr<TFDtbVyb> vlastni_;
    TFDtbVyb* vyber_;
    TFDtbVybOkno* pohled_ = nullptr;
};

}  // namespace forest
