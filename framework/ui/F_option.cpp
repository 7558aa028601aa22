/*
 * Shows four folders and lets the user change two of them. The work and program edits are
 * disabled, so they only display; the other two each have a button that leads to ChooseFolderFor.
 * The text of the edits is the only state, and closing the dialog with either button stores
 * nothing here.
 */
#include "framework/ui/F_option.h"
#include "framework/ui/DialogButtons.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "framework/SelectDir.h"
#include "framework/Worlds.h"

TF_Options::TF_Options(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Options"));
    setWindowTitle(QStringLiteral("Možnosti"));
    GroupBox1 = new QGroupBox(QStringLiteral("Adresáře neboli složky:"), this);
    ed_Work = new QLineEdit(GroupBox1);
    ed_Service = new QLineEdit(GroupBox1);
    ed_EXE = new QLineEdit(GroupBox1);
    ed_Data = new QLineEdit(GroupBox1);
    ed_Work->setEnabled(false);
    ed_EXE->setEnabled(false);
    b_Service = new QPushButton(QStringLiteral(". . ."), GroupBox1);
    b_Data = new QPushButton(QStringLiteral(". . ."), GroupBox1);
    for (QPushButton* b : {b_Service, b_Data}) b->setFixedWidth(32);
    connect(b_Service, &QPushButton::clicked, this, [this] { ChooseFolderFor(ed_Service); });
    connect(b_Data, &QPushButton::clicked, this, [this] { ChooseFolderFor(ed_Data); });
    auto row = [](QLineEdit* edit, QPushButton* button) {
        // The line has no parent yet; addRow hands it to the form layout, which owns it from then
        // on.
        auto* line = new QHBoxLayout;
        line->addWidget(edit, 1);
        if (button) line->addWidget(button);
        return line;
    };
    auto* form = new QFormLayout(GroupBox1);
    form->addRow(QStringLiteral("Pracovní:"), row(ed_Work, nullptr));
    form->addRow(QStringLiteral("Značky:"), row(ed_Service, b_Service));
    form->addRow(QStringLiteral("Spouštěcí:"), row(ed_EXE, nullptr));
    form->addRow(QStringLiteral("Data:"), row(ed_Data, b_Data));

    QHBoxLayout* buttons = fw::ui::ConfirmButtons(this, b_OK, b_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    resize(420, 200);
}

void TF_Options::ChooseFolderFor(QLineEdit* edit) {
    // With an error code is_directory does not throw for a path it cannot examine; such a path
    // counts as no folder.
    std::error_code error;
    const std::filesystem::path folder = edit->text().toStdString();
    // This happens before the chooser opens, so cancelling the choice does not bring the old text
    // back.
    if (!std::filesystem::is_directory(folder, error)) edit->clear();
    // Read again because the edit may just have been emptied; the chooser then gets an empty start
    // folder.
    const std::filesystem::path start = edit->text().toStdString();
    if (auto chosen = fw::CurrentFolderChooser().choose({}, start))
        edit->setText(QString::fromStdString(chosen->string()));
}

void TF_Options::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        Application().HelpJump(std::to_string(HelpContext));
        return;
    }
    // The base class must get the other keys, as it handles Escape and Enter.
    QDialog::keyPressEvent(event);
}
