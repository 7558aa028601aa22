#pragma once
// The progress monitor: turns the progress messages of running tools (codes
// 10 begin, 11 position, 12 end, 13 text, each with the reporting tool as
// sender) into a window that stays above the others, holding one panel per
// running process with its name, a text line and a progress bar.  When the
// last process ends the window hides, the monitor's owners are told the work
// is finished (code 3) and the monitor asks to be closed (code 2 to itself).
//
// The program's main tool creates the monitor and hands it the progress
// messages it receives.  The windows are drawn by a view the window library
// installs (SetProgressMonitorViewFactory); without one the monitor keeps its
// state in memory only, which is all a program without windows needs.
//
// A panel holds its process by a weak reference: a process freed while its
// report is open (its end message is then dropped, since its sender is gone)
// closes its panel as an end message would, at the next progress message or
// at the next tick of a timer that runs while the window shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/Tools.h"
#include "platform/ui/ui.h"

namespace fw {

// One process panel as the window system shows it.
class ProcessPanelView {
public:
    virtual ~ProcessPanelView();
    virtual void SetProcessName(const std::string& name) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    // A process without a range shows its name and text only.
    virtual void HideProgressBar() = 0;
    // Shows the panel docked into the monitor window, along its lower edge.
    virtual void ShowDocked() = 0;
    // The panel may now be closed (its owner is going away); until then a
    // close asked for by the user is refused.
    virtual void AllowClose() = 0;
};

// The monitor window.
class ProgressMonitorView {
public:
    virtual ~ProgressMonitorView();
    virtual void SetClientHeight(int height) = 0;
    virtual int ClientHeight() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // A new panel, not yet shown.
    virtual std::unique_ptr<ProcessPanelView> CreatePanel() = 0;
};

using ProgressMonitorViewFactory = std::function<std::unique_ptr<ProgressMonitorView>()>;
// Installs the factory of monitor windows (an empty one restores the
// in-memory view) and answers the previous one.
ProgressMonitorViewFactory SetProgressMonitorViewFactory(ProgressMonitorViewFactory factory);
std::unique_ptr<ProgressMonitorView> CreateProgressMonitorView();

// Client height of the monitor window per panel.
inline constexpr int kPanelHeight = 105;
// How often the shown window looks for panels whose process has gone.
inline constexpr int kDeadProcessCheckMs = 500;

}  // namespace fw

// One process panel.
class TProcessMonitor : public TTool {
    FP_CLASS(TProcessMonitor, TTool)
public:
    TProcessMonitor();
    // Allows the panel to close, then frees it.
    ~TProcessMonitor() override;

    TElement* GetProcess() const { return process_.get(); }
    void SetProcess(TElement* process) { process_ = process; }
    // True when a process was set and has been freed since.
    bool ProcessGone() const { return process_.dangling(); }

    const std::string& GetProcessName() const { return processName_; }
    void SetProcessName(const std::string& name);
    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text);
    std::int32_t GetMinProgress() const { return minProgress_; }
    void SetMinProgress(std::int32_t value);
    std::int32_t GetMaxProgress() const { return maxProgress_; }
    void SetMaxProgress(std::int32_t value);
    std::int32_t GetProgress() const { return progress_; }
    void SetProgress(std::int32_t value);
    bool ProgressBarShown() const { return barShown_; }

    // The panel's window (null when it has none).
    fw::ProcessPanelView* View() const { return view_.get(); }
    void SetView(std::unique_ptr<fw::ProcessPanelView> view);
    void HideProgressBar();

private:
    fw::Weak<TElement> process_;
    std::string processName_ = "Process";
    std::string text_ = "...";
    std::int32_t minProgress_ = 0;
    std::int32_t maxProgress_ = 100;
    std::int32_t progress_ = 0;
    bool barShown_ = true;
    std::unique_ptr<fw::ProcessPanelView> view_;
};

class TProgressMonitor : public TTechnology {
    FP_CLASS(TProgressMonitor, TTechnology)
public:
    // Creates the monitor window (hidden).
    TProgressMonitor();
    ~TProgressMonitor() override;

    // The panel of the process; null when it has none.
    TProcessMonitor* PanelOf(const TElement* process);
    fw::ProgressMonitorView& View() { return *view_; }

    // Codes 10 to 13 after the tool handling.
    void HandleMessage(TVamirMessage*& message, bool& handled) override;

    // Closes every panel whose process has been freed, as its end message
    // would have.  With `beginFollows` a new panel is about to be added, so
    // the monitor does not end when none is left.
    void CloseDeadPanels(bool beginFollows = false);
    // Only a monitor without panels closes.
    bool CanClose() override;

private:
    void Begin(TProgressMessage& message);
    // Frees the panel; the last one hides the window and ends the monitor.
    void EndPanel(TProcessMonitor* panel);
    void PanelsChanged(bool beginFollows);

    std::unique_ptr<fw::ProgressMonitorView> view_;
    platform::ui::Timer deadCheck_;
};
