/*
 * Shows a tree of elements beside a list for the selected one, and turns popup menu choices into
 * framework messages. Running the tool sets the modes first and then the root; making the root
 * current leads to SelectionChanged, which drops dead nodes, evaluates the watch lines and refills
 * the status line and the list. Nodes get their full set of children on expansion and lose it on
 * collapse, with one placeholder child in between. Watch lines can free elements, so the tree is
 * pruned and the selection read again after they have run.
 */
#include "framework/ui/Explorer.h"

#include <QActionGroup>
#include <QBitmap>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <map>

#include "framework/E_type.h"
#include "framework/T_cmdln.h"
#include "framework/Worlds.h"
#include "framework/e_SysReg.h"
#include "platform/fs/fs.h"

FP_DEFINE_CLASS(TExplorer,
    fw::field<&Self::Modal>("Modal").def(0),
    fw::field<&Self::ShowOwners>("ShowOwners").def(0),
    fw::field<&Self::DontShowList>("DontShowList").def(0))

namespace {

// The size is passed along, so text with embedded zero characters is converted whole instead of
// being cut at the first one.
QString qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A tree node: its element by weak reference, and whether its children
// have been added (expanded) or only its placeholder.
class ElementNode : public QTreeWidgetItem {
public:
    explicit ElementNode(TElement* element) : QTreeWidgetItem(UserType), element(element) {}
    fw::Weak<TElement> element;
    bool filled = false;
};

// The UserType tag given by the ElementNode constructor is what makes the static cast valid. A
// null item or one of another type gives null, so callers can pass currentItem() unchecked.
ElementNode* nodeOf(QTreeWidgetItem* item) {
    return item && item->type() == QTreeWidgetItem::UserType ? static_cast<ElementNode*>(item) : nullptr;
}

// With three icons, indexes 0 to 2 give an icon; -1 and 3 give an empty one. Callers can therefore
// pass an image number without checking it.
QIcon iconAt(const std::vector<QIcon>& icons, int index) {
    return index >= 0 && index < static_cast<int>(icons.size()) ? icons[static_cast<std::size_t>(index)] : QIcon();
}

}  // namespace

// --- ExplorerListModel -----------------------------------------------------------------------

ExplorerListModel::ExplorerListModel(const std::vector<QIcon>* icons, QObject* parent)
    : QAbstractTableModel(parent), icons_(icons), headers_{QStringLiteral("Name"), QStringLiteral("Count"),
                                                          QStringLiteral("Owners")} {}

// The table is flat. Qt asks for the children of a cell by passing a valid parent, and the answer
// must be 0, or a tree view would take the rows for expandable ones.
int ExplorerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ExplorerListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant ExplorerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& r = rows_[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole) {
        if (index.column() == 0) return r.caption;
        // Column 0 is the caption, so column 2 reads texts[1]. A row with fewer texts than there
        // are headers shows empty cells at its end.
        const int k = index.column() - 1;
        return k < r.texts.size() ? r.texts[k] : QString();
    }
    if (role == Qt::DecorationRole && index.column() == 0 && icons_) return iconAt(*icons_, r.icon);
    return {};
}

QVariant ExplorerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    return {};
}

// Headers and rows change within one reset, so the views never see new columns with old rows. A
// reset also makes the views forget their selection and current index, so these do not survive a
// refill of the list.
void ExplorerListModel::setRows(QStringList headers, std::vector<Row> rows) {
    beginResetModel();
    headers_ = std::move(headers);
    rows_ = std::move(rows);
    endResetModel();
}

// --- TWatchForm ------------------------------------------------------------------------------

