#pragma once
// The model explorer: a tree of an element's members (or of its owners) with
// per-class icons, a list pane of the selected element's members whose
// columns come from the system register's class models, a watch window that
// evaluates script lines against the selected element, and a popup menu whose
// commands go to the world's main tool as framework messages.
//
// Tree nodes and list rows hold their elements by weak references: an element
// freed meanwhile (by a watch line, a property write, a script) loses its
// node at the next refresh (a selection, an expansion, a collapse, a command).
#include <QAbstractTableModel>
#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QStringList>

#include <string>
#include <vector>

#include "framework/ModelExplorer.h"
#include "framework/Tools.h"
#include "framework/ui/FormTool.h"

class QAction;
class QLabel;
class QListView;
class QMenu;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTableWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class TCommandLine;
class TExplorer;

// The rows of the list pane.
class ExplorerListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        fw::Weak<TElement> element;
        QString caption;
        int icon = -1;
        QStringList texts;  // the columns after the first
    };
    explicit ExplorerListModel(const std::vector<QIcon>* icons, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(QStringList headers, std::vector<Row> rows);
    const QStringList& headers() const { return headers_; }
    const Row& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }

private:
    const std::vector<QIcon>* icons_;
    QStringList headers_;
    std::vector<Row> rows_;
};

// The watch window: script lines in the first column, their first result in
// the second, evaluated against the active element.
class TWatchForm : public QWidget {
    Q_OBJECT
public:
    explicit TWatchForm(QWidget* parent = nullptr);
    ~TWatchForm() override;

    QTableWidget* Grid;
    // The interpreter (null once the window's close was asked for).
    TCommandLine* Interpreter() const { return interpreter_.get(); }
    void SetActiveElement(TElement* element);
    // Runs every row with a line and writes its first result beside it; a
    // row without a line gets an empty result.
    void EvaluateAll();

signals:
    // After an evaluation (it may have freed elements).
    void evaluated();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TCommandLine> interpreter_;
};

class TExplorerForm : public QDialog {
    Q_OBJECT
public:
    explicit TExplorerForm(TExplorer* explorer, QWidget* parent = nullptr);
    ~TExplorerForm() override;

    QToolBar* ToolBar;
    QToolButton* btShowList;  // the list pane on and off
    QToolButton* btWatch;     // the watch window on and off
    QToolButton* btIcons;
    QToolButton* btList;
    QToolButton* btReport;
    QSplitter* Splitter;
    QTreeWidget* TreeView;
    QStackedWidget* ListPane;
    QListView* ListView;     // icons and list style
    QTreeView* ReportView;   // report style
    ExplorerListModel* ListModel;
    QStatusBar* StatusBar;
    QLabel* StatusPanel;
    QMenu* PopupMenu;
    QAction *acZobraz, *acVlastnosti, *acModelOdtud, *acVlastnici, *acQtl, *acLoad, *acSave;

    // The element becomes the root of the tree (replacing the tree).
    void SetRoot(TElement* root);
    void SetOwnersMode(bool owners) { ownersMode_ = owners; }
    bool OwnersMode() const { return ownersMode_; }
    // Hides or shows the list pane (the tool bar button does the same).
    void SetListHidden(bool hidden);
    bool ListHidden() const { return listHidden_; }
    enum class ListStyle { Icons, List, Report };
    void SetListStyle(ListStyle style);
    ListStyle Style() const { return style_; }
    // Opens or closes the watch window.
    void ToggleWatch();
    TWatchForm* Watch() const { return watch_; }

    // The element of the selected node; null when none (or gone).
    TElement* Selected() const;
    // The node of the element below the node (null: the top level); null when none.
    QTreeWidgetItem* NodeOf(const TElement* element, QTreeWidgetItem* parent = nullptr) const;
    TElement* ElementOf(QTreeWidgetItem* item) const;
    // Drops the nodes whose element is gone and brings the status line and
    // the list pane up to date.
    void Refresh();
    // The icons loaded from the system register's Images.
    const std::vector<QIcon>& Icons() const { return icons_; }

    // Closing frees the watch window and posts code 2 to the explorer.
    void done(int result) override;

private:
    QTreeWidgetItem* MakeNode(TElement* element, bool withPlaceholder);
    void Expand(QTreeWidgetItem* item);
    void Collapse(QTreeWidgetItem* item);
    void SelectionChanged();
    void FillList(TElement* element);
    // Removes the nodes of freed elements; answers whether any went.
    bool Prune();
    void LoadIcons();
    void Command(std::int32_t code);
    void ShowPopup(const QPoint& position);

    fw::Weak<TExplorer> explorer_;
    bool ownersMode_ = false;
    bool listHidden_ = false;
    ListStyle style_ = ListStyle::Icons;
    QPointer<TWatchForm> watch_;
    std::vector<QIcon> icons_;
    fw::explorer::ClassModels models_;
    // The property names of the list's extra columns, and the sub-class
    // model they came from.
    std::vector<std::string> columnProperties_;
    fw::Weak<TRegisterClassModel> columnsModel_;
    bool columnsBuilt_ = false;
    bool busy_ = false;
};

class TExplorer : public TFormTool {
    FP_CLASS(TExplorer, TFormTool)
public:
    using TFormTool::TFormTool;
    ~TExplorer() override;

    bool Modal = false;
    bool ShowOwners = false;
    bool DontShowList = false;

    // The form, created on first use.
    TExplorerForm* Form();
    QWidget* FormWidget() override;


protected:
    // Without an Input nothing happens; otherwise the input becomes the root
    // of the tree and the form is shown (modally when Modal).
    void DoExecute() override;

private:
    QPointer<TExplorerForm> form_;
};
