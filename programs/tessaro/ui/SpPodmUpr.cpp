/*
 * Lays out two groups of labelled text fields and hands their contents over as plain strings. The
 * logic object learns which button was pressed, while the typed texts stay in the fields until
 * Texty() collects them. The caller checks Vysledek() after exec() and reads Texty() while the
 * dialog still exists.
 */
#include "programs/tessaro/ui/SpPodmUpr.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSP_PodmUpr::TFSP_PodmUpr(QWidget* parent) : QDialog(parent) {
    setObjectName("FSP_PodmUpr");
    setWindowTitle(QStringLiteral("FSP_PodmUpr"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* sloupec = new QVBoxLayout(this);
    // Sets the member through the reference g and returns the group's layout, which pole needs for
    // its rows; so a group must be made before its fields.
    auto skupina = [&](QGroupBox*& g, const char* jmeno, const QString& titulek) {
        g = new QGroupBox(titulek, this);
        g->setObjectName(jmeno);
        sloupec->addWidget(g);
        return new QVBoxLayout(g);
    };
    auto pole = [&](QVBoxLayout* l, QGroupBox* g, QLineEdit*& e, const char* jmeno, const QString& popis) {
        l->addWidget(new QLabel(popis, g));
        e = new QLineEdit(g);
        e->setObjectName(jmeno);
        l->addWidget(e);
    };
    QVBoxLayout* podm = skupina(GroupBoxUprDlePodm, "GroupBoxUprDlePodm", QStringLiteral("Úprava podle podmímek"));
    pole(podm, GroupBoxUprDlePodm, EdPodm, "EdPodm", QStringLiteral("Podminka :"));
    pole(podm, GroupBoxUprDlePodm, EdProperty, "EdProperty", QStringLiteral("Jméno vlastnosti: "));
    pole(podm, GroupBoxUprDlePodm, EdHodnot, "EdHodnot", QStringLiteral("Hodnota, kterou bude vlastnost vyplněna"));
    QVBoxLayout* nahr = skupina(GroupBoxNahrText, "GroupBoxNahrText", QStringLiteral("Nahrazení části textu"));
    pole(nahr, GroupBoxNahrText, EdNahrazovany, "EdNahrazovany", QStringLiteral("Nahrazovnaný text :"));
    pole(nahr, GroupBoxNahrText, EdCimNahradit, "EdCimNahradit", QStringLiteral("Text, kterým bude nahrazen :"));
    auto* radek = new QHBoxLayout();
    sloupec->addLayout(radek);
    ButOK = new QPushButton(QStringLiteral("Provést změny"), this);
    ButOK->setObjectName("ButOK");
    ButStor = new QPushButton(QStringLiteral("Storno"), this);
    ButStor->setObjectName("ButStor");
    radek->addStretch();
    radek->addWidget(ButOK);
    radek->addWidget(ButStor);
    connect(ButOK, &QPushButton::clicked, this, [this] {
        // The logic has to know the choice before accept() ends exec(), since Vysledek() asks it
        // there.
        logika_.ButOK();
        accept();
    });
    connect(ButStor, &QPushButton::clicked, this, [this] {
        logika_.ButStor();
        reject();
    });
}

void TFSP_PodmUpr::showEvent(QShowEvent* e) {
    // Only the logic is told of the showing; the fields keep their text, so showing the same
    // object again starts with what was typed before.
    logika_.FormShow();
    QDialog::showEvent(e);
}

tessaro::TFSP_PodmUprLogika TFSP_PodmUpr::Texty() const {
    // Starts from a copy, so the other state of the logic goes along and logika_ itself stays
    // unchanged. The texts are converted to UTF-8.
    tessaro::TFSP_PodmUprLogika t = logika_;
    t.EdPodm = EdPodm->text().toStdString();
    t.EdProperty = EdProperty->text().toStdString();
    t.EdHodnot = EdHodnot->text().toStdString();
    t.EdNahrazovany = EdNahrazovany->text().toStdString();
    t.EdCimNahradit = EdCimNahradit->text().toStdString();
    return t;
}