TWatchForm::TWatchForm(QWidget* parent) : QWidget(parent, Qt::Tool), interpreter_(std::make_unique<TCommandLine>()) {
    setObjectName(QStringLiteral("WatchForm"));
    setWindowTitle(QStringLiteral("WatchForm"));
    interpreter_->ByDDE = true;  // errors go to the results, shown in the value cell
    Grid = new QTableWidget(10, 2, this);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    Grid->verticalHeader()->hide();
    Grid->setColumnWidth(0, 200);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // A new QTableWidget has no items, and item() returns null for such cells. EvaluateAll uses
    // the items without a check, so each cell of both columns must get one here.
    for (int r = 0; r < Grid->rowCount(); ++r) {
        Grid->setItem(r, 0, new QTableWidgetItem);
        auto* value = new QTableWidgetItem;
        // The edit triggers apply to the whole grid, so the value cells have to refuse editing
        // themselves; only the script lines can be typed in.
        value->setFlags(value->flags() & ~Qt::ItemIsEditable);
        Grid->setItem(r, 1, value);
    }
    // The clicked row and column are ignored: a double click on any cell runs all the lines again.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { EvaluateAll(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid);
    resize(264, 230);
}

// Defined here because the header only declares TCommandLine, and unique_ptr needs the complete
// type to delete it.
TWatchForm::~TWatchForm() = default;

void TWatchForm::SetActiveElement(TElement* element) {
    if (interpreter_) interpreter_->SetActiveElement(element);
}

// The rows run from top to bottom on the one interpreter. An exception becomes the text of its own
// value cell and the rows below still run. The signal comes once, after the last row, so a
// listener sees the grid complete.
void TWatchForm::EvaluateAll() {
    if (!interpreter_) return;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        const QString line = Grid->item(r, 0)->text();
        QString result;
        if (!line.isEmpty()) {
            interpreter_->Line = line.toStdString();
            try {
                interpreter_->Execute();
                result = qs(interpreter_->FirstResult());
            } catch (const std::exception& error) {
                result = qs(error.what());
            }
        }
        Grid->item(r, 1)->setText(result);
    }
    emit evaluated();
}

// Closing hides the window but does not delete it, so a pointer to it stays valid. With the
// interpreter gone, SetActiveElement and EvaluateAll return without doing anything.
void TWatchForm::closeEvent(QCloseEvent* event) {
    interpreter_.reset();
    event->accept();
}

// --- TExplorerForm ---------------------------------------------------------------------------

