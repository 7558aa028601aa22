#pragma once
// The folder chooser form: a drive box over the suite's drive map, the
// folder list of the current folder (the folders leading to it, then its
// sub-folders; a double click opens one), and the buttons "Použít",
// "Storno" and "Nový adr." (a new folder inside the current one).
#include <QDialog>

#include <filesystem>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The folder list.
class TDirectoryListBox : public QWidget {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    QListWidget* List;
    // Starts at the current folder.
    const std::filesystem::path& Directory() const { return directory_; }
    void SetDirectory(const std::filesystem::path& directory);
    // Reads the sub-folders again.
    void Update();

signals:
    void directoryChanged();

private:
    std::filesystem::path directory_;
};

class Tf_SelectDir : public QDialog {
    Q_OBJECT
public:
    explicit Tf_SelectDir(QWidget* parent = nullptr);

    QComboBox* Drive;
    TDirectoryListBox* Directory;
    QPushButton* b_OK;
    QPushButton* b_Cancel;
    QPushButton* NewDir;

    // "Nový adr.": asks for a name (the form Tf_Name, captioned with the
    // current folder) and creates that folder inside the current one; an
    // error is shown with the path and the chooser stays as it was.
    void NewDirClick();
    // Creates the folder of that name inside the current one and refreshes
    // the list; answers the error shown, empty on success.
    std::string CreateFolder(const std::string& name);

private:
    void FillDrives();
    void DriveChosen(int index);
};

namespace fw {
// Makes the folder choosers of the framework (TSelectDirDialog, the options
// form) show Tf_SelectDir; while the installed platform::ui backend is the
// scripted one they still go through it.  A QApplication must exist.
void installQtSelectDir();
}  // namespace fw
