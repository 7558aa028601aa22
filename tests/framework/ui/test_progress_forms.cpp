/*
 * Runs the Qt progress windows against the framework code that drives them. SetUp installs the
 * factories for the monitor view and the gauge form, and TearDown clears them again. The monitor
 * is fed hand-made messages and must add, update and remove a docked panel per process; the gauge
 * is closed halfway through a loop that keeps writing to it.
 */
#include <QLabel>
#include <QProgressBar>

#include "framework/ProgressMonitor.h"
#include "framework/T_grp.h"
#include "framework/ui/ProgressForms.h"
#include "ui_fixture.h"

namespace {

class ProgressFormsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        fw::installQtProgressMonitor();
        fw::installQtGaugeForm();
    }
    void TearDown() override {
        fw::SetProgressMonitorViewFactory({});
        fw::SetGaugeFormFactory({});
        WindowTest::TearDown();
    }
    // The window is created behind the factory, so it is looked up among the application's
    // top-level widgets. Returns null when there is none.
    static TProgressMonitorForm* monitorForm() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TProgressMonitorForm*>(w)) return form;
        return nullptr;
    }
};

TEST_F(ProgressFormsTest, PanelsDockIntoTheMonitorWindow) {
    TProgressMonitor monitor;
    TProgressMonitorForm* form = monitorForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "ProgressMonitorForm");
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->isVisible());

    TTool a("A"), b("B");
    // HandleMessage does not take over the message, so the lambda deletes it after the call.
    auto send = [&monitor](TVamirMessage* m) {
        bool handled = false;
        monitor.HandleMessage(m, handled);
        delete m;
    };
    auto begin = [&](TTool& tool, const char* name, int lo, int hi) {
        auto* m = new TProgressMessage(fw::msg::ProgressBegin, &tool);
        m->ProcessName = name, m->MinProgress = lo, m->MaxProgress = hi;
        send(m);
    };
    begin(a, "Načítání mapy", 0, 40);
    // A range of 0 to 0 means the extent is unknown: the panel appears with its text but its bar
    // stays hidden.
    begin(b, "Bez rozsahu", 0, 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->height(), 210);
    const auto panels = form->findChildren<TProcessMonitorForm*>();
    ASSERT_EQ(panels.size(), 2);
    EXPECT_EQ(panels[0]->l_ProcessName->text(), "Načítání mapy");
    EXPECT_TRUE(panels[0]->l_ProcessName->font().bold());
    EXPECT_EQ(panels[0]->ProgressBar->maximum(), 40);
    EXPECT_FALSE(panels[0]->ProgressBar->isHidden());
    EXPECT_TRUE(panels[1]->ProgressBar->isHidden());
    // The user cannot close a panel.
    EXPECT_FALSE(panels[0]->close());

    // Messages find their panel through the sending tool, so this one moves the bar of a and
    // leaves b alone.
    auto* position = new TProgressMessage(fw::msg::ProgressPosition, &a);
    position->Progress = 30;
    send(position);
    send(new TVamirTextMessage(fw::msg::ProgressText, &a, nullptr, "ODD 5"));
    EXPECT_EQ(panels[0]->ProgressBar->value(), 30);
    EXPECT_EQ(panels[0]->l_Text->text(), "ODD 5");

    send(new TVamirMessage(fw::msg::ProgressEnd, &a, nullptr, nullptr));
    // With one process left the window shrinks from 210 to the height of a single panel, and it
    // hides when the last process ends.
    EXPECT_EQ(form->height(), fw::kPanelHeight);
    EXPECT_EQ(form->findChildren<TProcessMonitorForm*>().size(), 1);
    send(new TVamirMessage(fw::msg::ProgressEnd, &b, nullptr, nullptr));
    EXPECT_FALSE(form->isVisible());
    pump();
}

TEST_F(ProgressFormsTest, GaugeFormClosedByTheUserMidLoop) {
    TF_gaugeForm plain;
    EXPECT_EQ(plain.size(), QSize(461, 19));
    EXPECT_EQ(plain.ProgressBar->geometry(), QRect(4, 2, 453, 16));
    EXPECT_EQ(plain.MaxValue(), 100);

    {
        auto gauge = fw::CreateGaugeForm();
        TF_gaugeForm* form = nullptr;
        // The visibility test is needed because plain, a hidden form of the same class, is still
        // alive and would match too.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<TF_gaugeForm*>(w); g && g->isVisible()) form = g;
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(platform::ui::isBusy());
        gauge->SetMaxValue(1000);
        for (int i = 0; i < 1000; i += 100) {
            gauge->SetProgress(i);
            // The user closes the form half-way; the loop goes on writing.
            if (i == 500) {
                EXPECT_TRUE(form->close());
            }
        }
        EXPECT_TRUE(form->DoCloseQuery);
        EXPECT_FALSE(form->isVisible());
        // Closing ends the busy state at once, while the gauge object still exists. The check
        // after the block shows that destroying the gauge later leaves it ended.
        EXPECT_FALSE(platform::ui::isBusy());
        // The loop writes 0, 100 and so on up to 900, and the form is closed at 500. Reading 900
        // shows that later writes still reach the closed form, so closing must hide it, not delete
        // it.
        EXPECT_EQ(form->Progress(), 900);
        EXPECT_EQ(form->property("MaxValue").toInt(), 1000);
    }
    EXPECT_FALSE(platform::ui::isBusy());
}

}  // namespace