TExplorerForm::TExplorerForm(TExplorer* explorer, QWidget* parent)
    : QDialog(parent, Qt::Window), explorer_(explorer) {
    setObjectName(QStringLiteral("ExplorerForm"));
    setWindowTitle(QStringLiteral("Prohlížeč modelu"));
    LoadIcons();

    ToolBar = new QToolBar(this);
    auto button = [this](const QString& text, const QString& hint, bool checkable) {
        auto* b = new QToolButton(ToolBar);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(checkable);
        ToolBar->addWidget(b);
        return b;
    };
    btShowList = button(QStringLiteral("Detaily"),
                        QStringLiteral("Zapne / Vypne zobrazení druhého okna (toho s detaily)"), false);
    btWatch = button(QStringLiteral("Sledování"),
                     QStringLiteral("Zobrazí separátní okénko pro sledování vlastností vybraného elementu"), false);
    ToolBar->addSeparator();
    btIcons = button(QStringLiteral("Ikony"), QStringLiteral("Obsah pravého okna zobrazí jako ikony"), true);
    btList = button(QStringLiteral("Seznam"), QStringLiteral("Obsah pravého okna zobrazí jako seznam"), true);
    btReport = button(QStringLiteral("Podrobnosti"),
                      QStringLiteral("Obsah pravého okna zobrazí jako seznam s vlastnostmi"), true);
    btIcons->setChecked(true);
    // Auto-exclusive buttons under the same parent behave like radio buttons: checking one
    // releases the other two. The two buttons before the separator stay outside the group.
    for (QToolButton* b : {btIcons, btList, btReport}) b->setAutoExclusive(true);
    connect(btShowList, &QToolButton::clicked, this, [this] { SetListHidden(!listHidden_); });
    connect(btWatch, &QToolButton::clicked, this, [this] { ToggleWatch(); });
    connect(btIcons, &QToolButton::clicked, this, [this] { SetListStyle(ListStyle::Icons); });
    connect(btList, &QToolButton::clicked, this, [this] { SetListStyle(ListStyle::List); });
    connect(btReport, &QToolButton::clicked, this, [this] { SetListStyle(ListStyle::Report); });

    Splitter = new QSplitter(Qt::Horizontal, this);
    TreeView = new QTreeWidget(Splitter);
    TreeView->setHeaderHidden(true);
    TreeView->setIconSize(QSize(20, 20));
    TreeView->setUniformRowHeights(true);
    TreeView->setDragEnabled(true);
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    ListPane = new QStackedWidget(Splitter);
    // Both views share this one model, so a change of style only switches the view and needs no
    // refill. The model keeps a pointer to icons_ instead of a copy.
    ListModel = new ExplorerListModel(&icons_, this);
    ListView = new QListView(ListPane);
    ListView->setModel(ListModel);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setIconSize(QSize(20, 20));
    ListView->setUniformItemSizes(true);
    // Batched layout places the items in portions and lets events through in between, so an
    // element with many members does not block the window while its list is laid out.
    ListView->setLayoutMode(QListView::Batched);
    ListView->setViewMode(QListView::IconMode);
    ReportView = new QTreeView(ListPane);
    ReportView->setModel(ListModel);
    ReportView->setRootIsDecorated(false);
    ReportView->setUniformRowHeights(true);
    ReportView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ReportView->setIconSize(QSize(20, 20));
    ListPane->addWidget(ListView);
    ListPane->addWidget(ReportView);
    // The order matters: the tree becomes index 0 and the list pane index 1, and the stretch
    // factor, the collapsible flag and the sizes all address them by these positions.
    Splitter->addWidget(TreeView);
    Splitter->addWidget(ListPane);
    Splitter->setStretchFactor(1, 1);
    // The tree may be made as narrow as 50 pixels, never hidden.
    TreeView->setMinimumWidth(50);
    Splitter->setCollapsible(0, false);

    StatusBar = new QStatusBar(this);
    StatusPanel = new QLabel(StatusBar);
    StatusBar->addWidget(StatusPanel, 1);

    PopupMenu = new QMenu(this);
    acZobraz = PopupMenu->addAction(QStringLiteral("Zobraz"));
    acVlastnosti = PopupMenu->addAction(QStringLiteral("Vlastnosti"));
    acModelOdtud = PopupMenu->addAction(QStringLiteral("Prohlížej model odtud"));
    acVlastnici = PopupMenu->addAction(QStringLiteral("Prohlížej &vlastníky"));
    PopupMenu->addSeparator();
    acQtl = PopupMenu->addAction(QStringLiteral("QTL"));
    acLoad = PopupMenu->addAction(QStringLiteral("Load"));
    acSave = PopupMenu->addAction(QStringLiteral("Save"));
    connect(acZobraz, &QAction::triggered, this, [this] { Command(fw::msg::ShowData); });
    connect(acVlastnosti, &QAction::triggered, this, [this] { Command(fw::msg::EditProperties); });
    connect(acModelOdtud, &QAction::triggered, this, [this] { Command(fw::msg::ExploreData); });
    connect(acVlastnici, &QAction::triggered, this, [this] { Command(fw::msg::ExploreOwners); });
    connect(acQtl, &QAction::triggered, this, [this] { Command(fw::msg::ScriptCommand); });
    connect(acLoad, &QAction::triggered, this, [this] { Command(fw::msg::LoadData); });
    connect(acSave, &QAction::triggered, this, [this] { Command(fw::msg::SaveData); });
    connect(TreeView, &QWidget::customContextMenuRequested, this, &TExplorerForm::ShowPopup);

    // These signals are emitted by TreeView itself, so a QSignalBlocker on it lets the methods
    // below edit the tree without being called back halfway through.
    connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Expand(item); });
    connect(TreeView, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { Collapse(item); });
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(Splitter, 1);
    layout->addWidget(StatusBar);
    resize(600, 400);
    // The two widths add up to the 600 pixels set just above.
    Splitter->setSizes({233, 367});
}

