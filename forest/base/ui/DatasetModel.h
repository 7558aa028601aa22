#pragma once
// The rows of a data set as a Qt table model, for the data grids of the
// shared forms.  The rows are read when the model is made (and on
// nactiZnovu); a table can be edited through the model: a changed cell is
// written to its row at once, and a new row appended at the end is written
// when it is posted (the grid posts it when the user leaves it).
#include <QAbstractTableModel>

#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/table.h"

namespace forest {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `sloupce`: the field names shown, in order (fields the data set lacks
    // are left out); empty: every field.  `upravy`: cells can be changed and
    // rows appended (tables only).
    DatasetModel(platform::db::Dataset* data, std::vector<std::string> sloupce = {},
                 bool upravy = false, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Reads every row of the data set again (an inactive data set has none).
    void nactiZnovu();
    // The field shown in the column.
    const std::string& poleSloupce(int column) const { return pole_[static_cast<std::size_t>(column)].jmeno; }

    // Starts a new row at the end (nothing when one is pending or the model
    // cannot be edited); answers its row number or -1.
    int pridejRadek();
    bool maNovyRadek() const { return novy_.has_value(); }
    // Writes the pending new row into the table.  A row the table refuses is
    // reported and stays pending; answers whether nothing is left pending.
    bool zapisNovyRadek();
    // Drops the pending new row.
    void zrusNovyRadek();

private:
    struct Pole {
        std::string jmeno;
        int index;  // in the data set
        platform::db::FieldType typ;
    };
    struct Radek {
        platform::db::Bookmark zalozka;
        std::vector<QString> texty;
    };

    std::vector<QString> textyRadku();
    void chyba(const std::exception& e);

    platform::db::Dataset* data_;
    platform::db::Table* tabulka_;  // the data set when it is a table that can be edited
    std::vector<std::string> sloupce_;
    std::vector<Pole> pole_;
    std::vector<Radek> radky_;
    std::optional<std::vector<QString>> novy_;
};

}  // namespace forest

#include <QTableView>

namespace forest {

// The data grid of the shared forms: a table view over a DatasetModel.  In a
// grid that can be edited, Down on the last row or Insert starts a new row,
// Escape drops it, and leaving it writes it.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Shows the data set (null: nothing); see DatasetModel for the arguments.
    void nastavData(platform::db::Dataset* data, std::vector<std::string> sloupce = {},
                    bool upravy = false);
    DatasetModel* model() const { return model_; }
    // Writes a pending new row; false when the table refused it.
    bool zapis();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    DatasetModel* model_ = nullptr;
};

}  // namespace forest
