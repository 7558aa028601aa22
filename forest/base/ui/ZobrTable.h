#pragma once
// The windows with a data grid: the table of differences "Tabulka rozdílů",
// the grid window "F_Grid" and the table-entry dialog "Tabulka".
#include <QDialog>
#include <QWidget>

#include "forest/base/ui/DatasetModel.h"

class QLabel;
class QFrame;

namespace forest {

// The table of differences between two sources.
class TFZobrTable : public QDialog {
    Q_OBJECT
public:
    explicit TFZobrTable(QWidget* parent = nullptr);

    QFrame* Panel1;  // upper panel
    QLabel* Label1;
    QLabel* Label2;
    QFrame* Panel2;  // lower panel
    QLabel* LabelTab;
    DataGrid* DBGrid1;

    // The columns of the grid, in order.
    static const std::vector<std::string>& Sloupce();
    void nastavTabulku(platform::db::Dataset* tabulka) { DBGrid1->nastavData(tabulka, Sloupce()); }
};

// A window with a data grid, shown without waiting; when ZavritDataSet is
// set, closing the window closes the grid's data set.
class TF_Grid : public QWidget {
    Q_OBJECT
public:
    explicit TF_Grid(QWidget* parent = nullptr);

    DataGrid* DBGrid1;
    bool ZavritDataSet = false;

    void nastavData(platform::db::Dataset* data);
    platform::db::Dataset* data() const { return data_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    platform::db::Dataset* data_ = nullptr;
};

// The table-entry dialog: a label and a grid in which the rows of a table are
// written and changed.
class TTabulkaForm : public QDialog {
    Q_OBJECT
public:
    explicit TTabulkaForm(QWidget* parent = nullptr);

    QLabel* Label1;
    DataGrid* DBGrid1;

    void nastavTabulku(platform::db::Table* tabulka) { DBGrid1->nastavData(tabulka, {}, true); }
    // A new row not yet written is written when the dialog closes; a row the
    // table refuses is reported and keeps the dialog open.
    void done(int result) override;
};

}  // namespace forest
