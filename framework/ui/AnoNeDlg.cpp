#include "framework/ui/AnoNeDlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "framework/AnoNe.h"
#include "platform/ui/scripted.h"
#include "platform/ui/ui.h"

TAnoNeDialog::TAnoNeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Dialog"));

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Memo = new QPlainTextEdit(Bevel1);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Memo->setPalette(palette);
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(13);
    font.setBold(true);
    Memo->setFont(font);
    auto* inside = new QVBoxLayout(Bevel1);
    inside->setContentsMargins(8, 16, 8, 6);
    inside->addWidget(Memo);

    BitBtn1 = new QPushButton(QStringLiteral("&Ano"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Ne"), this);
    for (QPushButton* button : {BitBtn1, BitBtn2}) button->setMinimumSize(75, 44);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(No); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(18);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 5, 4);
    layout->setSpacing(8);
    layout->addWidget(Bevel1, 1);
    layout->addLayout(buttons);
    resize(310, 175);
}

void TAnoNeDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    BitBtn1->setFocus();
}

namespace fw {

namespace {

class QtYesNoAsker : public YesNoAsker {
public:
    bool ask(std::string_view question) override {
        if (dynamic_cast<platform::ui::ScriptedBackend*>(&platform::ui::backend())) return YesNoAsker::ask(question);
        TAnoNeDialog dialog;
        dialog.Memo->setPlainText(QString::fromUtf8(question.data(), static_cast<qsizetype>(question.size())));
        dialog.exec();
        return dialog.answeredYes();
    }
};

}  // namespace

void installQtYesNo() { installYesNoAsker(std::make_unique<QtYesNoAsker>()); }

}  // namespace fw
