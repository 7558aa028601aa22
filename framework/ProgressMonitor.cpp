/*
 * Opens, updates and closes one panel per running process as progress messages arrive.
 * HandleMessage first sweeps out panels whose process is gone, then adds a panel, changes the
 * sender's panel or frees it; PanelsChanged resizes the window or, after the last panel, winds the
 * monitor down. A panel keeps its own values and passes them on to a view when it has one. Several
 * steps let window events run, which can bring in further messages or free the monitor, hence the
 * weak references around them.
 */
#include "framework/ProgressMonitor.h"

#include <utility>
#include <vector>

FP_DEFINE_CLASS(TProcessMonitor,
    fw::prop<&Self::GetProcess, &Self::SetProcess>("Process").notStored(),
    fw::prop<&Self::GetProcessName, &Self::SetProcessName>("ProcessName"),
    fw::prop<&Self::GetText, &Self::SetText>("Text"),
    fw::prop<&Self::GetMinProgress, &Self::SetMinProgress>("MinProgress"),
    fw::prop<&Self::GetMaxProgress, &Self::SetMaxProgress>("MaxProgress"),
    fw::prop<&Self::GetProgress, &Self::SetProgress>("Progress"))

FP_DEFINE_CLASS(TProgressMonitor)

namespace fw {

ProcessPanelView::~ProcessPanelView() = default;
ProgressMonitorView::~ProgressMonitorView() = default;

namespace {

// The window state of a program without windows.
class MemoryPanel : public ProcessPanelView {
public:
    void SetProcessName(const std::string&) override {}
    void SetText(const std::string&) override {}
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void HideProgressBar() override {}
    void ShowDocked() override {}
    void AllowClose() override {}
};

class MemoryMonitor : public ProgressMonitorView {
public:
    void SetClientHeight(int height) override { height_ = height; }
    int ClientHeight() const override { return height_; }
    bool IsVisible() const override { return visible_; }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    std::unique_ptr<ProcessPanelView> CreatePanel() override { return std::make_unique<MemoryPanel>(); }

private:
    int height_ = 80;
    bool visible_ = false;
};

// A static inside the function is built on first use, so a factory can be installed from another
// file's static initialisation.
ProgressMonitorViewFactory& viewFactory() {
    static ProgressMonitorViewFactory factory;
    return factory;
}

}  // namespace

ProgressMonitorViewFactory SetProgressMonitorViewFactory(ProgressMonitorViewFactory factory) {
    return std::exchange(viewFactory(), std::move(factory));
}

// The result is not null: no factory, or a factory that answers null, gives the in-memory view.
// TProgressMonitor relies on this and uses view_ without a test.
std::unique_ptr<ProgressMonitorView> CreateProgressMonitorView() {
    if (viewFactory())
        if (auto view = viewFactory()()) return view;
    return std::make_unique<MemoryMonitor>();
}

}  // namespace fw

// --- TProcessMonitor ----------------------------------------------------------------------

TProcessMonitor::TProcessMonitor() = default;

TProcessMonitor::~TProcessMonitor() {
    if (view_) view_->AllowClose();
    view_.reset();
}

// Values set before the view existed are replayed here, which is why Begin can fill in the panel
// first and attach the view last.
void TProcessMonitor::SetView(std::unique_ptr<fw::ProcessPanelView> view) {
    view_ = std::move(view);
    if (!view_) return;
    view_->SetProcessName(processName_);
    view_->SetText(text_);
    view_->SetRange(minProgress_, maxProgress_);
    view_->SetPosition(progress_);
    if (!barShown_) view_->HideProgressBar();
}

void TProcessMonitor::SetProcessName(const std::string& name) {
    processName_ = name;
    if (view_) view_->SetProcessName(name);
}

void TProcessMonitor::SetText(const std::string& text) {
    text_ = text;
    if (view_) view_->SetText(text);
}

void TProcessMonitor::SetMinProgress(std::int32_t value) {
    minProgress_ = value;
    if (view_) view_->SetRange(minProgress_, maxProgress_);
}

void TProcessMonitor::SetMaxProgress(std::int32_t value) {
    maxProgress_ = value;
    if (view_) view_->SetRange(minProgress_, maxProgress_);
}

void TProcessMonitor::SetProgress(std::int32_t value) {
    progress_ = value;
    if (view_) view_->SetPosition(value);
}

void TProcessMonitor::HideProgressBar() {
    // Nothing sets this back to true, so a hidden bar stays hidden for the panel's life.
    barShown_ = false;
    if (view_) view_->HideProgressBar();
}

// --- TProgressMonitor ---------------------------------------------------------------------

TProgressMonitor::TProgressMonitor()
    : view_(fw::CreateProgressMonitorView()), deadCheck_({}, fw::kDeadProcessCheckMs) {
    // The callback holds a weak reference, so a tick that arrives after the monitor is freed does
    // nothing.
    fw::Weak<TProgressMonitor> self(this);
    deadCheck_.setOnTimeout([self] {
        if (TProgressMonitor* monitor = self.get()) monitor->CloseDeadPanels();
    });
}

TProgressMonitor::~TProgressMonitor() {
    // Stopped first, so that no tick looks through the panels while they are being freed.
    deadCheck_.stop();
    // The panels go before the window that holds them.
    Tools()->FreeAll();
}