// The watch window is a child of the form, but it is deleted here while the form's members still
// exist; the QWidget base destructor would get to it only after they are gone. Deleting a null
// pointer does nothing.
TExplorerForm::~TExplorerForm() { delete watch_.data(); }

// Also sets models_, which MakeNode and FillList use to look up images and columns. Without a
// world or a system register, icons_ stays empty and iconAt then yields empty icons.
void TExplorerForm::LoadIcons() {
    TWorld* world = World();
    TSystemRegister* reg = world ? world->GetSystemRegister() : nullptr;
    models_ = fw::explorer::ClassModels(reg);
    if (!reg) return;
    TStringListElement* images = reg->Images();
    const int count = images->GetCount();
    for (int i = 0; i < count; ++i) {
        QPixmap pixmap;
        try {
            const std::string entry = images->GetValueAt(i);
            // Names without a drive are taken from the program's folder.
            const std::filesystem::path file = entry.find(':') != std::string::npos
                                                   ? platform::fs::toNative(entry)
                                                   : platform::fs::toNative(entry, platform::fs::programDir());
            pixmap.load(QString::fromStdString(file.string()));
        } catch (const std::exception&) {
            pixmap = QPixmap();
        }
        // Pixels of exactly this grey (128, 128, 128) become transparent.
        if (!pixmap.isNull()) pixmap.setMask(pixmap.createMaskFromColor(QColor(0x80, 0x80, 0x80)));
        // An image that fails to load still takes its place as an empty icon. If image 3 is
        // missing, image 5 is still found at icons_[5]; skipping the entry would shift all the
        // later ones.
        icons_.push_back(pixmap.isNull() ? QIcon() : QIcon(pixmap));
    }
}

// The element must not be null. The placeholder is a node for the first child, there so that the
// tree draws an expand arrow; it is made without a placeholder of its own, which ends the
// recursion after one level. The new node has filled still false, so Expand will complete it.
QTreeWidgetItem* TExplorerForm::MakeNode(TElement* element, bool withPlaceholder) {
    auto* node = new ElementNode(element);
    node->setText(0, qs(element->GetName()));
    const int image = models_.ImageOf(*element);
    const int selected = models_.SelectedImageOf(*element);
    if (image >= 0) {
        QIcon icon = iconAt(icons_, image);
        // The second picture is stored in the same QIcon under the Selected mode, so the view
        // switches pictures by itself. When it is missing or the same, the normal one serves both
        // states.
        if (selected != image && !iconAt(icons_, selected).isNull())
            icon.addPixmap(iconAt(icons_, selected).pixmap(20, 20), QIcon::Selected);
        node->setIcon(0, icon);
    }
    if (withPlaceholder)
        if (TElement* first = fw::explorer::FirstChild(*element, ownersMode_)) node->addChild(MakeNode(first, false));
    return node;
}

void TExplorerForm::SetRoot(TElement* root) {
    {
        // Signals are held back while the old tree goes, so SelectionChanged does not run on a
        // half-replaced one. The block ends before setCurrentItem, whose signal is what fills the
        // status line and the list; a null root makes no item current, hence the direct Refresh.
        QSignalBlocker block(TreeView);
        TreeView->clear();
        if (root) TreeView->addTopLevelItem(MakeNode(root, true));
    }
    if (root)
        TreeView->setCurrentItem(TreeView->topLevelItem(0));
    else
        Refresh();
}

TElement* TExplorerForm::ElementOf(QTreeWidgetItem* item) const {
    ElementNode* node = nodeOf(item);
    return node ? node->element.get() : nullptr;
}

TElement* TExplorerForm::Selected() const { return ElementOf(TreeView->currentItem()); }

