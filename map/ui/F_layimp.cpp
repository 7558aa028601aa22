/*
 * Turns files picked in a folder browser into text lines and hands them back as a string-list
 * element. The grid is the only store of the lines: each edit reads all rows with Lines, changes
 * the vector, mostly through helpers of map::layerlines, and writes it back with SetRows. In the
 * browser every change of folder goes through SetDirectory, which sets directory_, remembers the
 * folder for its drive and refills the lists using masks_. TLayerImportDialog::DoExecute loads the
 * form, runs it and reads the grid once it has closed.
 */
#include "map/ui/F_layimp.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

#include "framework/E_Class.h"
#include "framework/E_type.h"
#include "map/LayerLines.h"
#include "platform/fs/fs.h"
#include "platform/fs/settings.h"
#include "platform/ui/ui.h"

namespace ll = map::layerlines;
namespace fs = std::filesystem;

FP_DEFINE_CLASS(TLayerImportDialog, fw::field<&Self::InitialDir>("InitialDir"))

namespace {
// One entry of the file type list. Several masks are joined by semicolons and go to
// platform::fs::list as one string.
struct Filter {
    const char* caption;
    const char* masks;
};
// The filter combo box is filled from this table in order, so its index is also the index here.
// Entry 0 is the one in force when the form opens.
constexpr Filter kFilters[] = {
    {"Ferum objekty", "tn.are;tn.pnt;tn.lin;tn.ttx"},
    {"Rastry", "*.ras;*.rak;*.tif;*.bmp;*.cit"},
    {"Vamir objekty", "*.VMR"},
    {"ArcView Shape Files", "*.SHP"},
    {"Microstation DGN", "*.DGN"},
    {"Tabulka *.DBF", "*.DBF"},
    {"Tabulka *.DB", "*.DB"},
    {"ARC ASC", "*.ASC"},
    {"Všechny soubory", "*.*"},
};
// The least number of rows SetLines shows, not a limit: a longer list makes a longer grid.
constexpr int kRows = 50;
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Creates all widgets first, then connects them, and shows a folder last, because SetDirectory
// writes into the drive, folder and file lists and the size label.
TF_layimpForm::TF_layimpForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("F_layimpForm");
    setFixedSize(504, 429);
    auto* main = new QHBoxLayout(this);
    auto* source = new QVBoxLayout;
    DriveList = new QComboBox(this);
    DriveList->setToolTip(QString::fromUtf8("Výběr zařízení"));
    // Filled before its signal is connected: adding the first entry selects it, and SetDrive would
    // otherwise run while the other lists do not exist yet.
    for (const std::string& d : Drives()) DriveList->addItem(q(d));
    DirectoryList = new QListWidget(this);
    DirectoryList->setToolTip(QString::fromUtf8("Výběr adresáře"));
    FileList = new QListWidget(this);
    FileList->setToolTip(QString::fromUtf8("Dvojitým kliknutím myši  přidáte vrstvu do předpisu vpravo"));
    FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SizeLabel = new QLabel(this);
    FilterList = new QComboBox(this);
    FilterList->setToolTip(QString::fromUtf8("Výběr typu vrstvy"));
    for (const Filter& f : kFilters) FilterList->addItem(QString::fromUtf8(f.caption));
    for (QWidget* w : std::initializer_list<QWidget*>{DriveList, DirectoryList, FileList, SizeLabel, FilterList})
        source->addWidget(w);
    main->addLayout(source);

