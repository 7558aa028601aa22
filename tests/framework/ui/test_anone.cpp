/*
 * Checks the yes/no form in two steps: its layout and texts on a plain instance, then AskYesNo,
 * which shows the form under the Qt backend and uses the scripted backend once that is installed.
 * AskYesNo blocks until answered, so the button press is queued before the call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "framework/AnoNe.h"
#include "framework/ui/AnoNeDlg.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/scripted.h"

namespace {

TEST(AnoNeDialog, LayoutAndTexts) {
    TAnoNeDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Dialog");
    EXPECT_EQ(dialog.size(), QSize(310, 175));
    EXPECT_EQ(dialog.BitBtn1->text(), "&Ano");
    EXPECT_EQ(dialog.BitBtn2->text(), "&Ne");
    EXPECT_GE(dialog.BitBtn1->minimumWidth(), 75);
    EXPECT_TRUE(dialog.Memo->font().bold());
    EXPECT_EQ(dialog.Memo->font().pixelSize(), 13);
    EXPECT_TRUE(dialog.Memo->isReadOnly());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // Ano left of Ne, both below the bevel.
    dialog.show();
    EXPECT_LT(dialog.BitBtn1->x(), dialog.BitBtn2->x());
    EXPECT_GT(dialog.BitBtn1->y(), dialog.Bevel1->geometry().bottom());
}

// Presses the button of the modal form once the event loop runs.
void pressLater(bool yes) {
    // The zero-delay timer cannot fire until AskYesNo spins its modal loop, and by then the form
    // is the active modal widget. Calling click() directly here would find no form.
    QTimer::singleShot(0, [yes] {
        auto* dialog = qobject_cast<TAnoNeDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Memo->toPlainText(), "Uložit změny?");
        (yes ? dialog->BitBtn1 : dialog->BitBtn2)->click();
    });
}

TEST(AnoNeDialog, AskYesNoShowsTheForm) {
    auto previous = platform::ui::installQtBackend();
    fw::installQtYesNo();
    pressLater(true);
    EXPECT_TRUE(AskYesNo("Uložit změny?"));
    pressLater(false);
    EXPECT_FALSE(AskYesNo("Uložit změny?"));

    // Under the scripted backend the question goes through it.
    auto scripted = std::make_shared<platform::ui::ScriptedBackend>();
    // The Qt asker is still installed at this point; changing the backend alone is enough to
    // redirect the question.
    platform::ui::installBackend(scripted);
    scripted->answer("Ano");
    EXPECT_TRUE(AskYesNo("Uložit změny?"));
    EXPECT_EQ(scripted->texts(), (std::vector<std::string>{"Uložit změny?"}));
    // Both settings are global, so they are reset for the tests that follow.
    fw::installYesNoAsker(nullptr);
    platform::ui::installBackend(nullptr);
}

}  // namespace
