/*
 * Shows the two queries of the core jadro_ side by side and turns button clicks into calls of its
 * methods. A click goes through spust to the core; the core reports changed data through PoZmene,
 * and obnov then binds the grids again and restores both current rows. In the other direction a
 * row change in the left grid goes to the core through radek1Zmenen, and the right grid follows.
 * The flag obnovuje_ separates the user's moves from those the window makes itself.
 */
#include "programs/ostrel/ui/Uvyber.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "forest/base/ui/DatasetModel.h"

namespace ostrel {

TFVyber::TFVyber(QWidget* parent) : QWidget(parent) {
    setObjectName("FVyber");
    setWindowTitle(QStringLiteral("Ostrel 2005 - Výběr "));
    resize(900, 560);
    auto* hlavni = new QHBoxLayout(this);
    DBGrid1 = new forest::DataGrid(this);
    DBGrid2 = new forest::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid2->setObjectName("DBGrid2");
    auto* stred = new QVBoxLayout;
    // The button member is taken by reference and set here. The order of the calls is the order in
    // the middle column.
    auto tlacitko = [&](QPushButton*& b, const char* jmeno, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(jmeno);
        stred->addWidget(b);
    };
    Label1 = new QLabel(QStringLiteral("Z o b r a z i t "), this);
    stred->addWidget(Label1);
    tlacitko(ButOdd, "ButOdd", QStringLiteral("Oddělení"));
    tlacitko(ButDl, "ButDl", QStringLiteral("Dílce"));
    tlacitko(ButPor, "ButPor", QStringLiteral("Porosty"));
    tlacitko(ButSkup, "ButSkup", QStringLiteral("Skupiny"));
    Label2 = new QLabel(QStringLiteral("N a č í t a t"), this);
    stred->addWidget(Label2);
    tlacitko(ButRadek, "ButRadek", QStringLiteral("Řádek"));
    tlacitko(ButCelTab, "ButCelTab", QStringLiteral("Celou tabulku"));
    tlacitko(ButVse, "ButVse", QStringLiteral("Všechna data"));
    Label4 = new QLabel(QStringLiteral("Odkud :"), this);
    Label3 = new QLabel(QStringLiteral("Kam :"), this);
    Label4->setObjectName("Label4");
    Label3->setObjectName("Label3");
    stred->addWidget(Label4);
    stred->addWidget(Label3);
    tlacitko(Button1, "Button1", QStringLiteral("Výběr tabulky"));
    tlacitko(ButObnov, "ButObnov", QStringLiteral("Obnov"));
    tlacitko(ButSmaz, "ButSmaz", QStringLiteral("Smaž řádek"));
    stred->addStretch();
    hlavni->addWidget(DBGrid1, 1);
    hlavni->addLayout(stred);
    hlavni->addWidget(DBGrid2, 1);

    connect(ButOdd, &QPushButton::clicked, this, [this] { spust(&Vyber::ButOddClick); });
    connect(ButDl, &QPushButton::clicked, this, [this] { spust(&Vyber::ButDlClick); });
    connect(ButPor, &QPushButton::clicked, this, [this] { spust(&Vyber::ButPorClick); });
    // The button is hidden while its action runs and comes back also when spust has caught
    // KonecProgramu.
    connect(ButSkup, &QPushButton::clicked, this, [this] {
        ButSkup->hide();
        spust(&Vyber::ButSkupClick);
        ButSkup->show();
    });
    connect(ButRadek, &QPushButton::clicked, this, [this] { spust(&Vyber::ButRadekClick); });
    connect(ButCelTab, &QPushButton::clicked, this, [this] { spust(&Vyber::ButCelTabClick); });
    connect(ButVse, &QPushButton::clicked, this, [this] { spust(&Vyber::ButVseClick); });
    connect(Button1, &QPushButton::clicked, this, [this] { spust(&Vyber::Button1Click); });
    connect(ButObnov, &QPushButton::clicked, this, [this] { spust(&Vyber::ButObnovClick); });
    connect(ButSmaz, &QPushButton::clicked, this, [this] { spust(&Vyber::ButSmazClick); });
    jadro_.PoZmene = [this] { obnov(); };
}

// The queries live in jadro_, a member, which is destroyed before the QWidget base deletes the
// child grids. The grids must let go of them here, and PoZmene, which captures this, must not fire
// any more.
TFVyber::~TFVyber() {
    jadro_.PoZmene = nullptr;
    DBGrid1->nastavData(nullptr);
    DBGrid2->nastavData(nullptr);
}

void TFVyber::FormShow() {
    jadro_.FormShow();
    Label3->setText(QString::fromStdString(jadro_.Label3));
    Label4->setText(QString::fromStdString(jadro_.Label4));
}

// isVisible() is true only when the window itself is shown too, so before the first show the list
// is empty.
std::vector<QPushButton*> TFVyber::Tlacitka() const {
    std::vector<QPushButton*> v;
    for (QPushButton* b : {ButOdd, ButDl, ButPor, ButSkup, ButRadek, ButCelTab, ButVse, Button1, ButObnov, ButSmaz})
        if (b->isVisible()) v.push_back(b);
    return v;
}

// KonecProgramu is the one exception caught here; others pass on to the caller. konec_ is set
// before close(), so that Konec() is already true when the window goes.
void TFVyber::spust(void (Vyber::*akce)()) {
    try {
        (jadro_.*akce)();
    } catch (const forest::KonecProgramu&) {
        // Rolled back already; the program ends.
        konec_ = true;
        close();
        QApplication::exit(0);
    }
}

void TFVyber::radek1Zmenen(int radek) {
    // The row is negative when the grid has no current row. A change made while obnovuje_ is set
    // comes from the window itself and must not go back to the core.
    if (obnovuje_ || radek < 0) return;
    jadro_.NastavRadek1(radek);
    obnovuje_ = true;
    // Radek2 is read after NastavRadek1, so the right grid gets the core's row for the new left
    // one.
    if (jadro_.Query2.active() && DBGrid2->model() && jadro_.Radek2 < DBGrid2->model()->rowCount())
        DBGrid2->setCurrentIndex(DBGrid2->model()->index(jadro_.Radek2, 0));
    obnovuje_ = false;
}

void TFVyber::obnov() {
    obnovuje_ = true;
    DBGrid1->nastavData(jadro_.Query1.active() ? &jadro_.Query1 : nullptr);
    DBGrid2->nastavData(jadro_.Query2.active() ? &jadro_.Query2 : nullptr);
    // A selection model belongs to the model the view has now, so the signal is connected after
    // the data is set and not in the constructor.
    if (DBGrid1->selectionModel())
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& nyni, const QModelIndex&) { radek1Zmenen(nyni.row()); });
    // A row past the end is left alone: with 5 rows, row 4 is set and row 5 is not, as happens
    // when the last row has gone.
    auto vyber = [](forest::DataGrid* grid, int radek) {
        if (grid->model() && radek < grid->model()->rowCount())
            grid->setCurrentIndex(grid->model()->index(radek, 0));
    };
    vyber(DBGrid1, jadro_.Radek1);
    vyber(DBGrid2, jadro_.Radek2);
    obnovuje_ = false;
}

}  // namespace ostrel