    auto* buttons = new QVBoxLayout;
    // Used only while the constructor runs, hence the capture by reference; the handlers given to
    // it outlive it and capture just the form.
    auto button = [&](const char* caption, const char* hint, std::function<void()> handler) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setToolTip(QString::fromUtf8(hint));
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button("↑", "Přesun vrstvy (řádku) nahoru", [this] { MoveUp(); });
    button("↓", "Přesun vrstvy (řádku) dolů", [this] { MoveDown(); });
    // These edits map the old text of a line to the new one. EditRow does the reading and writing
    // of the grid, so a further button needs only such a function.
    button("+", "Pokyn k prohledávání podadresářů", [this] { EditRow(ll::TogglePlus); });
    button("*", "Zkrácení cesty a nahrazení jména souboru divokou značkou", [this] { EditRow(ll::Wildcard); });
    button("!", "Výčtová vlastnost ... seznam hodnot pro kladný výběr",
           [this] { EditRow([](const std::string& l) { return ll::ToggleListSign(l, '!'); }); });
    button("-", "Výčtová vlastnost ... seznam hodnot pro záporný výběr",
           [this] { EditRow([](const std::string& l) { return ll::ToggleListSign(l, '-'); }); });
    button("@COLOR", "Nastavení barvy pro vrstvu", [this] { ChooseColor(); });
    button("@USECOLOR", "Zapnutí/vypnutí použití barvy pro vrstvu",
           [this] { EditRow([](const std::string& l) { return ll::ToggleUse(l, "@USECOLOR"); }); });
    button("@SYMBOL", "Nastavení symbolu (značky) pro vrstvu", [this] { EditRow(ll::Symbol); });
    button("@USESYMBOL", "Zapnutí/vypnutí použití symbolu (značky) pro vrstvu",
           [this] { EditRow([](const std::string& l) { return ll::ToggleUse(l, "@USESYMBOL"); }); });
    button("@CONDITION", "Vložení podmínkového výrazu",
           [this] { EditRow([](const std::string& l) { return ll::Rename(l, "@CONDITION"); }); });
    button("Expert", "Velmi interaktivní průvodce vkládáním vrstev pro středně pokročilé začátečníky", [] {});
    buttons->addStretch();
    b_OK = new QPushButton("OK", this);
    b_OK->setDefault(true);
    b_Cancel = new QPushButton("Storno", this);
    // Both only close the form with a result code. The lines stay in the grid, where DoExecute
    // reads them after the form has closed.
    connect(b_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(b_OK);
    buttons->addWidget(b_Cancel);
    main->addLayout(buttons);

    // The cells start without items, so item() answers null until SetRows or typing creates one.
    OutLayers = new QTableWidget(kRows, 1, this);
    OutLayers->horizontalHeader()->hide();
    OutLayers->verticalHeader()->hide();
    OutLayers->setColumnWidth(0, 300);
    OutLayers->verticalHeader()->setDefaultSectionSize(20);
    OutLayers->setContextMenuPolicy(Qt::CustomContextMenu);
    main->addWidget(OutLayers, 1);
    // The menu is built anew for each request and lives until exec returns. Its commands work on
    // the current row; the point only places the menu and is in viewport coordinates, hence the
    // mapping through the viewport.
    connect(OutLayers, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        auto add = [&](const char* caption, std::function<void()> handler) {
            connect(menu.addAction(QString::fromUtf8(caption)), &QAction::triggered, this, handler);
        };
        add("Vložit řádek", [this] { InsertRow(); });
        add("Smazat řádek", [this] { DeleteRow(); });
        add("Zkrátit cestu", [this] { EditRow(ll::ShortenPath); });
        menu.addSeparator();
        add("+ (přidat/ubrat)", [this] { EditRow(ll::TogglePlus); });
        add("*", [this] { EditRow(ll::Wildcard); });
        add("!", [this] { EditRow([](const std::string& l) { return ll::ToggleListSign(l, '!'); }); });
        add("- (přidat/ubrat)", [this] { EditRow([](const std::string& l) { return ll::ToggleListSign(l, '-'); }); });
        menu.addSeparator();
        add("@", [this] { EditRow([](const std::string& l) { return ll::Rename(l, "@"); }); });
        add("@DRUH=", [this] { EditRow([](const std::string& l) { return ll::Rename(l, "!DRUH"); }); });
        add("@COLOR=", [this] { ChooseColor(); });
        add("@USECOLOR", [this] { EditRow([](const std::string& l) { return ll::ToggleUse(l, "@USECOLOR"); }); });
        add("@SYMBOL=", [this] { EditRow(ll::Symbol); });
        add("@USESYMBOL", [this] { EditRow([](const std::string& l) { return ll::ToggleUse(l, "@USESYMBOL"); }); });
        add("@CONDITION=", [this] { EditRow([](const std::string& l) { return ll::Rename(l, "@CONDITION"); }); });
        menu.exec(OutLayers->viewport()->mapToGlobal(at));
    });

