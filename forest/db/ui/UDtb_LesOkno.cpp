/*
 * Puts two windows over core objects that hold the data and do the work. Button actions run
 * through Proved, which shows a database error and then copies the core's state back into the
 * widgets, so the windows keep no data of their own. Grid selection travels the other way, through
 * NastavRadek, and tells the core which row the next operation concerns. The list window opens
 * unit windows that own their core object, and a unit window opens a destination view over a core
 * object it only borrows.
 */
#include "forest/db/ui/UDtb_LesOkno.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/value.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The action is copied into the connection, so a temporary may be passed. Using rodic as the
// context object ends the connection when that window is destroyed.
QPushButton* tlacitko(QWidget* rodic, QLayout* layout, const char* text, const std::function<void()>& akce) {
    auto* b = new QPushButton(QString::fromUtf8(text), rodic);
    layout->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, rodic, [akce] { akce(); });
    return b;
}

// Each entry ends with a newline, so "a" and "b" become "a\nb\n". Unchanged text is not set again,
// because setPlainText would throw away the reader's cursor and scroll position on every refresh.
void ukazLog(QPlainTextEdit* edit, const std::vector<std::string>& radky) {
    QString text;
    for (const auto& r : radky) text += qs(r) + "\n";
    if (edit->toPlainText() != text) edit->setPlainText(text);
}

// Runs a button's action; an error of the server or a table is shown.
void spust(const std::function<void()>& akce) {
    // Only DbError is handled here; other exceptions pass on to the caller. Once the message is
    // closed the function returns normally, so the refresh that follows in Proved takes place
    // after a failure too.
    try {
        akce();
    } catch (const platform::db::DbError& e) {
        platform::ui::message(e.what(), platform::ui::Kind::Error);
    }
}

}  // namespace

// --- The unit list ------------------------------------------------------------------------

TFU_DTB_LESOkno::TFU_DTB_LESOkno(TFU_DTB_LES& form, QWidget* parent) : QDialog(parent), form_(form) {
    setWindowTitle("Seznam LHC");
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    auto* radek = new QHBoxLayout;
    ButLHCVybery = tlacitko(this, radek, "LHC výběry", [this] { OtevriVybery(); });
    Button4 = tlacitko(this, radek, "VybČárka", [this] { Proved([this] { form_.VybCarka(); }); });
    Button5 = tlacitko(this, radek, "Zrus LHC", [this] { Proved([this] { form_.ZrusLHC(); }); });
    Button6 = tlacitko(this, radek, "Zobraz jen LHC", [this] { OtevriSeznam(); });
    ButCopyLHC = tlacitko(this, radek, "Kopíruj LHC", [this] { Proved([this] { form_.KopirujLHC(); }); });
    Button3 = tlacitko(this, radek, "Přečísluj  LHC ", [this] { Proved([this] { form_.PrecislujLHC(); }); });
    Button7 = tlacitko(this, radek, "OprČarka", [this] { Proved([this] { form_.OprCarka(); }); });
    Button1 = tlacitko(this, radek, "Zobraz bez vazeb", [this] {
        Proved([this] { form_.ZrusVazby(); });
        Obnov();
    });
    Button2 = tlacitko(this, radek, "EDITOR", [] {});
    Button1->hide();
    Button2->hide();
    layout->addLayout(radek);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    layout->addWidget(Edit1);
    GU_LHC = new DataGrid(this);
    layout->addWidget(GU_LHC, 3);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setReadOnly(true);
    layout->addWidget(RichEdit1, 1);
    // The core writes its text straight into Edit1 through this callback, without waiting for
    // Obnov. It captures this window, so the destructor has to take it back.
    form_.EditPrubehu = [this](std::string_view text) { Edit1->setText(qs(text)); };
}

TFU_DTB_LESOkno::~TFU_DTB_LESOkno() {
    form_.Viditelny = false;
    // The form is held by reference and can outlive the window; an old callback would then write
    // to a deleted Edit1.
    form_.EditPrubehu = {};
    for (TFDtbVybOkno* okno : okna_) delete okno;
}

void TFU_DTB_LESOkno::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    form_.Viditelny = true;
    // Showing the window again with the query still active keeps the list as it is instead of
    // opening it anew.
    if (!form_.QuLHC().active()) OtevriSeznam();
}

void TFU_DTB_LESOkno::Proved(const std::function<void()>& akce) {
    spust(akce);
    Obnov();
}

void TFU_DTB_LESOkno::OtevriSeznam() {
    Proved([this] { form_.OtevriSeznamLHC(); });
}