// Compares one level only, never the nodes further down. A node that has not been expanded holds
// at most its placeholder, so its other children are not found.
QTreeWidgetItem* TExplorerForm::NodeOf(const TElement* element, QTreeWidgetItem* parent) const {
    const int count = parent ? parent->childCount() : TreeView->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : TreeView->topLevelItem(i);
        if (ElementOf(item) == element) return item;
    }
    return nullptr;
}

// Walks the tree with its own stack and collects the dead nodes before deleting any. Deleting may
// move the current item, and with signals blocked nobody is told, so callers must read Selected()
// again afterwards.
bool TExplorerForm::Prune() {
    std::vector<QTreeWidgetItem*> dead;
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i) pending.push_back(TreeView->topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        // The walk does not go below a dead node: deleting it deletes its whole subtree, and a
        // descendant collected as well would be deleted twice.
        if (!ElementOf(item)) {
            dead.push_back(item);
            continue;
        }
        for (int i = 0; i < item->childCount(); ++i) pending.push_back(item->child(i));
    }
    if (dead.empty()) return false;
    QSignalBlocker block(TreeView);
    for (QTreeWidgetItem* item : dead) delete item;
    return true;
}

void TExplorerForm::Expand(QTreeWidgetItem* item) {
    if (Prune()) {
        // The node itself may have gone with its element.
        Refresh();
        return;
    }
    ElementNode* node = nodeOf(item);
    TElement* element = node ? node->element.get() : nullptr;
    // A filled node keeps its children until Collapse clears the flag, so a repeated expansion
    // adds nothing twice.
    if (!element || node->filled) return;
    const std::vector<TElement*> children = fw::explorer::Children(*element, ownersMode_);
    std::size_t start = 0;
    // The placeholder is kept only if it still stands for the current first child. With four
    // children it stays as child 0, start becomes 1 and three nodes are added. If the first child
    // has changed or there are none now, the old nodes are thrown away and all are made from index
    // 0.
    if (item->childCount() == 1 && !children.empty() && ElementOf(item->child(0)) == children.front()) {
        // The placeholder is the first child: it gets its own placeholder.
        QTreeWidgetItem* first = item->child(0);
        if (TElement* grandChild = fw::explorer::FirstChild(*children.front(), ownersMode_))
            first->addChild(MakeNode(grandChild, false));
        start = 1;
    } else {
        QSignalBlocker block(TreeView);
        qDeleteAll(item->takeChildren());
    }
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(static_cast<qsizetype>(children.size() - start));
    // Each node comes with its own placeholder, so it can be expanded in turn.
    for (std::size_t i = start; i < children.size(); ++i) nodes.append(MakeNode(children[i], true));
    item->addChildren(nodes);
    node->filled = true;
}

// Discards the whole subtree and puts back a single placeholder, so the next expansion reads the
// children afresh and picks up members added, removed or reordered meanwhile.
void TExplorerForm::Collapse(QTreeWidgetItem* item) {
    ElementNode* node = nodeOf(item);
    if (!node) return;
    {
        QSignalBlocker block(TreeView);
        qDeleteAll(item->takeChildren());
    }
    node->filled = false;
    if (TElement* element = node->element.get())
        if (TElement* first = fw::explorer::FirstChild(*element, ownersMode_)) item->addChild(MakeNode(first, false));
    // The current item may have been inside the discarded subtree, and its change was not
    // signalled, so the status line and the list are updated here.
    Refresh();
}

// The busy_ flag stops the method from entering itself when pruning or a watch line changes the
// current item. It also makes the handler of evaluated() in ToggleWatch return at once.
void TExplorerForm::SelectionChanged() {
    if (busy_) return;
    busy_ = true;
    Prune();
    TElement* element = Selected();
    if (element && watch_) {
        fw::Weak<TElement> weak(element);
        watch_->SetActiveElement(element);
        {
            // The evaluated() signal is blocked because its handler would prune and refill the
            // list, which the rest of this method does anyway.
            QSignalBlocker block(watch_.data());
            watch_->EvaluateAll();
        }
        // A watch line may have freed elements, the selected one included.
        Prune();
        element = Selected();
    }
    StatusPanel->setText(element ? qs(fw::explorer::StatusText(*element)) : QString());
    // A hidden list is not filled, which saves reading the properties of all the members;
    // SetListHidden calls Refresh when the pane comes back.
    if (!listHidden_) FillList(element);
    busy_ = false;
}

