#pragma once
// The options dialog of the map program: its folders (work, symbols,
// program, data).  The main tool fills and reads the edits.  Each ". . ."
// button opens the folder chooser at its edit's folder (an edit that does
// not name an existing folder is emptied first); OK writes the chosen folder
// into the edit.  F1 opens help topic 47.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

class TF_Options : public QDialog {
    Q_OBJECT
public:
    explicit TF_Options(QWidget* parent = nullptr);

    static constexpr int HelpContext = 47;

    QGroupBox* GroupBox1;
    QLineEdit* ed_Work;
    QLineEdit* ed_Service;
    QLineEdit* ed_EXE;
    QLineEdit* ed_Data;
    QPushButton* b_Service;  // ". . ." beside ed_Service
    QPushButton* b_Data;     // ". . ." beside ed_Data
    QPushButton* b_OK;
    QPushButton* b_Cancel;

    // What a ". . ." button does for its edit.
    void ChooseFolderFor(QLineEdit* edit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
