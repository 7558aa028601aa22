/*
 * Displays property names and values on three pages and turns mouse, keyboard and button actions
 * into messages for the property editor. The event filter records the last mouse position and its
 * grid, from which SendCellToEditor finds the cell to report. The row read by PropName and
 * PropString is kept apart from that, in selRow_, which follows the current cell of whichever grid
 * changed last. The editor is held weakly, so each path to it first tests that it still exists.
 */
#include "framework/ui/F_prop.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

#include "framework/InputEvents.h"
#include "framework/Worlds.h"
#include "framework/ui/PropEditor.h"

namespace {

// The size is passed along, so the text is not cut at a zero byte.
QString qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QTableWidget* makeGrid(QWidget* page, const char* name) {
    auto* grid = new QTableWidget(1, 2, page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(150);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setMinimumSectionSize(20);
    grid->setColumnWidth(0, 151);
    grid->setColumnWidth(1, 145);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A double click does not start editing; the event filter takes it for the editor. Typing or
    // the edit key opens the cell.
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return grid;
}

}  // namespace

TFProp::TFProp(TObjectPropertyEditor* editor, QWidget* parent) : QWidget(parent, Qt::Window), editor_(editor) {
    setObjectName(QStringLiteral("FProp"));
    setWindowTitle(QStringLiteral("Properties"));

    auto* panel = new QWidget(this);
    lbClassName = new QLabel(panel);
    lbClassName->setObjectName(QStringLiteral("lbClassName"));
    btExplore = new QPushButton(QStringLiteral("Model"), panel);
    btZobraz = new QPushButton(QStringLiteral("Zobraz"), panel);
    btOwners = new QPushButton(QStringLiteral("Vlastníci"), panel);
    auto* top = new QHBoxLayout(panel);
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(lbClassName, 1);
    top->addWidget(btExplore);
    top->addWidget(btZobraz);
    top->addWidget(btOwners);
    connect(btExplore, &QPushButton::clicked, this, [this] { Post(fw::msg::ExploreData); });
    connect(btZobraz, &QPushButton::clicked, this, [this] { Post(fw::msg::ShowData); });
    connect(btOwners, &QPushButton::clicked, this, [this] { Post(fw::msg::ExploreOwners); });

    PageControl = new QTabWidget(this);
    // The pages start without a parent; addTab gives them to the tab widget, which then owns them.
    tsElementProperties = new QWidget;
    tsAscProperties = new QWidget;
    tsMethods = new QWidget;
    sgElementProperties = makeGrid(tsElementProperties, "sgElementProperties");
    sgAscProperties = makeGrid(tsAscProperties, "sgAscProperties");
    sgMethods = makeGrid(tsMethods, "sgMethods");
    PageControl->addTab(tsElementProperties, QStringLiteral("El.vlastnosti"));
    PageControl->addTab(tsAscProperties, QStringLiteral("Vlastnosti"));
    PageControl->addTab(tsMethods, QStringLiteral("Metody"));
    // Done before currentChanged is connected, so this first switch does not call FitColumns.
    PageControl->setCurrentWidget(tsAscProperties);
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { FitColumns(); });

    for (QTableWidget* grid : {sgElementProperties, sgAscProperties, sgMethods}) {
        // Both filters are needed: mouse events arrive at the viewport, key events at the grid
        // itself.
        grid->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int row, int column) {
            // Column 0 holds the names: it cannot be selected.
            if (column == 0 && row >= 0) {
                // This call enters the handler again with column 1, and the inner call stores the
                // row. A click on the name in row 3 thus comes in as (3, 0), then as (3, 1), and
                // selRow_ becomes 3.
                grid->setCurrentCell(row, 1);
                return;
            }
            // A row of -1 means that the grid lost its current cell; the last row is kept then.
            if (row >= 0) selRow_ = row;
        });
        // Enter in the cell editor accepts the value and chooses the cell.
        connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this, grid](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    // The delegate gives this hint for Enter. Tab, Escape and loss of focus close
                    // the cell editor with other hints and send nothing.
                    if (hint != QAbstractItemDelegate::SubmitModelCache) return;
                    mouseGrid_ = grid;
                    SendCellToEditor();
                });
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(PageControl, 1);
    resize(310, 420);
}

TFProp::~TFProp() = default;

QTableWidget* TFProp::ActiveGrid() const {
    QWidget* page = PageControl->currentWidget();
    if (page == tsElementProperties) return sgElementProperties;
    if (page == tsMethods) return sgMethods;
    // The properties page is also the fallback, so the result is never null.
    return sgAscProperties;
}

std::string TFProp::PropName() const {
    QTableWidget* grid = ActiveGrid();
    // Row 0 counts as no selection. The upper bound is needed because the three grids share
    // selRow_: with row 12 chosen on a page of 20 rows, a switch to a page of 5 rows gives an
    // empty name.
    if (selRow_ <= 0 || selRow_ >= grid->rowCount() || !grid->item(selRow_, 0)) return {};
    return grid->item(selRow_, 0)->text().toStdString();
}