void TExplorerForm::Refresh() { SelectionChanged(); }

void TExplorerForm::FillList(TElement* element) {
    using Row = ExplorerListModel::Row;
    if (!element) {
        // The headers are kept, so the columns stay in place while nothing is selected.
        ListModel->setRows(ListModel->headers(), {});
        return;
    }
    std::vector<Row> rows;
    if (ownersMode_) {
        // For an element without owners setRows is not called, so the list keeps the rows it had.
        if (fw::explorer::OwnerCount(*element) == 0) return;
        for (TElement* owner : fw::explorer::Children(*element, true))
            rows.push_back({owner, qs(owner->GetName()), models_.ImageOf(*owner),
                            {QString::number(fw::explorer::MemberCount(*owner)),
                             QString::number(fw::explorer::OwnerCount(*owner))}});
        ListModel->setRows({QStringLiteral("Name"), QStringLiteral("Count"), QStringLiteral("Owners")},
                           std::move(rows));
        return;
    }
    TRegisterClassModel* sub = models_.SubModelOf(*element);
    QStringList headers = ListModel->headers();
    // Columns are worked out again only when the sub-class model differs from the last one. The
    // flag is needed for the first call: columnsModel_ starts as null, and a null sub would
    // otherwise look unchanged and leave the headers unset.
    if (!columnsBuilt_ || sub != columnsModel_.get()) {
        headers = {QStringLiteral("Name")};
        columnProperties_.clear();
        for (auto& column : fw::explorer::ClassModels::ColumnsOf(sub)) {
            headers.append(qs(column.caption));
            columnProperties_.push_back(column.property);
        }
        columnsModel_ = sub;
        columnsBuilt_ = true;
    }
    // An element that is not a TEntity has no members to list; it gets the headers with no rows.
    if (auto* entity = dynamic_cast<TEntity*>(element)) {
        rows.reserve(entity->MemberCount());
        for (TElement* member : entity->Members()) {
            if (!member) continue;
            Row row{member, qs(member->GetName()), models_.ImageOf(*member), {}};
            row.texts.reserve(static_cast<qsizetype>(columnProperties_.size()));
            for (const std::string& property : columnProperties_) {
                try {
                    row.texts.append(qs(member->GetPropertyValue(property)));
                } catch (const std::exception&) {
                    // A property that cannot be read leaves an empty text, not a gap: the texts
                    // are matched to the columns by position, so leaving one out would move the
                    // later values one column to the left.
                    row.texts.append(QString());
                }
            }
            rows.push_back(std::move(row));
        }
    }
    ListModel->setRows(std::move(headers), std::move(rows));
}

void TExplorerForm::SetListHidden(bool hidden) {
    if (hidden == listHidden_) return;
    if (hidden) {
        listHidden_ = true;
        ListPane->hide();
        return;
    }
    const int total = Splitter->width();
    // The hidden pane still reports its last width. If the tree has grown to 600 and the pane was
    // 367 wide, the tree returns to 233 and the pane gets 367 again. If the pane was 580 wide, the
    // difference of 20 is raised to 50 and the pane gets 550.
    const int tree = std::max(50, TreeView->width() - ListPane->width());
    // Must be cleared before Refresh, which skips the list while the flag is set.
    listHidden_ = false;
    ListPane->show();
    Splitter->setSizes({tree, std::max(0, total - tree)});
    Refresh();
}