TProcessMonitor* TProgressMonitor::PanelOf(const TElement* process) {
    const int count = ToolCount();
    for (int i = 0; i < count; ++i) {
        auto* panel = dynamic_cast<TProcessMonitor*>(ToolAt(i));
        // A freed process reads as null too. Without the ProcessGone test a null sender would
        // match the panel of a process that has been freed.
        if (panel && panel->GetProcess() == process && !panel->ProcessGone()) return panel;
    }
    return nullptr;
}

void TProgressMonitor::HandleMessage(TVamirMessage*& message, bool& handled) {
    TTechnology::HandleMessage(message, handled);
    if (handled || !message) return;
    const std::int32_t code = message->GetMessage();
    if (code < fw::msg::ProgressBegin || code > fw::msg::ProgressText) return;
    // Set before the dispatch: a progress code counts as handled even when its sender has no panel
    // or the message is of another class.
    handled = true;
    fw::Weak<TProgressMonitor> self(this);
    // The sweep below may let window events run, and those can free the sender or this monitor;
    // the weak references then read as null.
    fw::Weak<TElement> sender(message->GetSender());
    CloseDeadPanels(code == fw::msg::ProgressBegin);
    if (!self) return;
    switch (code) {
        case fw::msg::ProgressBegin:
            if (auto* progress = dynamic_cast<TProgressMessage*>(message)) Begin(*progress);
            break;
        case fw::msg::ProgressPosition:
            if (auto* progress = dynamic_cast<TProgressMessage*>(message))
                if (TProcessMonitor* panel = PanelOf(sender.get())) panel->SetProgress(progress->Progress);
            break;
        case fw::msg::ProgressText:
            if (auto* text = dynamic_cast<TVamirTextMessage*>(message))
                if (TProcessMonitor* panel = PanelOf(sender.get())) panel->SetText(text->Text);
            break;
        case fw::msg::ProgressEnd:
            if (TProcessMonitor* panel = PanelOf(sender.get())) EndPanel(panel);
            break;
        default: break;
    }
}

void TProgressMonitor::Begin(TProgressMessage& message) {
    // The panel is bound to its process before window messages are let
    // through, so that a position or end message already queued finds it.
    auto* panel = new TProcessMonitor;
    panel->SetProcess(message.GetSender());
    panel->SetProcessName(message.ProcessName);
    panel->SetMinProgress(message.MinProgress);
    panel->SetMaxProgress(message.MaxProgress);
    panel->SetProgress(message.MinProgress);
    // Just 0 to 0 means no range: 0 to 50 keeps the bar and starts it at 0, and 5 to 5 keeps it as
    // well.
    const bool withoutRange = message.MinProgress == 0 && message.MaxProgress == 0;
    if (withoutRange) panel->HideProgressBar();
    AddTool(panel);
    panel->SetView(view_->CreatePanel());
    // The new panel is already counted here, so a third one gives 3 * 105 = 315.
    view_->SetClientHeight(fw::kPanelHeight * ToolCount());
    if (!view_->IsVisible()) {
        view_->Show();
        deadCheck_.start();
    }
    // The events may include this process's own end message, which frees the panel, so both
    // objects are checked again before the panel is docked.
    fw::Weak<TProgressMonitor> self(this);
    fw::Weak<TProcessMonitor> weakPanel(panel);
    platform::ui::processEvents();
    if (!self || !weakPanel) return;
    if (fw::ProcessPanelView* view = weakPanel->View()) view->ShowDocked();
    platform::ui::processEvents();
}

void TProgressMonitor::EndPanel(TProcessMonitor* panel) {
    FreeTool(panel);
    PanelsChanged(false);
}

bool TProgressMonitor::CanClose() { return ToolCount() == 0; }

void TProgressMonitor::PanelsChanged(bool beginFollows) {
    if (beginFollows) return;  // the new panel sets the height
    if (ToolCount() > 0) {
        view_->SetClientHeight(fw::kPanelHeight * ToolCount());
        return;
    }
    view_->Hide();
    deadCheck_.stop();
    PostToOwners(fw::msg::WorkFinished);
    fw::Weak<TProgressMonitor> self(this);
    platform::ui::processEvents();
    // A process that began meanwhile keeps the monitor open.
    if (self && ToolCount() == 0) PostMessage(fw::msg::Close, this);
}

// Dead panels are gathered first and freed afterwards, because freeing changes the tool list that
// ToolAt and ToolCount walk.
void TProgressMonitor::CloseDeadPanels(bool beginFollows) {
    std::vector<fw::Weak<TProcessMonitor>> dead;
    const int count = ToolCount();
    for (int i = 0; i < count; ++i)
        if (auto* panel = dynamic_cast<TProcessMonitor*>(ToolAt(i)); panel && panel->ProcessGone())
            dead.emplace_back(panel);
    // Without this return, a message that finds no dead panel would still reach PanelsChanged and,
    // with no panels open, announce finished work again.
    if (dead.empty()) return;
    for (auto& panel : dead)
        if (TProcessMonitor* p = panel.get()) FreeTool(p);
    PanelsChanged(beginFollows);
}
