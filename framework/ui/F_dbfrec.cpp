/*
 * Builds a separate window filled by an empty two-column table without headers; it deletes itself
 * on closing, so it must be created with new.
 */
#include "framework/ui/F_dbfrec.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TF_dbfrecForm::TF_dbfrecForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("F_dbfrecForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    Grid = new QTableWidget(0, 2, this);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setDefaultSectionSize(100);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    // A larger minimum taken from the style would keep the rows from being 20 high.
    Grid->verticalHeader()->setMinimumSectionSize(20);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid);
}

TF_dbfrecForm::~TF_dbfrecForm() = default;
