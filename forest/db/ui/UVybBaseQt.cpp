/*
 * Asks the user for what the plan database needs, through modal Qt dialogs laid out in code. The
 * QtDialogyOra methods build a dialog on the stack, run exec() and read the answer from its public
 * members. For the login and the unit, Potvrzeno decides whether the caller's variables are
 * overwritten, so a cancelled dialog leaves them as they were. Number checks sit in the ok()
 * methods, which keep the dialog open on bad input instead of handing it on.
 */
#include "forest/db/ui/UVybBaseQt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {

// The size is passed along because a string_view need not end in a zero byte.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string ss(const QString& s) { return s.toStdString(); }

// The two buttons of a dialog in one row.
void tlacitka(QDialog* d, QBoxLayout* layout, QPushButton*& ok, QPushButton*& storno, const QString& textOk,
              const QString& textStorno) {
    // The row has no parent until addLayout hands it to the dialog's layout; the buttons belong to
    // the dialog d, which deletes them. The references give the caller the pointers to connect, so
    // connect must come after this call.
    auto* radek = new QHBoxLayout;
    ok = new QPushButton(textOk, d);
    storno = new QPushButton(textStorno, d);
    // Enter in an edit presses OK.
    ok->setDefault(true);
    radek->addStretch();
    radek->addWidget(ok);
    radek->addWidget(storno);
    layout->addLayout(radek);
}

}  // namespace

// Potvrzeno starts false and turns true only through OK, so closing the window or pressing Escape
// counts as Storno.
TFVybBase::TFVybBase(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qs(kTitulekVybBase));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EUserName = new QLineEdit(this);
    EPassword = new QLineEdit(this);
    EPassword->setEchoMode(QLineEdit::Password);
    EAlias = new QLineEdit(this);
    form->addRow("USER NAME :", EUserName);
    form->addRow("PASSWORD :", EPassword);
    form->addRow("ALIAS :", EAlias);
    layout->addLayout(form);
    tlacitka(this, layout, ButOK, ButStorno, "OK", "Storno");
    connect(ButOK, &QPushButton::clicked, this, [this] {
        Potvrzeno = true;
        accept();
    });
    connect(ButStorno, &QPushButton::clicked, this, [this] {
        Potvrzeno = false;
        reject();
    });
}

TFVybLHCID::TFVybLHCID(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qs(kTitulekVybLHCID));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ELHC_KOD = new QLineEdit(this);
    ELHC_KOD_ID = new QLineEdit(this);
    form->addRow("LHC_KOD :", ELHC_KOD);
    form->addRow("LHC_KOD_ID :", ELHC_KOD_ID);
    layout->addLayout(form);
    tlacitka(this, layout, ButOK, ButStorno, "OK", "Storno");
    connect(ButOK, &QPushButton::clicked, this, [this] { ok(); });
    connect(ButStorno, &QPushButton::clicked, this, &QDialog::reject);
}

void TFVybLHCID::ok() {
    // The trimmed text goes back into the edits before the test, so VybLHCID later reads exactly
    // the text that passed: " 12 " becomes "12".
    ELHC_KOD->setText(ELHC_KOD->text().trimmed());
    ELHC_KOD_ID->setText(ELHC_KOD_ID->text().trimmed());
    if (!JeCeleCisloOra(ss(ELHC_KOD->text())) || !JeCeleCisloOra(ss(ELHC_KOD_ID->text()))) {
        platform::ui::message(kZadaniNeniVPoradku, platform::ui::Kind::Warning);
        // Potvrzeno stays false here, so giving up after a refused entry still counts as
        // cancelled.
        return;
    }
    Potvrzeno = true;
    accept();
}

// Only the ANO button sets Potvrzeno; closing the window by other means gives the same answer as
// NE.
TFUkonTrans::TFUkonTrans(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qs(kTitulekUkonTrans));
    auto* layout = new QVBoxLayout(this);
    ButOK = new QPushButton("ANO - provést definitivně změny", this);
    ButStorno = new QPushButton("NE - žádná ze změn nebude provedena", this);
    layout->addWidget(ButOK);
    layout->addWidget(ButStorno);
    connect(ButOK, &QPushButton::clicked, this, [this] {
        Potvrzeno = true;
        accept();
    });
    connect(ButStorno, &QPushButton::clicked, this, &QDialog::reject);
}

