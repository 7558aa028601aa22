/*
 * Checks the Qt question and input forms, first driven directly as widgets and then through
 * ZeptejSe, which blocks on a modal dialog. A modal test queues its click before the blocking
 * call, and the dialog's own event loop delivers it. The dialogs and the UI backend are installed
 * globally, so the fixture removes both after each test. The remaining tests cover the same
 * question under the scripted backend, moving focus with Enter, and writing text to a control that
 * may have been deleted.
 */
#include "forest/base/ui/FdotazZad.h"
#include "forest/base/ui/KEdit.h"
#include "forest/base/ui/QtDialogy.h"
#include "forest/base/ui/dotazF1.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace forest;
namespace ui = platform::ui;

namespace {

// The three lines end up in Label1 to Label3 in this order and sirka becomes the width of the
// form; the first test compares both literally.
DotazF1 dotazZamku() {
    DotazF1 d;
    d.radky = {"Soubor \"C:\\data\\model.Vmr\"", "je uživatelem \"PC2\" již otevřen pro zápis.",
               "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?"};
    d.sirka = 620;
    return d;
}

// Runs `action` on the modal dialog as soon as it is shown.
template <typename Dialog, typename Action>
void poZobrazeni(Action action) {
    // A zero-delay timer fires only when an event loop runs, so this has to be called before the
    // blocking call. If the active modal widget is not a Dialog, the failure is recorded and every
    // top-level QDialog is rejected, because otherwise the blocking call would wait forever.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog) return action(dialog);
        ADD_FAILURE() << "the dialog was not shown";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
}

class QtDialogyTest : public testing::Test {
protected:
    void TearDown() override {
        NastavDialogy(nullptr);
        ui::installBackend(nullptr);
    }
};

}  // namespace

TEST_F(QtDialogyTest, DotazF1UkazujeTriRadkyACtyriTlacitka) {
    auto form = VytvorDotazF1(dotazZamku());
    // Shown with show() and not exec(), so the test keeps control and can read the flags after
    // each click.
    form->show();
    EXPECT_EQ(form->Label1->text(), QString::fromUtf8("Soubor \"C:\\data\\model.Vmr\""));
    EXPECT_EQ(form->Label2->text(), QString::fromUtf8("je uživatelem \"PC2\" již otevřen pro zápis."));
    EXPECT_EQ(form->Label3->text(),
              QString::fromUtf8("Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?"));
    EXPECT_TRUE(form->Label1->isVisible() && form->Label2->isVisible() && form->Label3->isVisible());
    EXPECT_LT(form->Label1->y(), form->Label2->y());
    EXPECT_LT(form->Label2->y(), form->Label3->y());
    QStringList captions;
    for (QPushButton* b : {form->OKBtn, form->CancelBtn, form->ButAnoVsem, form->ButNeVsem}) {
        EXPECT_TRUE(b->isVisible());
        captions << b->text();
    }
    EXPECT_EQ(captions, (QStringList{"Ano", "Ne", QString::fromUtf8("Ano všem"), QString::fromUtf8("Ne všem")}));
    // aktivniAno keeps its default here, which puts the default button on No. The next test sets
    // it and expects Yes instead.
    EXPECT_TRUE(form->CancelBtn->isDefault());
    EXPECT_EQ(form->width(), 620);

    form->ButAnoVsem->click();
    EXPECT_FALSE(form->isVisible());
    // odpoved() is the yes or no, and vsem() says whether it holds for further questions; this
    // button sets both.
    EXPECT_TRUE(form->odpoved());
    EXPECT_TRUE(form->vsem());

    // Shown again and closed with the close box: both flags are false.
    form->show();
    // Checked before the close as well: showing the form already clears the flags, so the earlier
    // yes to all cannot leak into a round that is dismissed.
    EXPECT_FALSE(form->odpoved());
    EXPECT_FALSE(form->vsem());
    form->close();
    EXPECT_FALSE(form->odpoved());
    EXPECT_FALSE(form->vsem());

    form->show();
    form->ButNeVsem->click();
    EXPECT_FALSE(form->odpoved());
    EXPECT_TRUE(form->vsem());
}

TEST_F(QtDialogyTest, SkryteTlacitkaAAktivniAno) {
    DotazF1 d = dotazZamku();
    d.zobrazAnoVsem = false;
    d.zobrazNeVsem = false;
    d.aktivniAno = true;
    auto form = VytvorDotazF1(d);
    form->show();
    EXPECT_FALSE(form->ButAnoVsem->isVisible());
    EXPECT_FALSE(form->ButNeVsem->isVisible());
    EXPECT_TRUE(form->OKBtn->isDefault());
    EXPECT_FALSE(form->CancelBtn->isDefault());
}

