/*
 * Lays out three windows around a DataGrid: a dialog with captions above and below the grid, a
 * plain grid window and a dialog with one caption. They borrow the data they show and leave
 * reading and editing to the grid and its model. What differs is the closing: TF_Grid can close
 * its data set, and TTabulkaForm first has a pending row written.
 */
#include "forest/base/ui/ZobrTable.h"

#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace forest {

namespace db = platform::db;

TFZobrTable::TFZobrTable(QWidget* parent) : QDialog(parent) {
    setObjectName("FZobrTable");
    setWindowTitle(QString::fromUtf8("Tabulka rozdílů"));
    Panel1 = new QFrame(this);
    Label1 = new QLabel(Panel1);
    Label2 = new QLabel(Panel1);
    Panel2 = new QFrame(this);
    LabelTab = new QLabel(Panel2);
    DBGrid1 = new DataGrid(this);
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");
    LabelTab->setObjectName("LabelTab");
    for (QFrame* p : {Panel1, Panel2}) p->setFrameShape(QFrame::StyledPanel);
    auto* horni = new QVBoxLayout(Panel1);
    horni->addWidget(Label1);
    horni->addWidget(Label2);
    auto* dolni = new QVBoxLayout(Panel2);
    dolni->addWidget(LabelTab);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel2);
    resize(900, 500);
}

// Field names in column order, built on the first call; the reference stays valid afterwards.
const std::vector<std::string>& TFZobrTable::Sloupce() {
    static const std::vector<std::string> sloupce = {
        "Poznamka", "Odd", "Dil",  "Por", "Ktg", "ZvlSt",     "Skup",     "Etaz",    "drev",
        "Posk",     "Zales", "Bzl", "Jine", "Ost", "Vlastnost", "Hodnota1", "Hodnota2"};
    return sloupce;
}

// Qt::Window makes this a window of its own even when it has a parent.
TF_Grid::TF_Grid(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("F_Grid");
    setWindowTitle("F_Grid");
    DBGrid1 = new DataGrid(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
    resize(600, 400);
}

void TF_Grid::nastavData(db::Dataset* data) {
    data_ = data;
    DBGrid1->nastavData(data);
}

// The grid lets go of the data set before it is closed, so no model is left over closed data.
// Without ZavritDataSet the data set stays open and in the grid.
void TF_Grid::closeEvent(QCloseEvent* event) {
    if (ZavritDataSet && data_) {
        DBGrid1->nastavData(nullptr);
        if (auto* tabulka = dynamic_cast<db::Table*>(data_))
            tabulka->close();
        else if (auto* dotaz = dynamic_cast<db::Query*>(data_))
            dotaz->close();
    }
    QWidget::closeEvent(event);
}

TTabulkaForm::TTabulkaForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TabulkaForm");
    setWindowTitle("Tabulka");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    DBGrid1 = new DataGrid(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1, 1);
    resize(600, 400);
}

// Both accept and reject end here, so a pending row is written however the dialog is left.
void TTabulkaForm::done(int result) {
    // A row the table refused keeps the dialog open (Escape in the grid drops it).
    if (!DBGrid1->zapis()) return;
    QDialog::done(result);
}

}  // namespace forest
