#pragma once
// The layer import dialog: a file browser on the left turns picked files
// into layer lines of a model script in the grid on the right, whose lines
// the buttons and the context menu edit (map/LayerLines.h).
#include <QDialog>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/Tools.h"

class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;
class QPushButton;

class TF_layimpForm : public QDialog {
    Q_OBJECT
public:
    explicit TF_layimpForm(QWidget* parent = nullptr);

    QComboBox* DriveList;
    QListWidget* DirectoryList;
    QListWidget* FileList;
    QLabel* SizeLabel;
    QComboBox* FilterList;
    QTableWidget* OutLayers;
    QPushButton *b_OK, *b_Cancel;

    // The drives: the letters of the drive map, then the root "/".
    std::vector<std::string> Drives() const;
    // The drive whose folder holds the path ("/" when no mapped one does).
    std::string DriveOf(const std::filesystem::path& folder) const;
    // The root of a drive: its mapped folder, or "/".
    static std::filesystem::path RootOf(const std::string& drive);
    // A new drive: the folder last shown on it, else its root; when that
    // fails its root; when that fails too, a message and the root again.
    void SetDrive(const std::string& drive);
    // Shows the folder and selects its drive; raises naming the folder when
    // it cannot be read.
    void SetDirectory(const std::filesystem::path& folder);
    const std::filesystem::path& Directory() const { return directory_; }
    // The masks of the filter entry (0 .. 8).
    void SetFilter(int index);

    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    int SelectedRow() const;
    void SelectRow(int row);

    // A double click on a file of the list.
    void FileDoubleClicked(const std::string& name);
    // Applies a line edit to the selected row.
    void EditRow(const std::function<std::string(const std::string&)>& edit);
    void InsertRow();
    void DeleteRow();
    void MoveUp();
    void MoveDown();
    void ChooseColor();

private:
    void FillFiles();
    // Selects the drive in the list without acting on it.
    void ShowDrive(const std::string& drive);
    void SetRows(const std::vector<std::string>& rows, int selected);
    std::filesystem::path directory_;
    std::map<std::string, std::filesystem::path> driveFolders_;
    std::string masks_;
};

// Shows the dialog modally and returns the edited lines as a string-list
// element (name=value members); Cancel returns the input.
class TLayerImportDialog : public TTool {
    FP_CLASS(TLayerImportDialog, TTool)
public:
    using TTool::TTool;
    std::string InitialDir;
    // Runs the form modally (tests replace it); answers QDialog::Accepted or Rejected.
    static std::function<int(TF_layimpForm&)>& Exec();

protected:
    void DoExecute() override;
};

namespace map::ui {
void registerLayerImportDialog();
}  // namespace map::ui
