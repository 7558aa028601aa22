// The progress monitor without a display: a recording window stands in for
// the real one, and a stand-in main tool hands the progress messages to its
// monitor as the program's main tool does.
#include <algorithm>
#include <memory>
#include <vector>

#include "fixture.h"
#include "framework/ProgressMonitor.h"
#include "test_messages_dispatch.h"

namespace {

struct PanelState {
    std::string name, text;
    int minimum = 0, maximum = 100, position = 0;
    bool barShown = true, docked = false, mayClose = false;
};

struct MonitorState {
    int height = 80;
    bool visible = false;
    int shows = 0;
    std::vector<std::shared_ptr<PanelState>> panels;
};

class RecordingPanel : public fw::ProcessPanelView {
public:
    explicit RecordingPanel(std::shared_ptr<PanelState> s) : s_(std::move(s)) {}
    void SetProcessName(const std::string& name) override { s_->name = name; }
    void SetText(const std::string& text) override { s_->text = text; }
    void SetRange(int minimum, int maximum) override { s_->minimum = minimum, s_->maximum = maximum; }
    void SetPosition(int position) override { s_->position = position; }
    void HideProgressBar() override { s_->barShown = false; }
    void ShowDocked() override { s_->docked = true; }
    void AllowClose() override { s_->mayClose = true; }

private:
    std::shared_ptr<PanelState> s_;
};

class RecordingMonitor : public fw::ProgressMonitorView {
public:
    explicit RecordingMonitor(std::shared_ptr<MonitorState> s) : s_(std::move(s)) {}
    void SetClientHeight(int height) override { s_->height = height; }
    int ClientHeight() const override { return s_->height; }
    bool IsVisible() const override { return s_->visible; }
    void Show() override { s_->visible = true, ++s_->shows; }
    void Hide() override { s_->visible = false; }
    std::unique_ptr<fw::ProcessPanelView> CreatePanel() override {
        s_->panels.push_back(std::make_shared<PanelState>());
        return std::make_unique<RecordingPanel>(s_->panels.back());
    }

private:
    std::shared_ptr<MonitorState> s_;
};

// Hands codes 10 to 13 to its monitor (made on first use, one of its tools)
// and forgets the monitor when it reports its work finished.
class MainToolStandIn : public TTechnology {
public:
    fw::Weak<TProgressMonitor> monitor;
    std::vector<std::int32_t> finishedFrom;  // code 3: 1 from the monitor
    int monitorsMade = 0;

    void HandleMessage(TVamirMessage*& message, bool& handled) override {
        TTechnology::HandleMessage(message, handled);
        if (handled || !message) return;
        const std::int32_t code = message->GetMessage();
        if (code >= fw::msg::ProgressBegin && code <= fw::msg::ProgressText) {
            if (!monitor) {
                monitor = new TProgressMonitor;
                AddTool(monitor.get());
                ++monitorsMade;
            }
            monitor->HandleMessage(message, handled);
        }
    }
    void HandleToolFinished(TVamirMessage*& message, bool& handled) override {
        finishedFrom.push_back(message->GetSender() == monitor.get() ? 1 : 0);
        if (message->GetSender() == monitor.get()) monitor.reset();
        handled = true;
    }
};

class ProgressMonitorTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        state = std::make_shared<MonitorState>();
        fw::SetProgressMonitorViewFactory([s = state] { return std::make_unique<RecordingMonitor>(s); });
        main = std::make_unique<MainToolStandIn>();
        deliverToReceivers(main.get());
    }
    void TearDown() override {
        main.reset();
        platform::ui::runPending();
        platform::ui::setMessageHandler({});
        fw::SetProgressMonitorViewFactory({});
        FrameworkTest::TearDown();
    }
    // The monitor as the stand-in holds it, else the one still among its tools.
    TProgressMonitor* monitorTool() {
        for (int i = 0; i < main->ToolCount(); ++i)
            if (auto* m = dynamic_cast<TProgressMonitor*>(main->ToolAt(i))) return m;
        return nullptr;
    }

    std::shared_ptr<MonitorState> state;
    std::unique_ptr<MainToolStandIn> main;
};

