#pragma once
// The property inspector window of the object property editor: three pages
// of two-column grids (property name, value) — the framework properties, the
// other properties and the events — under a panel with the class label and
// the buttons "Model", "Zobraz" and "Vlastníci".
//
// A double click or Enter in a grid posts message 66 to the editor (a mouse
// event with the column in X and the row in Y of the cell under the last
// mouse position); the editor then reads the selected row's PropName and
// PropString.  Closing the window frees it and its editor.
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "framework/Elements.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TObjectPropertyEditor;

class TFProp : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int SelRow READ SelRow)
public:
    explicit TFProp(TObjectPropertyEditor* editor, QWidget* parent = nullptr);
    ~TFProp() override;

    QTabWidget* PageControl;
    QWidget* tsElementProperties;
    QWidget* tsAscProperties;
    QWidget* tsMethods;
    QTableWidget* sgElementProperties;
    QTableWidget* sgAscProperties;
    QTableWidget* sgMethods;
    QLabel* lbClassName;
    QPushButton* btExplore;
    QPushButton* btZobraz;
    QPushButton* btOwners;

    int SelRow() const { return selRow_; }
    // Column 0 and column 1 of the selected row of the active page's grid;
    // empty when SelRow is 0 or less.
    std::string PropName() const;
    std::string PropString() const;
    // The grid of the active page.
    QTableWidget* ActiveGrid() const;

    // Fills the grid with the rows: the first fill appends, later fills
    // overwrite in place.
    static void FillGrid(QTableWidget* grid, const std::vector<std::pair<std::string, std::string>>& rows);
    // The cell under the last mouse position over a grid, sent to the editor
    // as message 66 (what a double click and Enter do).
    void SendCellToEditor();
    void FitColumns();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Post(std::int32_t code);

    fw::Weak<TObjectPropertyEditor> editor_;
    QPoint mouse_;
    QPointer<QTableWidget> mouseGrid_;
    int selRow_ = 0;
};
