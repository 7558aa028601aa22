/*
 * Copies a data set into memory as text for a Qt table view and writes edits back through the
 * table. For a table, each cached row keeps a bookmark beside its texts, so a changed cell can
 * find its record again. A new row lives outside the table, in novy_, and counts as the row after
 * the cached ones until zapisNovyRadek appends it. The grid half owns the model, starts the new
 * row from the keyboard and has it written when the current cell leaves that row.
 */
#include "forest/base/ui/DatasetModel.h"

#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;

// Without `upravy`, or with a data set that is not a table, tabulka_ stays null, and flags,
// setData and pridejRadek refuse changes on that alone.
DatasetModel::DatasetModel(db::Dataset* data, std::vector<std::string> sloupce, bool upravy,
                           QObject* parent)
    : QAbstractTableModel(parent),
      data_(data),
      tabulka_(upravy ? dynamic_cast<db::Table*>(data) : nullptr),
      sloupce_(std::move(sloupce)) {
    nactiZnovu();
}

std::vector<QString> DatasetModel::textyRadku() {
    std::vector<QString> texty;
    for (const Pole& p : pole_)
        texty.push_back(QString::fromStdString(db::fieldText(data_->value(p.index), p.typ)));
    return texty;
}

// Walks the whole data set, which moves its current record; a table goes back to the record it
// stood on if that bookmark still holds, otherwise the data set ends on its first record. A
// pending new row is discarded unwritten.
void DatasetModel::nactiZnovu() {
    beginResetModel();
    pole_.clear();
    radky_.clear();
    novy_.reset();
    if (data_ && data_->active()) {
        const auto& defs = data_->fieldDefs();
        if (sloupce_.empty()) {
            for (std::size_t i = 0; i < defs.size(); ++i)
                pole_.push_back({defs[i].name, static_cast<int>(i), defs[i].type});
        } else {
            for (const auto& jmeno : sloupce_) {
                const int i = data_->fieldIndex(jmeno);
                if (i >= 0) pole_.push_back({defs[static_cast<std::size_t>(i)].name, i, defs[static_cast<std::size_t>(i)].type});
            }
        }
        // Cast afresh rather than taken from tabulka_, which is null for a table shown read-only,
        // whose position has to be restored too.
        auto* tabulka = dynamic_cast<db::Table*>(data_);
        const db::Bookmark puvodni = tabulka ? tabulka->bookmark() : db::Bookmark{};
        for (data_->first(); !data_->eof(); data_->next())
            radky_.push_back({tabulka ? tabulka->bookmark() : db::Bookmark{}, textyRadku()});
        if (tabulka && puvodni.valid && tabulka->bookmarkValid(puvodni)) tabulka->gotoBookmark(puvodni);
        else data_->first();
    }
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // With 3 cached rows and a pending one this gives 4, and the pending row has index 3, equal to
    // radky_.size().
    return static_cast<int>(radky_.size()) + (novy_ ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(pole_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const auto r = static_cast<std::size_t>(index.row());
    const auto c = static_cast<std::size_t>(index.column());
    if (r < radky_.size()) return radky_[r].texty[c];
    if (novy_ && r == radky_.size()) return (*novy_)[c];
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount())
        return QString::fromStdString(pole_[static_cast<std::size_t>(section)].jmeno);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (tabulka_ && index.isValid()) f |= Qt::ItemIsEditable;
    return f;
}

void DatasetModel::chyba(const std::exception& e) {
    platform::ui::message(e.what(), platform::ui::Kind::Error);
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!tabulka_ || !index.isValid() || role != Qt::EditRole) return false;
    const auto r = static_cast<std::size_t>(index.row());
    const auto c = static_cast<std::size_t>(index.column());
    const QString text = value.toString();
    if (novy_ && r == radky_.size()) {
        (*novy_)[c] = text;
        emit dataChanged(index, index);
        return true;
    }
    if (r >= radky_.size()) return false;
    try {
        tabulka_->gotoBookmark(radky_[r].zalozka);
        tabulka_->edit();
        tabulka_->field(pole_[c].index).setString(text.toStdString());
        tabulka_->post();
        // Read back from the table, so the cache holds the values as stored and not as typed;
        // other cells may differ too, hence dataChanged for the whole row.
        radky_[r].texty = textyRadku();
    } catch (const std::exception& e) {
        // gotoBookmark or edit may fail before an edit is open, so cancel runs only in the Edit
        // state.
        if (tabulka_->state() == db::TableState::Edit) tabulka_->cancel();
        chyba(e);
        return false;
    }
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

int DatasetModel::pridejRadek() {
    if (!tabulka_ || novy_ || !tabulka_->active()) return -1;
    const int radek = static_cast<int>(radky_.size());
    beginInsertRows({}, radek, radek);
    novy_.emplace(pole_.size());
    endInsertRows();
    return radek;
}

bool DatasetModel::zapisNovyRadek() {
    if (!novy_) return true;
    try {
        tabulka_->append();
        // Cells left empty are not set at all, so those fields keep whatever append gave them.
        for (std::size_t c = 0; c < pole_.size(); ++c)
            if (!(*novy_)[c].isEmpty()) tabulka_->field(pole_[c].index).setString((*novy_)[c].toStdString());
        tabulka_->post();
    } catch (const std::exception& e) {
        if (tabulka_->state() == db::TableState::Insert) tabulka_->cancel();
        chyba(e);
        return false;
    }
    // The pending row becomes a cached one at the same index: 3 + 1 rows turn into 4 + 0. The
    // count is unchanged, so only changed data is announced, not an insert.
    novy_.reset();
    radky_.push_back({tabulka_->bookmark(), textyRadku()});
    const QModelIndex i = index(static_cast<int>(radky_.size()) - 1, 0);
    emit dataChanged(i, index(i.row(), columnCount() - 1));
    return true;
}

void DatasetModel::zrusNovyRadek() {
    if (!novy_) return;
    const int radek = static_cast<int>(radky_.size());
    beginRemoveRows({}, radek, radek);
    novy_.reset();
    endRemoveRows();
}

}  // namespace forest

