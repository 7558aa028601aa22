#pragma once
// Data views: the form TF_ViewData (a navigator bar over a data grid) and the
// hook through which the property editor and the main tool open a view of an
// object.  The libraries that know data sources add their openers: the
// forest base for its table elements, the map engine for its GIS attribute
// tables.
#include <QDialog>

#include <cstdint>
#include <functional>

class QAbstractItemView;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TPersistent;

class TF_ViewData : public QDialog {
    Q_OBJECT
public:
    explicit TF_ViewData(QWidget* parent = nullptr);

    QToolBar* Navigator;
    QToolButton *btFirst, *btPrior, *btNext, *btLast;
    // The grid (placed under the navigator, owned by the form).
    QAbstractItemView* Grid() const { return grid_; }
    void SetGrid(QAbstractItemView* grid);
    // Moves the grid's current row.
    void First();
    void Prior();
    void Next();
    void Last();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MoveTo(int row);
    QVBoxLayout* layout_;
    QAbstractItemView* grid_ = nullptr;
};

namespace fw {
// Opens a modal data view of the object, positioned on the record number
// when it is above 0; answers false when the object is not a data source it
// knows.
using DataViewOpener = std::function<bool(TPersistent& object, std::int32_t recordNumber)>;
void AddDataViewOpener(DataViewOpener opener);
// Asks the openers, the last added first; false when none knew the object.
bool OpenDataView(TPersistent& object, std::int32_t recordNumber = 0);
}  // namespace fw