// The row is read before the grid gets its data and is then given back to both grid and core, so a
// refresh does not move the user. A negative row, meaning none, selects nothing in the grid but is
// still passed to the core.
void TFU_DTB_LESOkno::Obnov() {
    const int radek = form_.Radek();
    GU_LHC->nastavData(&form_.QuLHC());
    if (radek >= 0) GU_LHC->selectRow(radek);
    form_.NastavRadek(radek);
    ukazLog(RichEdit1, form_.RichEdit1);
    // A view has no selection model until a model is set on it, hence the check. From here on,
    // moving in the grid sets the core's row, on which the buttons act.
    if (GU_LHC->selectionModel())
        connect(GU_LHC->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& i) { form_.NastavRadek(i.row()); });
}

// Returns null when the list has no current unit code, when the connection attempt fails, or when
// showing the data raises a database error. Otherwise the new window has no parent and is recorded
// in okna_.
TFDtbVybOkno* TFU_DTB_LESOkno::OtevriVybery() {
    if (form_.LHC_KOD().empty()) return nullptr;
    auto vyber = std::make_unique<TFDtbVyb>(form_.LHC_KOD(), form_.LHC_KOD_ID(), form_.LHC_NAZ(),
                                            form_.LHP_DATABASE());
    if (!vyber->ZkusPripojeni()) return nullptr;
    TFDtbVybOkno* okno = nullptr;
    // Zobraz comes before the window is built, since Postav reads the core's captions and query.
    // If it throws, okno stays null and vyber still owns the core object, which is freed on
    // return.
    spust([&] {
        vyber->Zobraz();
        okno = new TFDtbVybOkno(std::move(vyber));
    });
    if (!okno) return nullptr;
    okna_.push_back(okno);
    // A unit window deletes itself when closed, so its pointer is dropped from okna_ at that
    // moment. The captured okno serves only as a value to compare and is not dereferenced.
    connect(okno, &QObject::destroyed, this, [this, okno] { std::erase(okna_, okno); });
    okno->show();
    return okno;
}

// --- The unit window -------------------------------------------------------------------------

TFDtbVybOkno::TFDtbVybOkno(std::unique_ptr<TFDtbVyb> vyber, QWidget* parent)
    : QWidget(parent), vlastni_(std::move(vyber)), vyber_(vlastni_.get()) {
    // Postav reads through vyber_, which the initializer list took from vlastni_. That works
    // because vlastni_ is declared first in the class; swapping the two members would leave vyber_
    // reading an uninitialized pointer.
    Postav();
}

// Here vlastni_ stays empty, which marks the window as a borrower: closing it does not close the
// core object. The buttons for copying, moving, the destination and the transaction are hidden,
// while selecting and deleting remain.
TFDtbVybOkno::TFDtbVybOkno(TFDtbVyb& pohled, QWidget* parent) : QWidget(parent), vyber_(&pohled) {
    Postav();
    for (QPushButton* b : {ButTrans, ButMove, ButCopy, ButDestinLHC}) b->hide();
}

// Code, ID and name of the unit are written once here, as their labels are not kept in members.
// Whatever can change later is filled by Obnov, which therefore comes last, when all widgets it
// writes to exist.
void TFDtbVybOkno::Postav() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(qs(vyber_->Caption));
    resize(720, 560);
    auto* layout = new QVBoxLayout(this);
    auto* popisky = new QGridLayout;
    popisky->addWidget(new QLabel("LHC_KOD :", this), 0, 0);
    popisky->addWidget(new QLabel(qs(vyber_->LLHC_KOD), this), 0, 1);
    popisky->addWidget(new QLabel("LHC_KOD_ID:", this), 0, 2);
    popisky->addWidget(new QLabel(qs(vyber_->LLHC_KOD_ID), this), 0, 3);
    popisky->addWidget(new QLabel("LHC_NAZ:", this), 0, 4);
    popisky->addWidget(new QLabel(qs(vyber_->LLHC_NAZ), this), 0, 5);
    popisky->addWidget(new QLabel("LHC do kterého se bude kopírovat :", this), 1, 0, 1, 2);
    LLHC_KODcopy = new QLabel(this);
    popisky->addWidget(LLHC_KODcopy, 1, 2, 1, 4);
    popisky->addWidget(new QLabel("Přiřazení ODD_ID :  ODD:", this), 2, 0, 1, 2);
    LOdd = new QLabel(this);
    popisky->addWidget(LOdd, 2, 2);
    popisky->addWidget(new QLabel("ODD_ID:", this), 2, 3);
    LODD_ID = new QLabel(this);
    popisky->addWidget(LODD_ID, 2, 4);
    LMazano = new QLabel("Mazáno", this);
    popisky->addWidget(LMazano, 2, 5);
    layout->addLayout(popisky);

    auto* vybery = new QHBoxLayout;
    ButODD = tlacitko(this, vybery, "Výběr ODD", [this] { Proved([this] { vyber_->VyberODD(); }); });
    ButPOR = tlacitko(this, vybery, "Výběr POR", [this] { Proved([this] { vyber_->VyberPOR(); }); });
    ButPSK = tlacitko(this, vybery, "Výběr PSK", [this] { Proved([this] { vyber_->VyberPSK(); }); });
    Button1 = tlacitko(this, vybery, "Výběr BZL", [this] { Proved([this] { vyber_->VyberBZL(); }); });
    Button2 = tlacitko(this, vybery, "Výběr JP", [this] { Proved([this] { vyber_->VyberJP(); }); });
    layout->addLayout(vybery);
    auto* operace = new QHBoxLayout;
    ButCopy = tlacitko(this, operace, "Kopíruj do jiného LHC", [this] { Proved([this] { vyber_->Kopiruj(); }); });
    ButMove = tlacitko(this, operace, "Přesuň do jiného LHC", [this] { Proved([this] { vyber_->Presun(); }); });
    // Both delete buttons call Smaz; the argument is false for this one and true for "Smaž
    // por.půdu".
    ButDelete = tlacitko(this, operace, "Smaž", [this] { Proved([this] { vyber_->Smaz(false); }); });
    ButDeleteBezBZL = tlacitko(this, operace, "Smaž por.půdu", [this] { Proved([this] { vyber_->Smaz(true); }); });
    ButDestinLHC = tlacitko(this, operace, "LHC do něhož se kopíruje",
                            [this] { Proved([this] { vyber_->OtevriCilovyPohled(); }); });
    ButTrans = tlacitko(this, operace, "Ukonči transakci", [this] { Proved([this] { vyber_->UkonciTransakci(); }); });
    layout->addLayout(operace);
    DBVyber = new DataGrid(this);
    layout->addWidget(DBVyber, 3);
    InfoEdit = new QLineEdit(this);
    InfoEdit->setReadOnly(true);
    layout->addWidget(InfoEdit);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(RichEdit1, 1);
    Obnov();
}