#include <QKeyEvent>

namespace forest {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setObjectName("DBGrid1");
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

// The view gets the new model before the old one is deleted, so it never points at a freed model.
// A row pending in the old model goes with it unwritten; call zapis first to keep it.
void DataGrid::nastavData(db::Dataset* data, std::vector<std::string> sloupce, bool upravy) {
    DatasetModel* stary = model_;
    model_ = data ? new DatasetModel(data, std::move(sloupce), upravy, this) : nullptr;
    setModel(model_);
    delete stary;
}

bool DataGrid::zapis() {
    if (!model_) return true;
    if (state() == QAbstractItemView::EditingState) {
        // The cell being typed into goes into the model first.
        if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
        closePersistentEditor(currentIndex());
    }
    return model_->zapisNovyRadek();
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    if (model_ && state() != QAbstractItemView::EditingState) {
        const int radek = currentIndex().isValid() ? currentIndex().row() : -1;
        // In an empty grid radek is -1 and rowCount() - 1 is -1 too, so Down starts the first row.
        const bool posledni = radek == model_->rowCount() - 1;
        if ((event->key() == Qt::Key_Insert || (event->key() == Qt::Key_Down && (posledni || radek < 0))) &&
            !model_->maNovyRadek()) {
            const int novy = model_->pridejRadek();
            if (novy >= 0) {
                setCurrentIndex(model_->index(novy, std::max(0, currentIndex().column())));
                return event->accept();
            }
        }
        if (event->key() == Qt::Key_Escape && model_->maNovyRadek()) {
            model_->zrusNovyRadek();
            return event->accept();
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!model_ || !model_->maNovyRadek() || !previous.isValid()) return;
    const int novy = model_->rowCount() - 1;
    // Moving between cells of the new row writes nothing; only leaving it does. Going back to a
    // refused row does not write again, because then `previous` is the other row.
    if (previous.row() == novy && current.row() != novy && !model_->zapisNovyRadek())
        setCurrentIndex(previous);  // the refused row stays current
}

}  // namespace forest