// Checking the button keeps the tool bar right when the style is set from code; setChecked does
// not emit clicked, so the call does not come back here. Icons and List share ListView and differ
// only in its view mode, while Report has a view of its own.
void TExplorerForm::SetListStyle(ListStyle style) {
    style_ = style;
    (style == ListStyle::Icons ? btIcons : style == ListStyle::List ? btList : btReport)->setChecked(true);
    if (style == ListStyle::Report) {
        ListPane->setCurrentWidget(ReportView);
        return;
    }
    ListView->setViewMode(style == ListStyle::Icons ? QListView::IconMode : QListView::ListMode);
    ListPane->setCurrentWidget(ListView);
}

void TExplorerForm::ToggleWatch() {
    if (watch_) {
        // Deleting the window clears the QPointer, so the next call finds it null and makes a new
        // one.
        delete watch_.data();
        return;
    }
    watch_ = new TWatchForm(this);
    // The handler repeats the second half of SelectionChanged instead of calling it, because that
    // would evaluate all the watch lines again and run their effects twice.
    connect(watch_.data(), &TWatchForm::evaluated, this, [this] {
        // A line run by a double click may have freed elements.
        if (busy_) return;
        busy_ = true;
        Prune();
        TElement* element = Selected();
        StatusPanel->setText(element ? qs(fw::explorer::StatusText(*element)) : QString());
        if (!listHidden_) FillList(element);
        busy_ = false;
    });
    // Nodes of elements freed since the last refresh go first, so the selection handed to the new
    // window belongs to a living element.
    Prune();
    watch_->SetActiveElement(Selected());
    watch_->show();
}

void TExplorerForm::Command(std::int32_t code) {
    // The refresh comes before the selection is read, since it runs the watch lines and may free
    // the selected element. The message then carries an element that still exists, or null when
    // nothing is selected.
    Refresh();
    TExplorer* explorer = explorer_.get();
    if (!explorer) return;
    TElement* data = Selected();
    TElement* receiver = nullptr;
    // ScriptCommand goes out with a null receiver; the other codes are addressed to the main tool,
    // or to null when there is no world.
    if (code != fw::msg::ScriptCommand)
        if (TWorld* world = World()) receiver = world->GetMainTool();
    explorer->PostMessage(code, receiver, data);
}

void TExplorerForm::ShowPopup(const QPoint& position) {
    // A right click does not reliably move the current item by itself, so the node under the
    // pointer is made current and the commands act on it. Over empty space the selection stays as
    // it was.
    if (QTreeWidgetItem* item = TreeView->itemAt(position)) TreeView->setCurrentItem(item);
    PopupMenu->popup(TreeView->viewport()->mapToGlobal(position));
}

// Both accept() and reject() end in this method, so the clean-up does not depend on how the dialog
// was closed. The form itself is only hidden and can be shown again with a new root.
void TExplorerForm::done(int result) {
    // Closing (the close box, Escape) frees the watch window and asks the
    // explorer to close.
    delete watch_.data();
    if (TExplorer* explorer = explorer_.get()) explorer->PostMessage(fw::msg::Close, explorer);
    QDialog::done(result);
}

// --- TExplorer -------------------------------------------------------------------------------

TExplorer::~TExplorer() { delete form_.data(); }

// The form has no parent widget, so the destructor above has to delete it. If it is deleted
// elsewhere, the QPointer turns null and the next call makes a new form.
TExplorerForm* TExplorer::Form() {
    if (!form_) form_ = new TExplorerForm(this);
    return form_.data();
}


QWidget* TExplorer::FormWidget() { return Form(); }

void TExplorer::DoExecute() {
    MarkRun();
    TElement* input = GetInput();
    if (!input) return;
    TExplorerForm* form = Form();
    // MakeNode picks members or owners by this mode, so it must be set before SetRoot builds the
    // nodes. Hiding the list beforehand also spares SetRoot from filling it.
    form->SetOwnersMode(ShowOwners);
    form->SetListHidden(DontShowList);
    form->SetRoot(input);
    // exec() returns only once the dialog is closed, so a modal run holds up the caller; show()
    // returns at once.
    if (Modal)
        form->exec();
    else
        form->show();
}
