/*
 * Asks the user how one conflict of the transfer is to be settled and leaves the answer as a
 * one-letter code in Odpoved. zobraz fills the texts, runs the dialog modally and copies the
 * designation from the edit back to Oznaceni. The buttons for "N", "P" and "S" close the dialog
 * through odpovez; the one for "D" only opens the edit, and Enter there closes it from
 * eventFilter.
 */
#include "programs/ostrel/ui/Unahraj.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

TFNahraj::TFNahraj(QWidget* parent) : QDialog(parent) {
    setObjectName("FNahraj");
    setWindowTitle(QStringLiteral("Nahrávání"));
    auto* svisle = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    for (QLabel* l : {Label1, Label2, Label3}) svisle->addWidget(l);
    auto* tlacitka = new QHBoxLayout;
    Button3 = new QPushButton(q(TextNenahravat), this);
    Button1 = new QPushButton(q(TextDalsi), this);
    ButPrehrat = new QPushButton(q(TextPrehrat), this);
    ButtonS = new QPushButton(q(TextSehrat), this);
    for (QPushButton* b : {Button3, Button1, ButPrehrat, ButtonS}) {
        // In a QDialog the push buttons are auto-default unless told otherwise, and Enter would
        // press one of them. With that off, Enter is left to EditOzn.
        b->setAutoDefault(false);
        tlacitka->addWidget(b);
    }
    svisle->addLayout(tlacitka);
    auto* oznaceni = new QHBoxLayout;
    LabelOzn = new QLabel(q(TextOznaceni), this);
    EditOzn = new QLineEdit(this);
    oznaceni->addWidget(LabelOzn);
    oznaceni->addWidget(EditOzn);
    svisle->addLayout(oznaceni);
    LabelOzn->hide();
    EditOzn->hide();
    Label1->setObjectName("Label1");
    Button3->setObjectName("Button3");
    Button1->setObjectName("Button1");
    ButPrehrat->setObjectName("ButPrehrat");
    ButtonS->setObjectName("ButtonS");
    EditOzn->setObjectName("EditOzn");
    EditOzn->installEventFilter(this);

    connect(Button3, &QPushButton::clicked, this, [this] { odpovez("N"); });
    connect(ButPrehrat, &QPushButton::clicked, this, [this] { odpovez("P"); });
    connect(ButtonS, &QPushButton::clicked, this, [this] { odpovez("S"); });
    // "D" needs a designation too, so this answer keeps the dialog open and moves the focus to the
    // edit.
    connect(Button1, &QPushButton::clicked, this, [this] {
        Odpoved = "D";
        LabelOzn->show();
        EditOzn->show();
        EditOzn->setFocus();
    });
}

void TFNahraj::odpovez(const char* odpoved) {
    Odpoved = odpoved;
    accept();
}

bool TFNahraj::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt == EditOzn) {
        // Entering the edit answers "D"; the focus it gets back as the
        // dialog closes or opens is no answer.
        if (udalost->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(udalost)->reason() != Qt::ActiveWindowFocusReason && isVisible() &&
            result() == 0)
            Odpoved = "D";
        // Any key typed in the edit makes the answer "D", even if the focus came back without
        // setting it. Enter on the main or the numeric keypad then closes the dialog, and
        // returning true keeps that key from the edit itself.
        if (udalost->type() == QEvent::KeyPress) {
            Odpoved = "D";
            const int klavesa = static_cast<QKeyEvent*>(udalost)->key();
            if (klavesa == Qt::Key_Return || klavesa == Qt::Key_Enter) {
                accept();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objekt, udalost);
}

void TFNahraj::zobraz(const std::string& otazka, bool sehrat) {
    Label1->setText(QString::fromStdString(otazka));
    Label2->clear();
    Label3->clear();
    ButtonS->setVisible(sehrat);
    EditOzn->setText(QString::fromStdString(Oznaceni));
    Button3->setFocus();
    // accept() leaves the result at 1, while the focus test in eventFilter wants 0 during a
    // question.
    setResult(0);
    exec();
    // exec() returns once the dialog is closed, so the text is taken over whichever button closed
    // it.
    Oznaceni = EditOzn->text().toStdString();
}

}  // namespace ostrel