    connect(DriveList, &QComboBox::currentTextChanged, this,
            [this](const QString& drive) { SetDrive(drive.toStdString()); });
    connect(DirectoryList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Copied before the folder changes, since SetDirectory clears the list and so deletes the
        // item.
        const std::string name = item->text().toStdString();
        try {
            SetDirectory(name == ".." ? directory_.parent_path() : directory_ / name);
        } catch (const std::exception& e) {
            platform::ui::message(std::string("Chyba při změně adresáře: ") + e.what(), platform::ui::Kind::Error);
        }
    });
    connect(FileList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { FileDoubleClicked(item->text().toStdString()); });
    // The item is null when the list is cleared or nothing is current; the label then goes blank,
    // as it does when the size cannot be had.
    connect(FileList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        const auto size = item ? platform::fs::fileSize(directory_ / item->text().toStdString()) : std::nullopt;
        SizeLabel->setText(size ? QString::number(*size) : QString());
    });
    connect(FilterList, &QComboBox::currentIndexChanged, this, [this](int index) { SetFilter(index); });
    // Set by hand because the filter list selected its first entry before its signal was
    // connected, so SetFilter has not run.
    masks_ = kFilters[0].masks;
    std::error_code ec;
    // Opens in the working folder of the process; if that is unknown or cannot be read, in the
    // root.
    const fs::path start = fs::current_path(ec);
    try {
        SetDirectory(ec ? fs::path("/") : start);
    } catch (const std::exception&) {
        SetDirectory("/");
    }
}

// emplace_back(1, letter) builds a string of one character, such as "C". The root comes last and
// is there even when no drive is mapped.
std::vector<std::string> TF_layimpForm::Drives() const {
    std::vector<std::string> drives;
    for (const auto& [letter, folder] : platform::SuiteSettings::current().drives) drives.emplace_back(1, letter);
    drives.emplace_back("/");
    return drives;
}

// Compares path text only, without touching the disk. The longest matching root wins: with C at
// /data and D at /data/maps, the folder /data/maps/x belongs to D. Of equally long roots the first
// in the map wins.
std::string TF_layimpForm::DriveOf(const fs::path& folder) const {
    std::string drive = "/";
    std::size_t longest = 0;
    const std::string path = folder.lexically_normal().string();
    for (const auto& [letter, root] : platform::SuiteSettings::current().drives) {
        std::string prefix = root.lexically_normal().string();
        while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
        // A root must end at a path separator: /data holds /data/x but not /database, where the
        // next character is "b". The root "/" is itself the separator, so it is let through
        // separately.
        const bool inside = path == prefix || (path.rfind(prefix, 0) == 0 && path.size() > prefix.size() &&
                                               (path[prefix.size()] == '/' || prefix == "/"));
        // Starting from 0 lets a letter mapped to "/" (length 1) win over the plain "/" answer.
        if (inside && prefix.size() > longest) {
            longest = prefix.size();
            drive = std::string(1, letter);
        }
    }
    return drive;
}

fs::path TF_layimpForm::RootOf(const std::string& drive) {
    return drive == "/" ? fs::path("/") : platform::fs::toNative(drive + ":\\");
}

// Relies on SetDirectory throwing before it changes anything, so a failed attempt leaves the shown
// folder intact for the next one. The first failure is silent, as a remembered folder may have
// been deleted meanwhile.
void TF_layimpForm::SetDrive(const std::string& drive) {
    const auto last = driveFolders_.find(drive);
    try {
        SetDirectory(last != driveFolders_.end() ? last->second : RootOf(drive));
        return;
    } catch (const std::exception&) {
    }
    try {
        SetDirectory(RootOf(drive));
        return;
    } catch (const std::exception& e) {
        platform::ui::message(std::string("Chyba při změně adresáře: ") + e.what(), platform::ui::Kind::Error);
    }
    // The last attempt comes after the message has been shown, and its failure is not reported
    // again.
    try {
        SetDirectory(RootOf(drive));
    } catch (const std::exception&) {
        // The folder stays where it was; the drive list shows its drive again.
        ShowDrive(DriveOf(directory_));
    }
}