// The view has no parent and does not delete itself, so it is deleted here. This happens before
// vlastni_ is released, as members are destroyed after the destructor's body, so the view goes
// before the core object of its opener.
TFDtbVybOkno::~TFDtbVybOkno() {
    if (pohled_) delete pohled_;
}

void TFDtbVybOkno::Proved(const std::function<void()>& akce) {
    spust(akce);
    Obnov();
}

// Copies the core's state into the widgets, then matches the destination view to the core. The
// view is kept if it already shows the current CilovyPohled, deleted if that became null, and
// replaced if it is another object.
void TFDtbVybOkno::Obnov() {
    TFDtbVyb& v = *vyber_;
    LLHC_KODcopy->setText(qs(v.LLHC_KODcopy + "  ID: " + v.LLHC_KOD_IDCopy + "  " + v.LLHC_NAZcopy));
    LOdd->setText(qs(v.LOdd));
    LODD_ID->setText(qs(v.LODD_ID));
    LMazano->setVisible(v.LMazano);
    InfoEdit->setText(qs(v.InfoEdit));
    ukazLog(RichEdit1, v.RichEdit1);
    DBVyber->nastavData(&v.QuVyber());
    // A new list starts on its first row, in the grid and in the core alike.
    v.NastavRadek(0);
    // The core's row was set directly above because the grid may have no selection model yet, and
    // because this connection is made only after the first row is selected.
    if (DBVyber->selectionModel()) {
        DBVyber->selectRow(0);
        connect(DBVyber->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& i) { vyber_->NastavRadek(i.row()); });
    }
    // The destination view follows its core object.
    if (pohled_ && &pohled_->Vyber() != v.CilovyPohled()) {
        // Clearing the pointer matters: the next block builds a view for the new object only when
        // pohled_ is null.
        delete pohled_;
        pohled_ = nullptr;
    }
    if (!pohled_ && v.CilovyPohled()) {
        pohled_ = new TFDtbVybOkno(*v.CilovyPohled());
        // Postav turned deletion on close on. For this window it must be off, since pohled_ would
        // otherwise point to a deleted object once the user closes the view; now closing only
        // hides it.
        pohled_->setAttribute(Qt::WA_DeleteOnClose, false);
        pohled_->show();
    }
}

void TFDtbVybOkno::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange arrives both when the window becomes active and when it stops being so;
    // isActiveWindow keeps only the first case. The selection is then read again, picking up
    // changes made in another window, and Obnov puts the current row back to the first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Proved([this] { vyber_->ObnovVyber(); });
}

void TFDtbVybOkno::closeEvent(QCloseEvent* event) {
    // Only the owner closes the core object; a destination view leaves that to its opener. A
    // database error is shown, but the window closes all the same.
    if (vlastni_) spust([this] { vyber_->Zavri(); });
    QWidget::closeEvent(event);
}

}  // namespace forest
