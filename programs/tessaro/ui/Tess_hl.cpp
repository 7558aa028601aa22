/*
 * Connects the window's buttons to the core object and gives that core its windows. A click passes
 * the button's object name to the core, which does the work and reports back through callbacks:
 * Stav for the progress text, ZmenaBehu for the start and end of a run. InstalujQtOkna adds the
 * callbacks that open dialogs, tables and the popup menu; those that ask the user something return
 * the answer as a plain value.
 */
#include "programs/tessaro/ui/Tess_hl.h"

#include <QFont>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "forest/base/ui/ZobrTable.h"
#include "forest/db/ui/UDtb_LesOkno.h"
#include "platform/db/table.h"
#include "programs/tessaro/ui/SP_UrOkr.h"
#include "programs/tessaro/ui/SpDotNaZal.h"
#include "programs/tessaro/ui/SpOpravy.h"
#include "programs/tessaro/ui/SpPodmUpr.h"
#include "programs/tessaro/ui/SpPorovnOdd.h"

TFTess_hl::TFTess_hl(QWidget* parent) : QWidget(parent) {
    setObjectName("FTess_hl");
    setWindowTitle(QStringLiteral("Tessaro 2008"));
    resize(732, 635);
    move(40, 63);
    QFont pismo = font();
    pismo.setPixelSize(13);
    setFont(pismo);
    auto* hlavni = new QVBoxLayout(this);
    auto* mrizka = new QGridLayout;
    hlavni->addLayout(mrizka);

    // FormCreate: the world; the unit comes at the first showing.
    jadro_ = std::make_unique<tessaro::HlavniOkno>();
    int i = 0;
    for (const tessaro::TlacitkoOkna& t : tessaro::HlavniOkno::Tlacitka()) {
        auto* b = new QPushButton(QString::fromUtf8(t.popis), this);
        b->setObjectName(t.jmeno);
        b->setAutoDefault(false);
        if (t.cervene) {
            QFont tucne = b->font();
            tucne.setBold(true);
            b->setFont(tucne);
            QPalette p = b->palette();
            p.setColor(QPalette::ButtonText, Qt::red);
            b->setPalette(p);
        }
        if (t.skryte) {
            b->setVisible(false);
        } else {
            // i counts visible buttons only, so a hidden one leaves no gap: the third visible
            // button, i = 2, goes to row 1, column 0.
            mrizka->addWidget(b, i / 2, i % 2);
            ++i;
        }
        const std::string jmeno = t.jmeno;
        connect(b, &QPushButton::clicked, this, [this, jmeno] { Stiskni(jmeno); });
        tlacitka_.push_back(b);
    }
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    QFont male(QStringLiteral("Small Fonts"));
    male.setPixelSize(9);
    Edit1->setFont(male);
    Edit1->setMinimumWidth(657);
    hlavni->addWidget(Edit1);
    hlavni->addStretch(1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addAction(QStringLiteral("Přesunovat po porostech"))->setObjectName("poipwoeriqwoe1");
    PopupMenu1->addAction(QStringLiteral("Přesunovat po skupinách"))->setObjectName("Pesunovatposkupinch1");
    PopupMenu1->addAction(QStringLiteral("Storno"))->setObjectName("Storno1");

    jadro_->Stav = [this](const std::string& text) {
        Edit1->setText(QString::fromStdString(text));
        // Paints at once; after setText alone the new text would wait for the event loop, which a
        // long run inside a click handler holds up.
        Edit1->repaint();
    };
    jadro_->ZmenaBehu = [this](bool bezi) {
        for (QPushButton* b : tlacitka_) b->setEnabled(!bezi);
    };
}

// The callbacks use Edit1 and tlacitka_, so the core goes first, while both still exist; left to
// the member order, tlacitka_ would be destroyed before it.
TFTess_hl::~TFTess_hl() { jadro_.reset(); }

QPushButton* TFTess_hl::Tlacitko(const std::string& jmeno) const {
    for (QPushButton* b : tlacitka_)
        if (b->objectName().toStdString() == jmeno) return b;
    return nullptr;
}

void TFTess_hl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    jadro_->FormShow();
}