// Without the blocker the new index would emit currentTextChanged and lead through SetDrive back
// into SetDirectory. A drive not in the list leaves the selection alone.
void TF_layimpForm::ShowDrive(const std::string& drive) {
    const QSignalBlocker quiet(DriveList);
    const int index = DriveList->findText(q(drive));
    if (index >= 0) DriveList->setCurrentIndex(index);
}

// The one place that sets directory_. The folder is tested first and the state changed afterwards,
// so an exception leaves the form showing the old folder.
void TF_layimpForm::SetDirectory(const fs::path& shown) {
    // Without a trailing separator, so that ".." leads to the parent.
    fs::path folder = shown.lexically_normal();
    // "/data/maps/" has an empty file name, so parent_path only drops the slash and gives
    // "/data/maps". The root "/" has no relative part and is kept.
    if (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
    std::error_code ec;
    // Opened only to learn whether the folder can be read; the listing itself is done below.
    fs::directory_iterator probe(folder, ec);
    if (ec) throw std::runtime_error("adresář \"" + folder.string() + "\" nelze otevřít (" + ec.message() + ")");
    directory_ = folder;
    // Derived from the folder, not from the user's choice: going up from a drive's mapped folder
    // may switch the drive list to another letter or to "/".
    const std::string drive = DriveOf(folder);
    driveFolders_[drive] = folder;
    ShowDrive(drive);
    DirectoryList->clear();
    // The root gets no ".." entry, as it has no parent to go to.
    if (folder.has_parent_path() && folder != folder.root_path()) DirectoryList->addItem("..");
    for (const auto& e : platform::fs::list(folder, "*", platform::fs::AttrDirectory))
        if (e.isDirectory) DirectoryList->addItem(q(e.name));
    FillFiles();
}

// Ignores an index outside the table, including the -1 a combo box reports when nothing is
// selected.
void TF_layimpForm::SetFilter(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kFilters))) return;
    masks_ = kFilters[index].masks;
    FillFiles();
}

// Lists directory_ with masks_, so callers set the new value of either before calling.
void TF_layimpForm::FillFiles() {
    FileList->clear();
    SizeLabel->clear();
    for (const auto& e : platform::fs::list(directory_, masks_)) FileList->addItem(q(e.name));
}

// Gives one string per row, blank rows included, so that an index into the vector is also the row
// number. The editing methods depend on this.
std::vector<std::string> TF_layimpForm::Lines() const {
    std::vector<std::string> rows;
    for (int r = 0; r < OutLayers->rowCount(); ++r) {
        const QTableWidgetItem* item = OutLayers->item(r, 0);
        rows.push_back(item ? item->text().toStdString() : std::string());
    }
    return rows;
}

// Makes the grid exactly as long as the vector. The table owns the new items and deletes those
// they replace.
void TF_layimpForm::SetRows(const std::vector<std::string>& rows, int selected) {
    OutLayers->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        OutLayers->setItem(r, 0, new QTableWidgetItem(q(rows[static_cast<std::size_t>(r)])));
    SelectRow(selected);
}

// Pads short input with blank rows to leave room for additions: 3 lines give 50 rows, 60 lines
// stay 60.
void TF_layimpForm::SetLines(const std::vector<std::string>& lines) {
    std::vector<std::string> rows = lines;
    if (rows.size() < kRows) rows.resize(kRows);
    SetRows(rows, 0);
}

// Without a current cell Qt answers -1, which becomes row 0. In an empty grid that row does not
// exist, so callers that index must check.
int TF_layimpForm::SelectedRow() const { return std::max(0, OutLayers->currentRow()); }
void TF_layimpForm::SelectRow(int row) { OutLayers->setCurrentCell(row, 0); }

// Builds the line from the full path and passes the selected row to Place; the same row number is
// selected again afterwards.
void TF_layimpForm::FileDoubleClicked(const std::string& name) {
    std::vector<std::string> rows = Lines();
    const int selected = SelectedRow();
    ll::Place(rows, static_cast<std::size_t>(selected), ll::ForFile((directory_ / name).string()));
    SetRows(rows, selected);
}

// The edit also gets blank rows, as an empty string. The row stays selected, so several edits can
// be applied to it in turn. The check covers an empty grid, where SelectedRow answers 0.
void TF_layimpForm::EditRow(const std::function<std::string(const std::string&)>& edit) {
    std::vector<std::string> rows = Lines();
    const int row = SelectedRow();
    if (row >= static_cast<int>(rows.size())) return;
    rows[static_cast<std::size_t>(row)] = edit(rows[static_cast<std::size_t>(row)]);
    SetRows(rows, row);
}

