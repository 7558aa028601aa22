/*
 * Gives the map tools their Qt windows. installQtMapWindows registers the tools, then sets the
 * factory that makes an image window for a tool manager, the shared dialogs object and the print
 * dialog. Later calls to the map dialogs arrive in QtMapDialogs, whose methods build a form for
 * the request.
 */
#include "map/ui/MapUi.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTableWidget>

#include "framework/ui/F_dbfrec.h"
#include "framework/ui/PropEditor.h"
#include "map/MapTools.h"
#include "map/ui/F_STDImg.h"
#include "map/ui/F_setscl.h"
#include "map/ui/PrnDlg.h"

namespace map::ui {

namespace {

class QtMapDialogs : public MapDialogs {
public:
    std::optional<std::string> AskScale(const std::string& text) override {
        Tf_SetScale dialog;
        dialog.Combo->setCurrentText(QString::fromStdString(text));
        // Cancelling gives nullopt, which stays distinct from an accepted empty text.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Combo->currentText().toStdString();
    }

    void ShowAttributes(const AttributeWindow& window) override {
        // Made on the heap because show() returns at once and the window has to outlive this call.
        auto* form = new TF_dbfrecForm;
        QTableWidget* grid = form->Grid;
        // The rows must exist before the items are set; an item outside the row count would not
        // appear.
        grid->setRowCount(static_cast<int>(window.rows.size()));
        for (int i = 0; i < grid->rowCount(); ++i) {
            grid->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(window.rows[i].first)));
            grid->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(window.rows[i].second)));
        }
        grid->setColumnWidth(0, window.nameWidth);
        grid->setColumnWidth(1, window.valueWidth);
        form->setGeometry(window.left, window.top, window.width, window.height);
        form->show();
    }

    void ShowProperties(TElement* element, int left, int top) override {
        if (!element) return;
        TObjectPropertyEditor* editor = TObjectPropertyEditor::OpenOn(element);
        // No editor may come back for the element; then there is nothing to place.
        if (!editor) return;
        editor->SetLeft(left);
        editor->SetTop(top);
    }

    void PrinterSetup() override {
        QPrinter printer;
        QPageSetupDialog dialog(&printer);
        dialog.exec();
    }
};

}  // namespace

void installQtMapWindows() {
    registerMapTools();
    SetImageWindowFactory([](TFormToolManager& manager) -> std::unique_ptr<ImageWindow> {
        return std::make_unique<TStandardImageForm>(&manager);
    });
    SetDialogs(std::make_shared<QtMapDialogs>());
    installPrintDialog();
}

}  // namespace map::ui
