#pragma once
// Printing what a renderer shows: a drawing page tiled onto printer sheets
// at a chosen scale, a multi-page drawing page by page, anything else on one
// sheet.  TPrint runs the job; TPrintDialogTool holds the settings the print
// dialog edits (scale, overlap, fit to page, centring, rasterised lines, the
// page choice) and the tiling; the dialog window itself is a PrintDialogView
// (the default asks through platform/ui; map_ui installs the real window).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/Tools.h"
#include "graphics/Interpret.h"
#include "map/Printing.h"
#include "platform/ui/ui.h"

class TPrintDevice;
class TPrintDialogTool;
class TDesktop;
class TMultiPageDesktop;

namespace map {

// The print dialog window as the print run drives it.
class PrintDialogView {
public:
    virtual ~PrintDialogView() = default;
    // Shows the dialog modally; true when the user confirmed ("Tisk").  The
    // view edits the tool's settings through its commands.
    virtual bool RunModal(TPrintDialogTool& tool) = 0;
    // Printing has started: shown without being modal, "... tiskne se",
    // the setting controls disabled.
    virtual void ShowPrinting() {}
    virtual void SetCaption(const std::string& caption) { (void)caption; }
    virtual void SetStartText(const std::string& text) { (void)text; }
    virtual void SetElapsedText(const std::string& text) { (void)text; }
    // The dialog is closed (the tool frees the view afterwards).
    virtual void Close() {}
    // The picture the preview is drawn on (none: no preview), and the news
    // that a new preview was drawn on it.
    virtual platform::gfx::Bitmap* PreviewBitmap() { return nullptr; }
    virtual void PreviewDrawn() {}
};

using PrintDialogViewFactory = std::function<std::unique_ptr<PrintDialogView>()>;
// Installs the factory of the dialog window (empty: the default view).
void SetPrintDialogViewFactory(PrintDialogViewFactory factory);
std::unique_ptr<PrintDialogView> CreatePrintDialogView();

// The options INI file of the program (the main tool's; tests set one).
void SetPrintIniFile(std::string path);
const std::string& PrintIniFile();

// "h:mm:ss" of a duration.
std::string DurationText(std::chrono::seconds duration);

// Installs TPrint as the print hook of the interactive map.
void InstallPrinting();

}  // namespace map

// The settings of the print dialog and the tiling they give.  Lives from the
// print run's start until the dialog closes after the job.
class TPrintDialogTool {
public:
    TPrintDialogTool(TPrintDevice* device, TRectEntity* page, bool multiPage);
    ~TPrintDialogTool();
    TPrintDialogTool(const TPrintDialogTool&) = delete;
    TPrintDialogTool& operator=(const TPrintDialogTool&) = delete;

    TPrintPages* Pages() const { return pages_.get(); }
    TRectEntity* Page() const { return page_.get(); }
    // The preview: a drawing page holding the tiling and a red frame of the
    // page being printed; its rectangle spans both.
    TDesktop* PreviewPage() const { return preview_.get(); }
    // Draws the preview page on the view's picture (nothing without one):
    // grey around, white sheets outlined in black, the red frame.
    void RedrawPreview();
    bool MultiPage() const { return multiPage_; }
    map::PrintDialogView& View() { return *view_; }

    // Reads the rasterised-lines switch from the INI file, shows the dialog
    // modally; false when it was cancelled (the tiling is then freed).
    bool Run();

    // --- the dialog's commands
    bool FitToPageDown = false;
    // Fit to page (only while FitToPageDown): the scale at which the drawing
    // fits one sheet; answers the scale text with two decimals, or nothing
    // when the paper minus the overlap leaves no room (the scale stays).
    std::optional<std::string> FitToPage();
    // The scale typed; false when it is not a number (nothing changes).
    bool ScaleChanged(const std::string& text);
    // The overlap typed in millimetres; false when it is not an integer.
    bool OverlapChanged(const std::string& text);
    void CenterChanged(bool down);
    bool RasterLines() const { return rasterLines_; }
    // Writes the switch into the INI file; the printer device follows it.
    void RasterLinesChanged(bool down);
    // The page choice: all pages, or only those of the comma list.
    bool AllPages = true;
    std::string PageList;

    // --- the job
    // Cancel pressed while sheets are sent: no more sheets are sent, the job
    // is aborted, and the dialog closes without the closing message.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }
    void StartPrinting();
    void SetStartTime(std::chrono::system_clock::time_point start);
    // The timer tick: while the printer prints, the elapsed time; afterwards
    // the timer stops and the dialog closes (Finish).
    void Tick();
    // Closes the dialog; after a started job, the closing message names the
    // printer and the duration.  Runs `onClosed` last.
    void Finish();
    bool Closed() const { return closed_; }
    std::function<void()> onClosed;
    platform::ui::Timer& Timer() { return timer_; }

private:
    fw::Weak<TPrintDevice> device_;
    fw::Weak<TRectEntity> page_;
    bool multiPage_;
    // Declared before the tiling, its member, so that it is freed after it.
    std::unique_ptr<TDesktop> preview_;
    std::unique_ptr<TBitmapDevice> previewDevice_;
    std::unique_ptr<TInterpret> previewRenderer_;
    bool drawingPreview_ = false;
    std::unique_ptr<TPrintPages> pages_;
    std::unique_ptr<map::PrintDialogView> view_;
    platform::ui::Timer timer_;
    bool rasterLines_ = false;
    bool started_ = false;
    bool cancelled_ = false;
    bool closed_ = false;
    std::chrono::system_clock::time_point start_{};
};

// The print run: input is the renderer of a viewer.
class TPrint : public TTool {
    FP_CLASS(TPrint, TTool)
public:
    using TTool::TTool;
    void SetInput(TElement* input) override;

protected:
    void DoExecute() override;

private:
    void PrintPage(TInterpret& renderer, TPrintDevice& device, TDesktop& page);
    void PrintMultiPage(TInterpret& renderer, TPrintDevice& device, TMultiPageDesktop& drawing);
    // Keeps the tool alive after the loop until its dialog closes.
    void HandOver(std::unique_ptr<TPrintDialogTool> tool);
};
