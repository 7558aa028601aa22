/*
 * Turns the descriptions of the shared questions into Qt forms, runs them modally and hands the
 * answers back. Each dialog method first asks skriptovane and, under the scripted backend, leaves
 * the work to the base class, so no window opens. The Vytvor functions only fill a form, which
 * lets it be examined without being shown.
 */
#include "forest/base/ui/QtDialogy.h"

#include "forest/base/ui/FdotazZad.h"
#include "forest/base/ui/ZobrTable.h"
#include "forest/base/ui/dotazF1.h"
#include "platform/ui/scripted.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace forest {

namespace {

// The length is passed on because a string_view need not end in a zero byte.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Checked at each dialog and not stored, so a backend installed later is respected. The cast is on
// a pointer, which gives null for another backend instead of throwing.
bool skriptovane() {
    return dynamic_cast<platform::ui::ScriptedBackend*>(&platform::ui::backend()) != nullptr;
}

}  // namespace

std::unique_ptr<TdotazF1> VytvorDotazF1(const DotazF1& dotaz) {
    auto form = std::make_unique<TdotazF1>();
    form->setWindowTitle(q(dotaz.titulek));
    form->Label1->setText(q(dotaz.radky[0]));
    form->Label2->setText(q(dotaz.radky[1]));
    form->Label3->setText(q(dotaz.radky[2]));
    form->OKBtn->setText(q(dotaz.textAno));
    form->CancelBtn->setText(q(dotaz.textNe));
    form->ButAnoVsem->setText(q(dotaz.textAnoVsem));
    form->ButNeVsem->setText(q(dotaz.textNeVsem));
    form->OKBtn->setVisible(dotaz.zobrazAno);
    form->CancelBtn->setVisible(dotaz.zobrazNe);
    form->ButAnoVsem->setVisible(dotaz.zobrazAnoVsem);
    form->ButNeVsem->setVisible(dotaz.zobrazNeVsem);
    // A hidden button is not made active; the form then keeps its own starting choice.
    if (dotaz.aktivniAno && dotaz.zobrazAno) form->aktivuj(form->OKBtn);
    form->resize(dotaz.sirka, form->height());
    if (dotaz.levyOkraj) {
        // The left edge as given, centred from top to bottom.
        const QScreen* obrazovka = QGuiApplication::primaryScreen();
        // With the centre of the free screen area at 520 and a form 180 high, the top edge is 520
        // - 90 = 430. Without a screen it is 0.
        const int y = obrazovka ? obrazovka->availableGeometry().center().y() - form->height() / 2 : 0;
        form->move(*dotaz.levyOkraj, y);
    }
    return form;
}

std::unique_ptr<TFdotazZad> VytvorDotazZad(const DotazZad& dotaz) {
    auto form = std::make_unique<TFdotazZad>();
    form->setWindowTitle(q(dotaz.titulek));
    QLabel* labels[] = {form->Label1, form->Label2, form->Label3, form->Label4};
    for (std::size_t i = 0; i < 4; ++i) {
        labels[i]->setText(q(dotaz.radky[i]));
        // An empty line is hidden, so it takes no room in the layout.
        labels[i]->setVisible(!dotaz.radky[i].empty());
    }
    form->Edit1->setText(q(dotaz.edit1));
    form->Edit2->setText(q(dotaz.edit2));
    // A hidden box still holds its text, and dotazZad reads it back like a visible one.
    form->Edit1->setVisible(dotaz.zobrazEdit1);
    form->Edit2->setVisible(dotaz.zobrazEdit2);
    form->CheckBox1->setText(q(dotaz.textZaskrtnuti));
    form->CheckBox1->setChecked(dotaz.zaskrtnuto);
    form->CheckBox1->setVisible(dotaz.zobrazZaskrtnuti);
    return form;
}

OdpovedF1 QtSdileneDialogy::dotazF1(const DotazF1& dotaz) {
    if (skriptovane()) return SdileneDialogy::dotazF1(dotaz);
    auto form = VytvorDotazF1(dotaz);
    form->exec();
    return {form->odpoved(), form->vsem()};
}

bool QtSdileneDialogy::dotazZad(DotazZad& dotaz) {
    if (skriptovane()) return SdileneDialogy::dotazZad(dotaz);
    auto form = VytvorDotazZad(dotaz);
    form->exec();
    // `dotaz` is written only after "Aplikuj"; any other way out leaves the caller's values as
    // they were.
    if (!form->aplikuj()) return false;
    dotaz.edit1 = form->Edit1->text().toStdString();
    dotaz.edit2 = form->Edit2->text().toStdString();
    dotaz.zaskrtnuto = form->CheckBox1->isChecked();
    return true;
}

void QtSdileneDialogy::zobrazTabulku(platform::db::Table& tabulka, const PopisTabulky& popis) {
    if (skriptovane()) return SdileneDialogy::zobrazTabulku(tabulka, popis);
    TFZobrTable form;
    form.LabelTab->setText(q(popis.labelTab));
    form.Label1->setText(q(popis.label1));
    form.Label2->setText(q(popis.label2));
    form.nastavTabulku(&tabulka);
    form.exec();
}

void QtSdileneDialogy::zadejTabulku(platform::db::Table& tabulka, std::string_view popis) {
    if (skriptovane()) return SdileneDialogy::zadejTabulku(tabulka, popis);
    TTabulkaForm form;
    form.Label1->setText(q(popis));
    form.nastavTabulku(&tabulka);
    form.exec();
}

void InstalujQtDialogy() { NastavDialogy(std::make_shared<QtSdileneDialogy>()); }

PoleTextu::PoleTextu(QLineEdit* edit) : edit_(edit) {}

PoleTextu::PoleTextu(QLabel* label) : label_(label) {}

// Each constructor sets one of the two pointers. A QPointer turns null when its widget is
// destroyed, so a late call finds neither and does nothing.
void PoleTextu::zobrazText(std::string_view text) {
    QWidget* pole = nullptr;
    if (edit_) {
        edit_->setText(q(text));
        pole = edit_;
    } else if (label_) {
        label_->setText(q(text));
        pole = label_;
    }
    // repaint draws at once, without waiting for the event loop, so the text appears even while a
    // long computation holds the thread.
    if (pole && pole->isVisible()) pole->repaint();
}

}  // namespace forest