TEST_F(ProgressMonitorTest, TwoProcessesGetTwoPanelsAndTheLastEndClosesTheMonitor) {
    TTool a("A"), b("B");
    a.BeginProgress("Načítání", 0, 50);
    b.BeginProgress("Export", 0, 10);
    platform::ui::runPending();
    TProgressMonitor* monitor = monitorTool();
    ASSERT_NE(monitor, nullptr);
    ASSERT_EQ(monitor->ToolCount(), 2);
    EXPECT_TRUE(state->visible);
    EXPECT_EQ(state->height, 210);
    EXPECT_EQ(monitor->PanelOf(&a)->GetProcessName(), "Načítání");
    EXPECT_EQ(monitor->PanelOf(&b)->GetMaxProgress(), 10);
    EXPECT_TRUE(state->panels[0]->docked && state->panels[1]->docked);

    a.ReportProgress(25);
    b.ReportProgressText("ODD 12");
    platform::ui::runPending();
    EXPECT_EQ(monitor->PanelOf(&a)->GetProgress(), 25);
    EXPECT_EQ(state->panels[0]->position, 25);
    EXPECT_EQ(monitor->PanelOf(&b)->GetText(), "ODD 12");
    EXPECT_EQ(monitor->PanelOf(&a)->GetText(), "...");

    // The first end removes only its panel; the window shrinks to one panel.
    a.EndProgress();
    EXPECT_EQ(monitor->ToolCount(), 1);
    EXPECT_EQ(monitor->PanelOf(&a), nullptr);
    EXPECT_NE(monitor->PanelOf(&b), nullptr);
    EXPECT_EQ(state->height, fw::kPanelHeight);
    EXPECT_TRUE(state->visible);
    EXPECT_TRUE(state->panels[0]->mayClose);
    EXPECT_TRUE(main->finishedFrom.empty());

    // The last end hides the window, tells the owner (code 3) and closes the
    // monitor (code 2 to itself), which its owner then frees.
    fw::Weak<TProgressMonitor> weak(monitor);
    b.EndProgress();
    platform::ui::runPending();
    EXPECT_FALSE(state->visible);
    EXPECT_EQ(main->finishedFrom, (std::vector<std::int32_t>{1}));
    EXPECT_FALSE(weak);
    EXPECT_EQ(main->ToolCount(), 0);

    // The next report makes a new monitor.
    a.BeginProgress("Znovu", 0, 1);
    platform::ui::runPending();
    EXPECT_EQ(main->monitorsMade, 2);
    a.EndProgress();
}

TEST_F(ProgressMonitorTest, ProcessWithoutRangeShowsNoBar) {
    TTool a("A");
    a.BeginProgress("Bez rozsahu", 0, 0);
    platform::ui::runPending();
    TProcessMonitor* panel = monitorTool()->PanelOf(&a);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ProgressBarShown());
    EXPECT_FALSE(state->panels[0]->barShown);
    EXPECT_EQ(state->panels[0]->name, "Bez rozsahu");
    a.EndProgress();
}

TEST_F(ProgressMonitorTest, MessagesWithoutPanelChangeNothing) {
    TTool a("A"), stranger("S");
    // A text before any begin message: nothing is made.
    auto monitor = std::make_unique<TProgressMonitor>();
    TVamirMessage* text = new TVamirTextMessage(fw::msg::ProgressText, &a, monitor.get(), "text");
    bool handled = false;
    monitor->HandleMessage(text, handled);
    delete text;
    EXPECT_TRUE(handled);
    EXPECT_EQ(monitor->ToolCount(), 0);
    EXPECT_FALSE(state->visible);

    a.BeginProgress("A", 0, 5);
    platform::ui::runPending();
    TProgressMonitor* m = monitorTool();
    // Position, text and end from a sender without a panel are ignored.
    stranger.SetInProgress(true);
    stranger.ReportProgress(3);
    stranger.ReportProgressText("cizí");
    stranger.EndProgress();
    platform::ui::runPending();
    ASSERT_EQ(m->ToolCount(), 1);
    EXPECT_EQ(m->PanelOf(&a)->GetProgress(), 0);
    EXPECT_EQ(m->PanelOf(&a)->GetText(), "...");
    a.EndProgress();
}

TEST_F(ProgressMonitorTest, AFreedProcessClosesItsPanel) {
    auto a = std::make_unique<TTool>("A");
    TTool b("B");
    a->BeginProgress("A", 0, 10);
    b.BeginProgress("B", 0, 10);
    platform::ui::runPending();
    TProgressMonitor* monitor = monitorTool();
    ASSERT_EQ(monitor->ToolCount(), 2);

    // Freed with its report open: its end message is dropped (sender gone);
    // the next progress message closes its panel.
    a.reset();
    platform::ui::runPending();
    EXPECT_EQ(monitor->ToolCount(), 2);
    b.ReportProgress(4);
    platform::ui::runPending();
    EXPECT_EQ(monitor->ToolCount(), 1);
    EXPECT_EQ(state->height, fw::kPanelHeight);

    // The last one goes by the timer while the window shows.
    auto c = std::make_unique<TTool>("C");
    fw::Weak<TProgressMonitor> weak(monitor);
    b.EndProgress();
    platform::ui::runPending();
    EXPECT_FALSE(weak);
    c->BeginProgress("C", 0, 3);
    platform::ui::runPending();
    weak = monitorTool();
    ASSERT_TRUE(weak);
    c.reset();
    platform::ui::runPending();
    EXPECT_TRUE(state->visible);
    ui->advanceTime(fw::kDeadProcessCheckMs);
    platform::ui::runPending();
    EXPECT_FALSE(state->visible);
    EXPECT_FALSE(weak);
    EXPECT_EQ(main->finishedFrom.size(), 2u);
}

TEST_F(ProgressMonitorTest, WithoutViewFactoryTheStateIsKeptInMemory) {
    fw::SetProgressMonitorViewFactory({});
    TTool a("A");
    a.BeginProgress("A", 1, 9);
    platform::ui::runPending();
    TProgressMonitor* monitor = monitorTool();
    EXPECT_TRUE(monitor->View().IsVisible());
    EXPECT_EQ(monitor->View().ClientHeight(), fw::kPanelHeight);
    EXPECT_EQ(monitor->PanelOf(&a)->GetProgress(), 1);
    a.EndProgress();
    platform::ui::runPending();
    EXPECT_EQ(main->ToolCount(), 0);
}

}  // namespace