void TFTess_hl::Stiskni(const std::string& jmeno) {
    // The user left the choice of a data folder: the program ends.
    if (!jadro_->Stiskni(jmeno)) close();
}

namespace tessaro::ui {

void InstalujQtOkna(TFTess_hl& okno) {
    NastavOtazkuZalohy([](const DotazNaZalohu& dotaz) {
        TFDotNaZal dialog(dotaz);
        dialog.exec();
        // The lambda returns a copy of the string, made before the dialog that owns it is
        // destroyed.
        return dialog.Vysledek();
    });
    NastavDialogPorovnani([](std::vector<TPorovnavanaPropertaMN>& skupiny) {
        TFPorovnOdd dialog(skupiny);
        dialog.exec();
        return dialog.Vysledek();
    });
    okno.Jadro().ZobrazFormVIZ = [](forest::TFU_DTB_LES& form) {
        // Kept so that the form comes back with the same value whatever the window does to it. The
        // inner block destroys the window before the value is put back.
        const forest::PrubehOra prubeh = form.EditPrubehu;
        form.QuLHC().close();  // showing the window opens the list afresh
        {
            forest::TFU_DTB_LESOkno vizOkno(form);
            vizOkno.exec();
        }
        form.EditPrubehu = prubeh;
    };
    okno.Jadro().ZobrazMrizku = [](const std::filesystem::path& slozka, const std::string& tabulka,
                                   const std::string& titulek) {
        auto* mrizka = new forest::TF_Grid();
        mrizka->setAttribute(Qt::WA_DeleteOnClose);
        auto* data = new platform::db::Table(slozka.string(), tabulka);
        data->open();
        mrizka->nastavData(data);
        // The table must outlive the grid that reads it. The grid is not modal and deletes itself
        // on closing; destroyed is emitted by the QObject destructor, after the grid's own parts
        // are gone, so the table goes last.
        QObject::connect(mrizka, &QObject::destroyed, [data] { delete data; });
        mrizka->setWindowTitle(QString::fromStdString(titulek));
        mrizka->move(170, 170);
        mrizka->show();
    };
    okno.Jadro().DialogOprav = [&okno] {
        TFSpOpravy form(&okno);
        form.exec();
        return form.Vysledek();
    };
    okno.Jadro().DialogVyberu = [&okno]() -> std::optional<FiltryVyberu> {
        TS_UrOkr dialog(&okno);
        dialog.exec();
        // An empty optional tells the core that the selection was not confirmed, which is
        // different from filters left at their defaults.
        if (!dialog.Vysledek()) return std::nullopt;
        return dialog.Filtry();
    };
    okno.Jadro().DialogPodminek = [&okno]() -> std::optional<PodminkyUpravy> {
        TFSP_PodmUpr dialog(&okno);
        dialog.exec();
        if (!dialog.Vysledek()) return std::nullopt;
        const TFSP_PodmUprLogika t = dialog.Texty();
        // Filled by position, so this order must match the members of PodminkyUpravy.
        return PodminkyUpravy{t.EdPodm, t.EdProperty, t.EdHodnot, t.EdNahrazovany, t.EdCimNahradit};
    };
    okno.Jadro().NabidkaRozdeleni = [&okno]() {
        QPushButton* b = okno.Tlacitko("BuNovRozd");
        // The popup needs screen coordinates: a button at y 100 and 25 high, in a window at y 63,
        // gives 63 + 100 + 25 + 30 = 218.
        const QPoint kde(b->x() + okno.x(), b->y() + okno.y() + b->height() + 30);
        QAction* a = okno.PopupMenu1->exec(kde);
        const auto akce = okno.PopupMenu1->actions();
        // The result is the position in PopupMenu1, so the order of its actions matters. Storno is
        // a choice and returns 2; -1 means the menu was dismissed.
        return a ? static_cast<int>(akce.indexOf(a)) : -1;
    };
}

}  // namespace tessaro::ui