std::string TFProp::PropString() const {
    QTableWidget* grid = ActiveGrid();
    if (selRow_ <= 0 || selRow_ >= grid->rowCount() || !grid->item(selRow_, 1)) return {};
    return grid->item(selRow_, 1)->text().toStdString();
}

void TFProp::FillGrid(QTableWidget* grid, const std::vector<std::pair<std::string, std::string>>& rows) {
    // Without the block, changing the row count could move the current cell and so overwrite
    // selRow_ through currentCellChanged.
    const QSignalBlocker block(grid);
    // The grid keeps at least one row, as makeGrid created it; for an empty list the loop leaves
    // that row untouched.
    grid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        QTableWidgetItem* name = grid->item(r, 0);
        if (!name) {
            name = new QTableWidgetItem;
            // Without the editable and selectable flags the name stays fixed, while the value item
            // below keeps the default flags and can be edited.
            name->setFlags(Qt::ItemIsEnabled);
            grid->setItem(r, 0, name);
        }
        QTableWidgetItem* value = grid->item(r, 1);
        if (!value) {
            value = new QTableWidgetItem;
            grid->setItem(r, 1, value);
        }
        name->setText(qs(rows[static_cast<std::size_t>(r)].first));
        value->setText(qs(rows[static_cast<std::size_t>(r)].second));
    }
}

void TFProp::SendCellToEditor() {
    TObjectPropertyEditor* editor = editor_.get();
    // Before the first mouse event there is no recorded grid, so the active page's grid is used.
    QTableWidget* grid = mouseGrid_ ? mouseGrid_.data() : ActiveGrid();
    if (!editor || !grid) return;
    // indexAt expects viewport coordinates, which is what the filter stores, since it takes
    // positions from viewport events.
    const QModelIndex cell = grid->indexAt(mouse_);
    auto event = std::make_unique<TVamirMouseEvent>(fw::msg::GridDoubleClick, editor, editor);
    // A position outside the cells is still reported, with -1 for both column and row.
    event->X = cell.isValid() ? cell.column() : -1;
    event->Y = cell.isValid() ? cell.row() : -1;
    event->Button = 0;
    event->Shift = 0;
    event->WindowActive = true;
    // The queue takes over the event, so it must not be used after this.
    TVamirMessage::Post(std::move(event));
}

void TFProp::FitColumns() {
    QTableWidget* grid = ActiveGrid();
    // The value column takes what the name column leaves: a viewport of 308 with a name column of
    // 151 gives 308 - 151 - 1 = 156. Only the active grid is fitted, which is why a page switch
    // calls this again.
    grid->setColumnWidth(1, std::max(0, grid->viewport()->width() - grid->columnWidth(0) - 1));
}

bool TFProp::eventFilter(QObject* watched, QEvent* event) {
    for (QTableWidget* grid : {sgElementProperties, sgAscProperties, sgMethods}) {
        if (watched == grid->viewport()) {
            switch (event->type()) {
                case QEvent::MouseButtonPress:
                    mouse_ = static_cast<QMouseEvent*>(event)->position().toPoint();
                    mouseGrid_ = grid;
                    // The event goes on to the grid, which still has to select the cell.
                    break;
                case QEvent::MouseButtonRelease:
                    mouse_ = static_cast<QMouseEvent*>(event)->position().toPoint();
                    mouseGrid_ = grid;
                    FitColumns();
                    break;
                case QEvent::MouseButtonDblClick:
                    mouse_ = static_cast<QMouseEvent*>(event)->position().toPoint();
                    mouseGrid_ = grid;
                    SendCellToEditor();
                    // Consumed here, so the grid does not handle the double click as well.
                    return true;
                default: break;
            }
        } else if (watched == grid && event->type() == QEvent::KeyPress) {
            // While a cell is edited its editor has the keys.
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Other keys pass through, among them the typing that starts an edit.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                mouseGrid_ = grid;
                SendCellToEditor();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFProp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitColumns();
}

void TFProp::closeEvent(QCloseEvent* event) {
    // With a live editor the window only reports its closing. Without one nobody else would free
    // it, so it deletes itself, and later rather than now because its own handler is still
    // running.
    event->accept();
    // The editor frees itself, and this window with it.
    if (TObjectPropertyEditor* editor = editor_.get())
        editor->PostMessage(fw::msg::ToolClosed, editor);
    else
        deleteLater();
}

void TFProp::Post(std::int32_t code) {
    TObjectPropertyEditor* editor = editor_.get();
    if (!editor) return;
    TElement* receiver = nullptr;
    // Without a world the receiver stays null and the message is posted all the same. The editor's
    // current input goes along as the object that the button's command concerns.
    if (TWorld* world = World()) receiver = world->GetMainTool();
    editor->PostMessage(code, receiver, editor->GetInput());
}
