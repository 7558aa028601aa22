/*
 * Lets the user walk through the folders and returns the one chosen, and offers this dialog to the
 * framework as its folder chooser. The current folder is held by the list box alone. The drive
 * box, an activated list item and a given start folder all go through SetDirectory, which tidies
 * the path, rebuilds the list and emits directoryChanged. Creating a folder only rebuilds the
 * list, so the current folder stays the same.
 */
#include "framework/ui/F_seldir.h"
#include "framework/ui/DialogButtons.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "framework/SelectDir.h"
#include "framework/ui/F_names.h"
#include "platform/fs/settings.h"
#include "platform/ui/scripted.h"
#include "platform/ui/ui.h"

namespace {

QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

// --- TDirectoryListBox -------------------------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QWidget(parent) {
    List = new QListWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);
    connect(List, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The path is copied out of the item first, because SetDirectory clears the list and so
        // deletes the item.
        SetDirectory(item->data(Qt::UserRole).toString().toStdString());
    });
    std::error_code error;
    // If the current folder cannot be read the path comes back empty, and SetDirectory turns that
    // into "/".
    SetDirectory(std::filesystem::current_path(error));
}

void TDirectoryListBox::SetDirectory(const std::filesystem::path& directory) {
    directory_ = directory.empty() ? std::filesystem::path("/") : directory.lexically_normal();
    // A trailing slash survives the normalising: "/a/b/../c/" becomes "/a/c/", which has no file
    // name, and its parent path is "/a/c". The root has no file name either and must stay as it
    // is.
    if (directory_.has_filename() == false && directory_ != directory_.root_path())
        directory_ = directory_.parent_path();
    Update();
    emit directoryChanged();
}

void TDirectoryListBox::Update() {
    List->clear();
    // The folders leading here, one level deeper each, then the sub-folders.
    std::vector<std::filesystem::path> chain;
    for (std::filesystem::path p = directory_;; p = p.parent_path()) {
        chain.push_back(p);
        // The root is its own parent, which ends the walk. For "/a/b" the chain is "/a/b", "/a",
        // "/", then reversed.
        if (p == p.parent_path()) break;
    }
    std::reverse(chain.begin(), chain.end());
    int level = 0;
    for (const auto& p : chain) {
        // The root has no file name, so its whole path is shown.
        const QString name = p == p.root_path() ? qpath(p) : qpath(p.filename());
        auto* item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + name, List);
        // The text is only an indented name; the full path needed to open the folder is kept in
        // the item's data.
        item->setData(Qt::UserRole, qpath(p));
        if (p == directory_) List->setCurrentItem(item);
        ++level;
    }
    std::vector<std::filesystem::path> subfolders;
    std::error_code error;
    // A folder that cannot be read ends the loop without an exception, and the sub-folders found
    // so far are still listed.
    for (std::filesystem::directory_iterator it(directory_, error), end; !error && it != end; it.increment(error)) {
        // A separate error code, so an entry whose kind cannot be read is skipped without ending
        // the loop.
        std::error_code kind;
        if (it->is_directory(kind)) subfolders.push_back(it->path());
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const auto& p : subfolders) {
        // The level now stands one past the current folder: in "/a/b" the chain uses 0, 2 and 4
        // spaces, and each sub-folder gets 6.
        auto* item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + qpath(p.filename()), List);
        item->setData(Qt::UserRole, qpath(p));
    }
}

// --- Tf_SelectDir ------------------------------------------------------------------------------

Tf_SelectDir::Tf_SelectDir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("f_SelectDir"));
    setWindowTitle(QStringLiteral("Výběr složky"));
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);
    Drive = new QComboBox(this);
    Directory = new TDirectoryListBox(this);
    NewDir = new QPushButton(QStringLiteral("Nový adr."), this);
    QHBoxLayout* buttons = fw::ui::ConfirmButtons(this, b_OK, b_Cancel, QStringLiteral("Použít"), NewDir);
    connect(NewDir, &QPushButton::clicked, this, &Tf_SelectDir::NewDirClick);
    FillDrives();
    // The signal comes only from a choice by the user, so filling the box does not change the
    // folder.
    connect(Drive, &QComboBox::activated, this, &Tf_SelectDir::DriveChosen);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Drive);
    layout->addWidget(Directory, 1);
    layout->addLayout(buttons);
    resize(330, 300);
    // The centring uses the form's own size, so it has to follow resize.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Each item carries its folder as data, which DriveChosen reads. A letter D mapped to "/srv/d" is
// shown as "d: [/srv/d]".
void Tf_SelectDir::FillDrives() {
    // The drive map of the suite's settings, then the root of this machine.
    for (const auto& [letter, folder] : platform::SuiteSettings::current().drives)
        Drive->addItem(QStringLiteral("%1: [%2]").arg(QChar::fromLatin1(static_cast<char>(std::tolower(letter))),
                                                      qpath(folder)),
                       qpath(folder));
    Drive->addItem(QStringLiteral("/"), QStringLiteral("/"));
}

void Tf_SelectDir::DriveChosen(int index) {
    const QString folder = Drive->itemData(index).toString();
    // An index without an item gives an empty text, which SetDirectory would take for the root.
    if (!folder.isEmpty()) Directory->SetDirectory(folder.toStdString());
}

std::string Tf_SelectDir::CreateFolder(const std::string& name) {
    try {
        // An exception here skips Update, so the list stays as it was.
        fw::CreateSubfolder(Directory->Directory(), name);
        Directory->Update();
        return {};
    } catch (const std::exception& error) {
        platform::ui::message(error.what(), platform::ui::Kind::Error);
        return error.what();
    }
}

void Tf_SelectDir::NewDirClick() {
    Tf_Name dialog(this);
    dialog.move(pos());
    dialog.setWindowTitle(qpath(Directory->Directory()));
    // The returned error is dropped because CreateFolder has already shown it.
    if (dialog.exec() == QDialog::Accepted) CreateFolder(dialog.ed_Name->text().toStdString());
}

namespace fw {

namespace {

class QtFolderChooser : public FolderChooser {
public:
    std::optional<std::filesystem::path> choose(std::string_view caption,
                                                const std::filesystem::path& start) override {
        // Tested at each call, so a backend installed later is respected too.
        if (dynamic_cast<platform::ui::ScriptedBackend*>(&platform::ui::backend()))
            return FolderChooser::choose(caption, start);
        Tf_SelectDir dialog;
        if (!caption.empty())
            dialog.setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
        // Without a start folder the list stays at the process's current folder; passing the empty
        // path on would open the root.
        if (!start.empty()) dialog.Directory->SetDirectory(start);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // The path is copied into the result before the dialog holding it is destroyed.
        return dialog.Directory->Directory();
    }
};

}  // namespace

void installQtSelectDir() { InstallFolderChooser(std::make_shared<QtFolderChooser>()); }

}  // namespace fw