// The list only displays the IDs found; the answer is read from the edit below it. There is no
// Potvrzeno, as VyODDID looks at the result of exec() and at the edit.
TFVyODDID::TFVyODDID(QWidget* parent) : QDialog(parent) {
    setWindowTitle(qs(kTitulekVyODDID));
    auto* layout = new QVBoxLayout(this);
    auto* nahore = new QHBoxLayout;
    nahore->addWidget(new QLabel("Byla nalezena oddělění :", this));
    LODD = new QLabel(this);
    nahore->addWidget(LODD);
    nahore->addWidget(new QLabel("s níže uvedenými  ID:", this));
    layout->addLayout(nahore);
    DBGrid1 = new QListWidget(this);
    layout->addWidget(DBGrid1);
    auto* dole = new QFormLayout;
    EODD_IDNove = new QLineEdit(this);
    dole->addRow("Nové nahrávat s ODD_ID:", EODD_IDNove);
    layout->addLayout(dole);
    Button1 = new QPushButton("OK", this);
    Button1->setDefault(true);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { ok(); });
}

void TFVyODDID::ok() {
    EODD_IDNove->setText(EODD_IDNove->text().trimmed());
    if (!JeCeleCisloOra(ss(EODD_IDNove->text()))) {
        platform::ui::message(kZadaniNeniVPoradku, platform::ui::Kind::Warning);
        return;
    }
    accept();
}

bool QtDialogyOra::VybBase(PrihlaseniOra& p) {
    TFVybBase d;
    d.EUserName->setText(qs(p.uzivatel));
    d.EPassword->setText(qs(p.heslo));
    d.EAlias->setText(qs(p.alias));
    d.exec();
    if (!d.Potvrzeno) return false;
    p.uzivatel = ss(d.EUserName->text());
    p.heslo = ss(d.EPassword->text());
    p.alias = ss(d.EAlias->text());
    // The copy in p.heslo is already taken, so the edit need not hold the password any longer.
    d.EPassword->clear();
    return true;
}

bool QtDialogyOra::VybLHCID(std::string& lhcKod, std::string& lhcKodId) {
    TFVybLHCID d;
    d.ELHC_KOD->setText(qs(lhcKod));
    d.ELHC_KOD_ID->setText(qs(lhcKodId));
    d.exec();
    if (!d.Potvrzeno) return false;
    lhcKod = ss(d.ELHC_KOD->text());
    lhcKodId = ss(d.ELHC_KOD_ID->text());
    return true;
}

// False covers both the NE button and a closed window, so changes are made definitive only on an
// explicit yes.
bool QtDialogyOra::UkonTrans() {
    TFUkonTrans d;
    d.exec();
    return d.Potvrzeno;
}

std::string QtDialogyOra::VyODDID(std::string_view odd, const std::vector<std::string>& idcka) {
    TFVyODDID d;
    d.LODD->setText(qs(odd));
    for (const auto& id : idcka) d.DBGrid1->addItem(qs(id));
    // The first ID found is the suggestion; with an empty list the edit starts blank and the user
    // must type a number to get out of the loop below.
    if (!idcka.empty()) d.EODD_IDNove->setText(qs(idcka.front()));
    // The dialog has no cancel: closing it keeps what it shows when that is a number.
    while (d.exec() != QDialog::Accepted && !JeCeleCisloOra(ss(d.EODD_IDNove->text()))) {
    }
    // Trimmed again because only ok() trims the edit, and the loop can also end with the dialog
    // closed past it.
    return platform::text::trim(ss(d.EODD_IDNove->text()));
}

// Qt needs its QApplication before the first of these dialogs is opened, since each method
// constructs a widget.
void InstalujQtDialogyServeru() { NastavDialogyServeru(std::make_shared<QtDialogyOra>()); }

}  // namespace forest
