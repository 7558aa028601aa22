/*
 * Prints what a renderer draws, with a dialog, a sheet preview and a progress display. TPrint
 * swaps the renderer's device for a print device, looks for a page or a multi-page drawing in its
 * input, lets a TPrintDialogTool ask the user, and then executes the renderer once per sheet or
 * chosen page. Afterwards it puts the renderer's input and device back. The dialog tool can
 * outlive that call: it moves to a list of finishing tools, where its timer watches the printer
 * until the job ends and then closes it. The printer, the view factory, the options file path and
 * that list are shared by the whole process, so a new print is refused while one is running.
 */
#include "map/Print.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <exception>
#include <list>
#include <utility>

#include "framework/E_type.h"
#include "graphics/PrintDevices.h"
#include "map/E_desktp.h"
#include "map/I_view.h"
#include "map/T_InterA.h"
#include "platform/ini/ini.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;

FP_DEFINE_CLASS(TPrint)

namespace map {

namespace {

// A function-local static is built on first use, so the setter works even during the start-up of
// other static objects.
PrintDialogViewFactory& viewFactory() {
    static PrintDialogViewFactory factory;
    return factory;
}

// An empty path means there is no options file: Run then reads nothing and RasterLinesChanged
// saves nothing.
std::string& iniFile() {
    static std::string file;
    return file;
}

// The dialog without a window: the user confirms or cancels the print, and
// for a multi-page drawing types the pages (empty for all).
class DefaultPrintDialogView : public PrintDialogView {
public:
    // A cancelled page prompt gives no value and ends the dialog, whereas an empty answer means
    // all pages. The typed text is stored as it is; PrintMultiPage turns it into numbers.
    bool RunModal(TPrintDialogTool& tool) override {
        if (tool.MultiPage()) {
            const auto pages = ui::inputText("Tiskový dialog", "Pouze stránky:", "");
            if (!pages) return false;
            tool.AllPages = pages->empty();
            tool.PageList = *pages;
        }
        return ui::ask("Tisk ?", ui::OkCancel, ui::Ok, ui::Kind::Confirmation, "Tiskový dialog") == ui::Ok;
    }
};

// The tools whose dialog is still open after their job was sent.
std::list<std::unique_ptr<TPrintDialogTool>>& finishing() {
    // A std::list keeps the iterators of the other tools valid when one is erased, and each tool's
    // onClosed holds its own iterator.
    static std::list<std::unique_ptr<TPrintDialogTool>> tools;
    return tools;
}

// Takes a decimal comma or point and needs the whole trimmed text to be a number: " 1,5 " gives
// 1.5, "10 m" gives nothing. A leading "+" is refused by from_chars; zero and negative numbers
// pass.
std::optional<double> parseNumber(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    const std::size_t b = text.find_first_not_of(' ');
    const std::size_t e = text.find_last_not_of(' ');
    // Text of blanks alone must stop here, because substr would throw for a start at npos.
    if (b == std::string::npos) return std::nullopt;
    text = text.substr(b, e - b + 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// As parseNumber, but "1,5" is refused because the comma is left over, and a number too large for
// long is refused as well.
std::optional<long> parseInteger(const std::string& text) {
    const std::size_t b = text.find_first_not_of(' ');
    const std::size_t e = text.find_last_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    long value = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

// The formats must stay short: strftime leaves the buffer undefined when the text does not fit in
// 64 characters. The longest one used here gives 19.
std::string timeText(std::chrono::system_clock::time_point at, const char* format) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &local);
    return buf;
}

}  // namespace

void SetPrintDialogViewFactory(PrintDialogViewFactory factory) { viewFactory() = std::move(factory); }

// The default view steps in both when no factory is set and when the factory returns null, so the
// result is not null.
std::unique_ptr<PrintDialogView> CreatePrintDialogView() {
    if (viewFactory())
        if (auto view = viewFactory()()) return view;
    return std::make_unique<DefaultPrintDialogView>();
}

void SetPrintIniFile(std::string path) { iniFile() = std::move(path); }
const std::string& PrintIniFile() { return iniFile(); }

// 3725 seconds give "1:02:05" and 90000 give "25:00:00", since hours do not wrap into days. A
// negative duration, possible when the clock is set back, counts as zero.
std::string DurationText(std::chrono::seconds duration) {
    const long s = static_cast<long>(duration.count() < 0 ? 0 : duration.count());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// Every call of the hook gets its own TPrint, and the caller's renderer is detached from it before
// it is destroyed.
void InstallPrinting() {
    SetPrintHook([](TInterpret& renderer) {
        auto print = std::make_unique<TPrint>();
        print->SetInput(&renderer);
        print->Execute();
        print->SetInput(nullptr);
    });
}

}  // namespace map

// --- TPrintDialogTool -----------------------------------------------------------------

TPrintDialogTool::TPrintDialogTool(TPrintDevice* device, TRectEntity* page, bool multiPage)
    : device_(device), page_(page), multiPage_(multiPage), preview_(std::make_unique<TDesktop>()),
      pages_(std::make_unique<TPrintPages>()), view_(map::CreatePrintDialogView()), timer_([this] { Tick(); }, 500) {
    pages_->SetPrintDevice(device);
    // For a multi-page drawing one sheet is laid out, and PrintMultiPage applies its position to
    // the pages it prints.
    pages_->SetOneSheet(multiPage);
    pages_->SetDrawing(page);
    preview_->AddElement(pages_.get());
    if (page) {
        // A red outline without filling marks the bounds of the page in the preview.
        auto* frame = new TDrawRectangle;
        frame->SetRectangle(new TRectangle(page->GetMinX(), page->GetMinY(), page->GetMaxX(), page->GetMaxY()));
        frame->BrushStyle = gfx::bsClear;
        frame->BrushColor = gfx::clWhite;
        frame->PenStyle = gfx::psSolid;
        frame->PenColor = gfx::clRed;
        frame->PenWidth = 0.002;
        preview_->AddElement(frame);
    }
    preview_->ResetRect();
}

// The timer stops first because its callback uses this object. Then the renderer lets go of the
// device before both are destroyed.
TPrintDialogTool::~TPrintDialogTool() {
    timer_.stop();
    if (previewRenderer_) previewRenderer_->DetachDevice();
    if (previewDevice_) previewDevice_->SetBitmap(nullptr);  // the view's picture goes with the view
    // Null after a cancelled Run, which already dropped the pages.
    if (pages_) preview_->RemoveElement(pages_.get());
}

void TPrintDialogTool::RedrawPreview() {
    gfx::Bitmap* bitmap = view_ ? view_->PreviewBitmap() : nullptr;
    // The page renderer lets pending events run, which may ask again.
    if (!bitmap || drawingPreview_) return;
    drawingPreview_ = true;
    try {
        if (!previewDevice_) previewDevice_ = std::make_unique<TBitmapDevice>();
        // The device is bound again only when the view hands out a different bitmap.
        if (previewDevice_->Bitmap() != bitmap) previewDevice_->SetBitmap(bitmap);
        if (!previewRenderer_) previewRenderer_ = std::make_unique<TDesktopInterpret>();
        TBitmapDevice& device = *previewDevice_;
        device.UpdatePage();
        device.Page()->SetColor(gfx::clGray);
        preview_->ResetRect();
        if (preview_->IsValid()) {
            // A little grey around, so that the outer outlines show.
            TWorldBox box = preview_->Box();
            // Two percent of the longer side: a box of 0.4 by 0.2 grows by 0.008 on each side.
            const double margin = std::max(box.MaxX - box.MinX, box.MaxY - box.MinY) * 0.02;
            box.MinX -= margin;
            box.MinY -= margin;
            box.MaxX += margin;
            box.MaxY += margin;
            device.Projection()->ZoomToRect(box);
        }
        previewRenderer_->AttachDevice(&device);
        previewRenderer_->SetInput(preview_.get());
        device.BeginDraw();
        previewRenderer_->Execute();
        device.EndDraw();
        previewRenderer_->SetInput(nullptr);
        previewRenderer_->DetachDevice();
    } catch (const std::exception&) {
        // A preview that cannot be drawn leaves the picture as it was.
        if (previewRenderer_) previewRenderer_->DetachDevice();
    }
    drawingPreview_ = false;
    // Reported after a failed drawing too. view_ cannot be null here, as the bitmap came from it.
    view_->PreviewDrawn();
}

// The stored raster option is read and passed to the device before the dialog opens. On false the
// pages are already gone, so the caller must not use them; on true the tool is in its printing
// state with the timer running.
bool TPrintDialogTool::Run() {
    if (!page_) return false;
    if (!map::PrintIniFile().empty()) {
        try {
            const auto ini = platform::ini::IniFile::atNativePath(map::PrintIniFile());
            rasterLines_ = ini.readBool("PRINT", "RasterizeLinesByVamir", false);
        } catch (const std::exception&) {
            rasterLines_ = false;  // an unreadable options file keeps the default
        }
    }
    if (device_) device_->RasterizeLines = rasterLines_;
    pages_->SetCenter(true);
    if (!view_->RunModal(*this)) {
        pages_.reset();
        return false;
    }
    StartPrinting();
    return true;
}

// No value means the scale was left alone. The returned text is rounded while the pages get the
// full number: 1234.567 is shown as "1234.57".
std::optional<std::string> TPrintDialogTool::FitToPage() {
    if (!FitToPageDown || !pages_ || !pages_->Drawing()) return std::nullopt;
    const auto scale = map::FitScale(pages_->Drawing()->GetWidth(), pages_->Drawing()->GetHeight(),
                                     pages_->PaperWidth(), pages_->PaperHeight(), pages_->GetOverlap());
    if (!scale) return std::nullopt;
    pages_->SetScale(*scale);
    RedrawPreview();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", *scale);
    return std::string(buf);
}

// False means the text is no number and nothing changed. A scale that the pages report a problem
// with stays set and still returns true, after a warning. Typing a scale also switches off fitting
// to the page.
bool TPrintDialogTool::ScaleChanged(const std::string& text) {
    const auto scale = map::parseNumber(text);
    if (!scale) return false;
    pages_->SetScale(*scale);
    FitToPageDown = false;
    RedrawPreview();
    if (!pages_->Problem().empty()) ui::message(pages_->Problem(), ui::Kind::Warning);
    return true;
}

bool TPrintDialogTool::OverlapChanged(const std::string& text) {
    const auto millimetres = map::parseInteger(text);
    if (!millimetres) return false;
    // Millimetres become metres, 15 giving 0.015; without the cast the integer division would give
    // 0.
    pages_->SetOverlap(static_cast<double>(*millimetres) / 1000);
    FitToPageDown = false;
    RedrawPreview();
    if (!pages_->Problem().empty()) ui::message(pages_->Problem(), ui::Kind::Warning);
    return true;
}

// Unlike a typed scale or overlap, centring leaves FitToPageDown as it is.
void TPrintDialogTool::CenterChanged(bool down) {
    pages_->SetCenter(down);
    RedrawPreview();
}

// The choice applies to this job even when saving fails; the user then just sees the error.
void TPrintDialogTool::RasterLinesChanged(bool down) {
    rasterLines_ = down;
    if (!map::PrintIniFile().empty()) {
        try {
            auto ini = platform::ini::IniFile::atNativePath(map::PrintIniFile());
            ini.writeBool("PRINT", "RasterizeLinesByVamir", down);
        } catch (const std::exception& e) {
            ui::message(e.what(), ui::Kind::Error);
        }
    }
    if (device_) device_->RasterizeLines = down;
}

void TPrintDialogTool::StartPrinting() {
    // Finish shows its closing message only when this flag is set.
    started_ = true;
    view_->ShowPrinting();
    timer_.start();
}

// Called after Run and just before the first sheet, so the time spent in the dialog is not counted
// in the duration.
void TPrintDialogTool::SetStartTime(std::chrono::system_clock::time_point start) {
    start_ = start;
    view_->SetStartText(map::timeText(start, "%H:%M:%S"));
}

// The first tick that finds the printer idle closes the dialog. That can happen while sheets are
// still being sent, for example after an abort, so HandOver checks Closed().
void TPrintDialogTool::Tick() {
    if (closed_) return;
    if (gfx::printer().printing()) {
        view_->SetElapsedText(map::DurationText(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now() - start_)));
        return;
    }
    Finish();
}

void TPrintDialogTool::Finish() {
    if (closed_) return;
    // Set before the message box and the callbacks, so that a tick or a second call arriving
    // meanwhile returns at once.
    closed_ = true;
    timer_.stop();
    // A job the user cancelled gets no closing message.
    if (started_ && !cancelled_ && !gfx::printer().printing()) {
        const auto now = std::chrono::system_clock::now();
        ui::message(map::timeText(now, "%d.%m.%Y %H:%M:%S") + "\r\rUkončen tisk na \"" + gfx::printer().name() +
                    "\"\r\rTrvání: " +
                    map::DurationText(std::chrono::duration_cast<std::chrono::seconds>(now - start_)));
    }
    view_->Close();
    // This must stay the last statement: the callback set by HandOver erases the tool from the
    // list and so destroys this object.
    if (onClosed) onClosed();
}

// --- TPrint ---------------------------------------------------------------------------

void TPrint::SetInput(TElement* input) {
    // An input that is no renderer is ignored and the former one stays. Null is let through so
    // that the print hook can clear the input.
    if (input && !dynamic_cast<TInterpret*>(input)) return;
    TTool::SetInput(input);
}

// Takes over the tool in either case: a closed one is destroyed on return, an open one lives in
// the list until its dialog closes.
void TPrint::HandOver(std::unique_ptr<TPrintDialogTool> tool) {
    if (tool->Closed()) return;  // its dialog closed while the sheets were sent
    auto& list = map::finishing();
    list.push_back(std::move(tool));
    const auto it = std::prev(list.end());
    // The dialog frees the tool when it closes (the timer allows that).
    (*it)->onClosed = [it] { map::finishing().erase(it); };
}

namespace {
// The first member of the renderer's input of that class.
template <class T>
T* firstMember(TElement* input) {
    // Only direct members are searched, in their order; nested entities are not entered.
    auto* entity = dynamic_cast<TEntity*>(input);
    if (!entity) return nullptr;
    for (int i = 0; i < entity->GetCount(); ++i)
        if (auto* found = dynamic_cast<T*>(entity->GetItem(i))) return found;
    return nullptr;
}

// Sheets are printed by moving the projection over the drawing; the drawing itself is not moved.
void centre(TPrintDevice& device, double x, double y, double scale) {
    device.Projection()->Setup({x, y}, device.Page(), scale);
}
}  // namespace

void TPrint::DoExecute() {
    auto* renderer = dynamic_cast<TInterpret*>(GetInput());
    if (!renderer) return;
    if (!renderer->GetDevice()) {
        ui::message("Není nastaveno zařízení interpretru");
        return;
    }
    if (gfx::printer().printing()) {
        ui::message("Dosud se tiskne");
        return;
    }
    TDevice* previous = renderer->GetDevice();
    std::unique_ptr<TPrintDevice> device;
    try {
        device = std::make_unique<TPrintDevice>();
        TPageProjection* screen = previous->Projection();
        // Takes over the centre and scale of the screen. They hold for the plain
        // renderer->Execute() below, while the page paths set their own for each sheet.
        device->Projection()->Setup({screen->GetCenterX(), screen->GetCenterY()}, device->Page(), screen->GetScale());
        device->Projection()->SetVirtualScale(screen->GetVirtualScale());
    } catch (const std::exception& e) {
        if (gfx::printer().printing()) gfx::printer().abort();
        ui::message(std::string("Problémy s přípravou tisku: ") + e.what(), ui::Kind::Error);
        return;
    }
    renderer->Printing = true;
    renderer->SetDevice(device.get());
    // Remembered because PrintMultiPage gives the renderer one page after another as its input.
    TElement* input = renderer->GetInput();
    try {
        // Without a page or a multi-page drawing there is no dialog and the current view is
        // printed directly.
        if (auto* page = firstMember<TDesktop>(input))
            PrintPage(*renderer, *device, *page);
        else if (auto* drawing = firstMember<TMultiPageDesktop>(input))
            PrintMultiPage(*renderer, *device, *drawing);
        else
            renderer->Execute();
    } catch (const std::exception& e) {
        // Aborting first keeps the reset of the device below from ending a broken job as a normal
        // one.
        if (gfx::printer().printing()) gfx::printer().abort();
        ui::message(std::string("Problémy s tiskem: ") + e.what(), ui::Kind::Error);
    }
    // Reached after success and after a caught error alike. The old device goes back before the
    // print device is destroyed, so the renderer is not left pointing at a dead one.
    renderer->SetInput(input);
    renderer->SetDevice(previous);
    device.reset();  // ends the job unless it was aborted
    renderer->Printing = false;
    renderer->PostToOwners(17);
}

void TPrint::PrintPage(TInterpret& renderer, TPrintDevice& device, TDesktop& page) {
    auto tool = std::make_unique<TPrintDialogTool>(&device, &page, false);
    if (!tool->Run()) {
        gfx::printer().abort();
        return;
    }
    TPrintPages* pages = tool->Pages();
    const int n = pages->SheetCount();
    // With no sheets the job is aborted, but the dialog is already in its printing state. The tool
    // is handed over so that its timer can close it.
    if (n == 0) {
        gfx::printer().abort();
        if (!pages->Problem().empty()) ui::message(pages->Problem(), ui::Kind::Warning);
        HandOver(std::move(tool));
        return;
    }
    const double scale = pages->GetScale();
    tool->SetStartTime(std::chrono::system_clock::now());
    try {
        for (int i = 0; i < n; ++i) {
            // Asked before each sheet, because the user may cancel while the one before is being
            // sent.
            if (tool->Cancelled()) {
                gfx::printer().abort();
                break;
            }
            if (n >= 2)
                tool->View().SetCaption("Tisk strany č. " + std::to_string(gfx::printer().pageNumber()) + " (" +
                                        std::to_string(n) + ")");
            TDrawRectangle* sheet = pages->Sheet(i);
            centre(device, sheet->CenterX(), sheet->CenterY(), scale);
            renderer.Execute();
            // Called only between sheets: three sheets need two new pages, and one more would
            // leave an empty page at the end.
            if (i + 1 < n && !tool->Cancelled()) gfx::printer().newPage();
        }
    } catch (...) {
        // The dialog still has to be closed after an error, so the tool is handed over before
        // DoExecute receives the exception and reports it.
        HandOver(std::move(tool));
        throw;
    }
    HandOver(std::move(tool));
}

void TPrint::PrintMultiPage(TInterpret& renderer, TPrintDevice& device, TMultiPageDesktop& drawing) {
    // The dialog and the layout are based on the first member. If it is missing or no TDesktop,
    // nothing is printed.
    auto* first = dynamic_cast<TDesktop*>(drawing.GetCount() > 0 ? drawing.GetItem(0) : nullptr);
    if (!first) return;
    auto tool = std::make_unique<TPrintDialogTool>(&device, first, true);
    if (!tool->Run()) {
        gfx::printer().abort();
        return;
    }
    auto chosen = std::make_unique<TIntegerListElement>();
    const bool some = !tool->AllPages;
    // "2,4" selects the pages whose NumberOf is 2 or 4, whatever their position among the members.
    if (some) chosen->AddCommaText(tool->PageList);
    TPrintPages* pages = tool->Pages();
    TDrawRectangle* sheet = pages->Sheet(0);
    if (!sheet) {
        gfx::printer().abort();
        if (!pages->Problem().empty()) ui::message(pages->Problem(), ui::Kind::Warning);
        HandOver(std::move(tool));
        return;
    }
    // The offset of the sheet from the first page is reused for the others. With the first page
    // centred at (10, 5) and the sheet at (10.5, 5), a page centred at (30, 5) is printed around
    // (30.5, 5).
    const double dx = sheet->CenterX() - first->CenterX();
    const double dy = sheet->CenterY() - first->CenterY();
    const double scale = pages->GetScale();
    tool->SetStartTime(std::chrono::system_clock::now());
    // Counts the members of the drawing, not the chosen pages, so the caption shows 5 even when
    // two of five are printed.
    const int count = drawing.GetCount();
    try {
        bool printed = false;
        for (int i = 0; i < count; ++i) {
            auto* page = dynamic_cast<TDesktop*>(drawing.GetItem(i));
            if (!page) continue;
            const std::int32_t number = drawing.NumberOf(page);
            if (some && !chosen->Contains(number)) continue;
            if (tool->Cancelled()) {
                gfx::printer().abort();
                break;
            }
            drawing.SetActualPage(page);
            // The break comes before a page rather than after it, because at that point it is
            // unknown whether another chosen page follows.
            if (printed) gfx::printer().newPage();
            tool->View().SetCaption("Tisk strany č. " + std::to_string(number) + " (" + std::to_string(count) + ")");
            centre(device, page->CenterX() + dx, page->CenterY() + dy, scale);
            renderer.SetInput(page);
            renderer.Execute();
            printed = true;
        }
    } catch (...) {
        HandOver(std::move(tool));
        throw;
    }
    HandOver(std::move(tool));
}
