#pragma once
// The layer import dialog: a file browser on the left turns picked files
// into layer lines of a model script in the grid on the right, whose lines
// the buttons and the context menu edit (map/LayerLines.h).
#include <QDialog>
#include <filesystem>
#include <functional>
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
    void SetRows(const std::vector<std::string>& rows, int selected);
    std::filesystem::path directory_;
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
