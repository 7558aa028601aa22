#pragma once
// The attribute-record form of the map's element picker: a two-column grid
// (field, value) filling the form.  The picker gives it its attribute table
// and the query it read the record with, fills and sizes it; the form keeps
// the query and frees it, and itself, when it is closed.
#include <QWidget>

#include <memory>

#include "framework/Elements.h"

class QTableWidget;

class TF_dbfrecForm : public QWidget {
    Q_OBJECT
public:
    explicit TF_dbfrecForm(QWidget* parent = nullptr);
    ~TF_dbfrecForm() override;

    QTableWidget* Grid;
    // The GIS attribute table shown (not owned).
    fw::Weak<TElement> Table;
    // The query the record was read with (of the picker's kind; owned).
    std::shared_ptr<void> Query;
};