TEST_F(QtDialogyTest, ModalniDotazPresQtBackend) {
    ui::installQtBackend();
    InstalujQtDialogy();

    poZobrazeni<TdotazF1>([](TdotazF1* f) { f->OKBtn->click(); });
    OdpovedF1 o = ZeptejSe(dotazZamku());
    EXPECT_TRUE(o.ano);
    EXPECT_FALSE(o.vsem);

    // Remembered for all: the second question is not shown at all.
    PametOdpovedi pamet;
    poZobrazeni<TdotazF1>([](TdotazF1* f) { f->ButNeVsem->click(); });
    EXPECT_FALSE(ZeptejSe(dotazZamku(), pamet));
    EXPECT_TRUE(pamet.vsem);
    // No action is queued for this call. If pamet did not supply the answer, a dialog would open
    // with nothing to close it and the test would block.
    EXPECT_FALSE(ZeptejSe(dotazZamku(), pamet));

    // Rejecting the dialog, as Escape does, comes back as a No for this question only.
    poZobrazeni<TdotazF1>([](TdotazF1* f) { f->reject(); });
    o = ZeptejSe(dotazZamku());
    EXPECT_FALSE(o.ano);
    EXPECT_FALSE(o.vsem);

    DotazZad z;
    z.radky[0] = "Zadej název nového adresáře:";
    z.edit1 = "zdroj";
    z.zobrazEdit2 = false;
    poZobrazeni<TFdotazZad>([](TFdotazZad* f) {
        EXPECT_EQ(f->Edit1->text(), "zdroj");
        EXPECT_FALSE(f->Edit2->isVisible());
        f->Edit1->setText(QString::fromUtf8("nový"));
        f->CheckBox1->setChecked(true);
        f->OKBtn->click();
    });
    // z is both input and output: its texts fill the form, and after OK the edited text and the
    // check box state are written back into it.
    EXPECT_TRUE(ZeptejSe(z));
    EXPECT_EQ(z.edit1, "nový");
    EXPECT_TRUE(z.zaskrtnuto);

    poZobrazeni<TFdotazZad>([](TFdotazZad* f) {
        f->Edit1->setText("jiny");
        f->CancelBtn->click();
    });
    // Cancel returns false and leaves z alone, so edit1 still holds the text accepted in the
    // previous round and not "jiny".
    EXPECT_FALSE(ZeptejSe(z));
    EXPECT_EQ(z.edit1, "nový");
}

TEST_F(QtDialogyTest, PodSkriptovanymBackendemBezOken) {
    auto scripted = ui::installScripted();
    InstalujQtDialogy();
    // The queued caption picks the button. The Qt dialogs are installed too, yet the question goes
    // to the scripted backend, which records it as the one item shown.
    scripted->answer("Ano všem");
    const OdpovedF1 o = ZeptejSe(dotazZamku());
    EXPECT_TRUE(o.ano);
    EXPECT_TRUE(o.vsem);
    ASSERT_EQ(scripted->shown().size(), 1u);
}

TEST_F(QtDialogyTest, EnterPosouvaNaDalsiPrvek) {
    QWidget okno;
    auto* layout = new QVBoxLayout(&okno);
    auto* edit = new TKEdit;
    auto* mask = new TKMaskEdit;
    mask->setInputMask("999");
    auto* dbEdit = new TKDBEdit;
    auto* combo = new TKComboBox;
    combo->addItems({"a", "b"});
    auto* editableCombo = new TKComboBox;
    editableCombo->setEditable(true);
    auto* dbCombo = new TKDBComboBox;
    dbCombo->addItems({"x", "y"});
    auto* konec = new QLineEdit;
    // This list is the layout order and also the expected focus order. The plain QLineEdit at the
    // end only serves as the last target.
    const QList<QWidget*> poradi = {edit, mask, dbEdit, combo, editableCombo, dbCombo, konec};
    for (QWidget* w : poradi) layout->addWidget(w);
    okno.show();
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));

    edit->setFocus();
    // Seven widgets give six key presses, with Return for even i and the keypad's Enter for odd i,
    // so both keys are covered.
    for (int i = 0; i + 1 < poradi.size(); ++i) {
        QWidget* cil = QApplication::focusWidget();
        ASSERT_NE(cil, nullptr);
        QTest::keyClick(cil, i % 2 ? Qt::Key_Enter : Qt::Key_Return);
        QWidget* ocekavany = poradi[i + 1];
        QWidget* fokus = QApplication::focusWidget();
        // An editable combo box works through an inner line edit, so the focused widget may be a
        // child of the expected control or have it as focus proxy. Either counts as having
        // arrived.
        EXPECT_TRUE(fokus == ocekavany || (fokus && fokus->focusProxy() == ocekavany) ||
                    (fokus && fokus->parentWidget() == ocekavany))
            << "after control " << i;
    }
    // Enter moves on from a combo box without changing its selection.
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(QtDialogyTest, PoleTextu) {
    QLineEdit edit;
    QLabel label;
    edit.show();
    PoleTextu(&edit).zobrazText("Z lhp načítám oddělení 12");
    PoleTextu(&label).zobrazText("0:01:05,500");
    EXPECT_EQ(edit.text(), QString::fromUtf8("Z lhp načítám oddělení 12"));
    EXPECT_EQ(label.text(), "0:01:05,500");
    auto* zruseny = new QLabel;
    // The wrapper outlives its label here, so it has to track the control's lifetime and cannot
    // rely on a bare pointer.
    PoleTextu pole(zruseny);
    delete zruseny;
    pole.zobrazText("nic");  // a freed control is passed over
}