void TF_layimpForm::InsertRow() {
    std::vector<std::string> rows = Lines();
    const int row = SelectedRow();
    ll::InsertRow(rows, static_cast<std::size_t>(row));
    SetRows(rows, row);
}

// Keeps the selection inside the grid: if deleting row 49 leaves 49 rows, row 48 is selected. With
// no rows left the result is -1, which clears the current cell.
void TF_layimpForm::DeleteRow() {
    std::vector<std::string> rows = Lines();
    const int row = SelectedRow();
    ll::DeleteRow(rows, static_cast<std::size_t>(row));
    SetRows(rows, std::min(row, static_cast<int>(rows.size()) - 1));
}

// The helper answers the row to select afterwards, which may differ from the one passed in;
// MoveDown works the same way.
void TF_layimpForm::MoveUp() {
    std::vector<std::string> rows = Lines();
    const std::size_t row = ll::MoveUp(rows, static_cast<std::size_t>(SelectedRow()));
    SetRows(rows, static_cast<int>(row));
}

void TF_layimpForm::MoveDown() {
    std::vector<std::string> rows = Lines();
    const std::size_t row = ll::MoveDown(rows, static_cast<std::size_t>(SelectedRow()));
    SetRows(rows, static_cast<int>(row));
}

// The old line only supplies the chooser's starting colour. The edit ignores the old text, so the
// colour line replaces the whole row.
void TF_layimpForm::ChooseColor() {
    const std::vector<std::string> rows = Lines();
    const int row = SelectedRow();
    if (row >= static_cast<int>(rows.size())) return;
    const std::int32_t start = ll::ColorOf(rows[static_cast<std::size_t>(row)]);
    const std::int32_t color = platform::ui::chooseColor("Barva", start).value_or(0);
    EditRow([color](const std::string&) { return ll::Color(color); });
}

// --- TLayerImportDialog ------------------------------------------------------------------

std::function<int(TF_layimpForm&)>& TLayerImportDialog::Exec() {
    // One function object shared by all callers and handed out by reference: assigning to it
    // changes every later run until it is set back.
    static std::function<int(TF_layimpForm&)> exec = [](TF_layimpForm& form) { return form.exec(); };
    return exec;
}

// Loads the form, runs it modally and sets the output in both outcomes. The form is local, so its
// lines must be copied out before returning.
void TLayerImportDialog::DoExecute() {
    TF_layimpForm form;
    if (!InitialDir.empty()) {
        // A start folder that is not there (or on an unmapped drive) leaves
        // the current one.
        try {
            std::error_code ec;
            const fs::path dir = platform::fs::toNative(InitialDir);
            if (fs::is_directory(dir, ec)) form.SetDirectory(dir);
        } catch (const std::exception&) {
        }
    }
    // No input, or an element of another type, counts as an empty list and gives a blank grid.
    auto* input = dynamic_cast<TStringListElement*>(GetInput());
    std::vector<std::string> lines;
    if (input)
        for (int i = 0; i < input->GetCount(); ++i) {
            const std::string name = input->GetNameAt(i);
            const std::string value = input->GetValueAt(i);
            // A name with neither a value nor a "=" in it is written bare. Otherwise the parts are
            // joined: "@COLOR" and "255" give "@COLOR=255", and the name "a=b" with an empty value
            // gives "a=b=".
            lines.push_back(value.empty() && name.find('=') == std::string::npos ? name : name + "=" + value);
        }
    form.SetLines(lines);
    if (Exec()(form) == QDialog::Accepted) {
        std::vector<std::string> out;
        // Drops the padding of SetLines and any blank rows between lines; a row holding only
        // spaces is kept.
        for (const std::string& l : form.Lines())
            if (!l.empty()) out.push_back(l);
        SetOutput(TStringListElement::CreateFromStrings(out));
    } else {
        SetOutput(input);
    }
}

namespace map::ui {
void registerLayerImportDialog() { RegisterElementClass(TLayerImportDialog::staticClass()); }
}  // namespace map::ui
