/*
 * Shows a grid of records with buttons that step its current row, and keeps a process-wide list of
 * functions that can open such views. The four buttons end in MoveTo, which does the bounds work,
 * so its callers may ask for rows outside the model. The navigator is enabled or disabled only in
 * showEvent, from the grid and model set by then.
 */
#include "framework/ui/F_ViewData.h"

#include <QAbstractItemView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

TF_ViewData::TF_ViewData(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_ViewData"));
    setWindowTitle(QStringLiteral("Prohlížení zdroje dat"));
    // Closing only hides the form; its creator or parent has to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Navigator = new QToolBar(this);
    auto button = [this](const QString& text, const QString& hint, void (TF_ViewData::*move)()) {
        auto* b = new QToolButton(Navigator);
        b->setText(text);
        b->setToolTip(hint);
        Navigator->addWidget(b);
        connect(b, &QToolButton::clicked, this, move);
        return b;
    };
    btFirst = button(QStringLiteral("|<"), QStringLiteral("První záznam"), &TF_ViewData::First);
    btPrior = button(QStringLiteral("<"), QStringLiteral("Předchozí záznam"), &TF_ViewData::Prior);
    btNext = button(QStringLiteral(">"), QStringLiteral("Další záznam"), &TF_ViewData::Next);
    btLast = button(QStringLiteral(">|"), QStringLiteral("Poslední záznam"), &TF_ViewData::Last);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(Navigator);
    resize(640, 400);
}

void TF_ViewData::SetGrid(QAbstractItemView* grid) {
    // Deleting the old view also takes it out of the layout. With a null grid the form stays empty
    // and the moves do nothing.
    delete grid_;
    grid_ = grid;
    if (grid) layout_->addWidget(grid, 1);
}

void TF_ViewData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The navigator works on the grid's data from now on.
    Navigator->setEnabled(grid_ && grid_->model());
}

void TF_ViewData::MoveTo(int row) {
    if (!grid_ || !grid_->model()) return;
    const int count = grid_->model()->rowCount();
    if (count == 0) return;
    // With 10 rows, Prior on row 0 asks for -1 and gets 0, Next on row 9 asks for 10 and gets 9.
    // The empty model has to be ruled out first, or the upper bound would be -1.
    row = std::clamp(row, 0, count - 1);
    // Without a current cell the column is -1, which would make an invalid index; column 0 is used
    // then.
    const int column = std::max(0, grid_->currentIndex().column());
    grid_->setCurrentIndex(grid_->model()->index(row, column));
}

void TF_ViewData::First() { MoveTo(0); }
void TF_ViewData::Prior() { MoveTo(grid_ ? grid_->currentIndex().row() - 1 : 0); }
// With no current cell the row is -1, so this asks for row 0.
void TF_ViewData::Next() { MoveTo(grid_ ? grid_->currentIndex().row() + 1 : 0); }
void TF_ViewData::Last() { MoveTo(grid_ && grid_->model() ? grid_->model()->rowCount() - 1 : 0); }

namespace fw {

namespace {
std::vector<DataViewOpener>& openers() {
    // Built on first use, so openers can be added even from static initialisers of other units.
    static std::vector<DataViewOpener> list;
    return list;
}
}  // namespace

void AddDataViewOpener(DataViewOpener opener) {
    if (opener) openers().push_back(std::move(opener));
}

bool OpenDataView(TPersistent& object, std::int32_t recordNumber) {
    // The walk runs over a copy, so an opener that adds another one during its call cannot
    // invalidate the iterators.
    const auto list = openers();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)(object, recordNumber)) return true;
    return false;
}

}  // namespace fw
