/*
 * Runs a map window as a manager of interactive tools, with a drawing device, a renderer and
 * replaceable hooks for the window, the dialogs and printing. Build makes the window, the device,
 * the renderer and the first tool in that order. HandleMessage offers most messages to the active
 * tool first, then to the common dispatch of interactive tools, and last to the manager's own
 * commands. A redraw, a window release or a close that arrives while the renderer is busy only
 * breaks the drawing and leaves a mark, which FinishDeferred acts on after the drawing has
 * stopped. The viewer tool adds zooming with a rubber band.
 */
#include "map/T_InterA.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "framework/E_Class.h"
#include "framework/StrHelpers.h"
#include "framework/Worlds.h"
#include "graphics/UniversalInterpret.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;
namespace gmsg = graphics::msg;

// In the tables below, Left, Top, Width and Height go through lambdas because their getters take a
// fallback value; as properties they read 0 when there is no window.
FP_DEFINE_CLASS(TDeviceTool,
    fw::prop<&Self::GetDevice, &Self::SetDevice>("Device").notStored(),
    fw::prop<&Self::GetScale, &Self::SetScale>("Scale").notStored())

FP_DEFINE_CLASS(TInteractiveTool,
    fw::prop<&Self::GetInterpret, &Self::SetInterpret>("Interpret").notStored())

FP_DEFINE_CLASS(TImageCanvasDevice)

FP_DEFINE_CLASS(TFormToolManager,
    fw::wo<&Self::SetNextTool>("NextTool").notStored(),
    fw::prop<&Self::GetActiveToolName, &Self::SetActiveToolName>("ActiveToolName").notStored(),
    fw::prop<&Self::GetActiveToolClassName, &Self::SetActiveToolClassName>("ActiveToolClassName").notStored(),
    fw::prop<&Self::GetPageColor, &Self::SetPageColor>("PageColor").notStored(),
    fw::ro<&Self::GetProjection>("Projection").notStored(),
    fw::prop<&Self::GetInterpretScript, &Self::SetInterpretScript>("InterpretScript").notStored(),
    fw::prop<[](TFormToolManager& m) { return m.GetLeft(0); },
             [](TFormToolManager& m, std::int32_t v) { m.SetLeft(v); }>("Left").notStored(),
    fw::prop<[](TFormToolManager& m) { return m.GetTop(0); },
             [](TFormToolManager& m, std::int32_t v) { m.SetTop(v); }>("Top").notStored(),
    fw::prop<[](TFormToolManager& m) { return m.GetWidth(0); },
             [](TFormToolManager& m, std::int32_t v) { m.SetWidth(v); }>("Width").notStored(),
    fw::prop<[](TFormToolManager& m) { return m.GetHeight(0); },
             [](TFormToolManager& m, std::int32_t v) { m.SetHeight(v); }>("Height").notStored(),
    fw::prop<&Self::GetCaption, &Self::SetCaption>("Caption").notStored(),
    fw::wo<&Self::SetBreakReView>("BreakReView").notStored(),
    fw::wo<&Self::SetElementForReView>("ElementForReView").notStored(),
    fw::wo<&Self::SetElementForKillReView>("ElementForKillReView").notStored(),
    fw::wo<&Self::SetFreeForm>("FreeForm").notStored(),
    fw::wo<&Self::SetLoadFromFile>("LoadFromFile").notStored(),
    fw::wo<&Self::SetSaveToFile>("SaveToFile").notStored(),
    fw::prop<&Self::GetQuickView, &Self::SetQuickView>("QuickView").notStored())

FP_DEFINE_CLASS(TViewer)

namespace map {

ImageWindow::~ImageWindow() = default;

namespace {
// The hooks live in function-local statics, which are made on first use, so they can be set during
// static initialisation in whatever order the files run.
ImageWindowFactory& windowFactory() {
    static ImageWindowFactory factory;
    return factory;
}
PrintHook& printHook() {
    static PrintHook hook;
    return hook;
}
std::shared_ptr<MapDialogs>& dialogsHolder() {
    // The holder starts with the default dialogs and SetDialogs puts them back for a null
    // argument, so Dialogs can dereference it without a test.
    static std::shared_ptr<MapDialogs> dialogs = std::make_shared<MapDialogs>();
    return dialogs;
}
}  // namespace

void SetImageWindowFactory(ImageWindowFactory factory) { windowFactory() = std::move(factory); }
const ImageWindowFactory& GetImageWindowFactory() { return windowFactory(); }
void SetPrintHook(PrintHook hook) { printHook() = std::move(hook); }
const PrintHook& GetPrintHook() { return printHook(); }

MapDialogs::~MapDialogs() = default;

// An empty result makes TFormToolManager::AskScale leave the scale as it is.
std::optional<std::string> MapDialogs::AskScale(const std::string& text) {
    return platform::ui::inputText("Nastavení měřítka", "M 1 :", text);
}

void MapDialogs::ShowAttributes(const AttributeWindow& window) {
    std::string text;
    for (const auto& [name, value] : window.rows) {
        // The line break goes in front of each row but the first, so the text does not end with an
        // empty line.
        if (!text.empty()) text += '\n';
        text += name + ": " + value;
    }
    platform::ui::message(text, platform::ui::Kind::Information);
}

void MapDialogs::ShowProperties(TElement* element, int left, int top) {
    // The property editor of the inspection windows, when the program has
    // registered it; it belongs to the main tool, which frees it when its
    // window closes.
    TElementClass cls = FindElementClass("TObjectPropertyEditor");
    TTechnology* main = World() ? World()->GetMainTool() : nullptr;
    // Without the registered class, a main tool or an element there is nothing to show, and the
    // call ends quietly.
    if (!cls || !main || !element) return;
    TTool* editor = main->CreateTool(*cls, "");
    if (!editor) return;
    // The position and the element are set before Execute, so the editor opens in its place and
    // with its data.
    editor->SetPropertyInt("Left", left);
    editor->SetPropertyInt("Top", top);
    editor->SetInput(element);
    editor->Execute();
}

void MapDialogs::PrinterSetup() {}

MapDialogs& Dialogs() { return *dialogsHolder(); }

std::shared_ptr<MapDialogs> SetDialogs(std::shared_ptr<MapDialogs> dialogs) {
    // The old dialogs are kept for the caller, who can hand them back later to restore them.
    std::shared_ptr<MapDialogs> previous = dialogsHolder();
    dialogsHolder() = dialogs ? std::move(dialogs) : std::make_shared<MapDialogs>();
    return previous;
}

std::string ScaleText(double scale) {
    char buffer[64];
    // From 10 up the scale is shown as a whole number, below that with three decimals: 2500.4
    // gives "2500" and 2.5 gives "2.500". The explicit rounding turns 12.5 into 13, where printf
    // alone would round the tie to the even 12.
    if (scale >= 10)
        std::snprintf(buffer, sizeof buffer, "%.0f", std::round(scale));
    else
        std::snprintf(buffer, sizeof buffer, "%.3f", scale);
    return buffer;
}

std::string CoordinateText(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

}  // namespace map

// --- TDeviceTool ------------------------------------------------------------------------

void TDeviceTool::SetDevice(TDevice* device) {
    TDevice* previous = device_.get();
    // Setting the same device again has to stop here, because the steps below would free the
    // device that is being set.
    if (previous == device) return;
    // The member moves to the new device before the old one is freed, so GetDevice does not return
    // the old one during the release. AddElement then makes the new device an element of this
    // tool.
    device_ = device;
    if (previous) FreeElement(previous);
    if (device) AddElement(device);
}

double TDeviceTool::GetScale() const {
    TDevice* device = GetDevice();
    // 0 stands for "no scale known", when there is no device or it has no projection.
    return device && device->Projection() ? device->Projection()->GetScale() : 0;
}

void TDeviceTool::SetScale(double scale) {
    // An exception from the projection is dropped, so the caller is not told that the scale was
    // refused.
    try {
        if (TDevice* device = GetDevice(); device && device->Projection()) device->Projection()->SetScale(scale);
    } catch (...) {
    }
}

void TDeviceTool::PostMouseEvent(std::int32_t code, TElement* receiver, std::uint8_t button, TShiftState shift,
                                 std::int32_t x, std::int32_t y, bool windowActive) {
    auto event = std::make_unique<TVamirMouseEvent>(code, this, receiver);
    event->Button = button;
    event->Shift = shift;
    event->X = x;
    event->Y = y;
    event->WindowActive = windowActive;
    // Post takes over the event, so all its fields have to be filled in before this call.
    TVamirMessage::Post(std::move(event));
}

void TDeviceTool::PostKeyEvent(std::int32_t code, TElement* receiver, std::uint16_t key, TShiftState shift) {
    auto event = std::make_unique<TVamirKeyEvent>(code, this, receiver);
    event->Key = key;
    event->Shift = shift;
    TVamirMessage::Post(std::move(event));
}

// --- TInteractiveTool -------------------------------------------------------------------

void TInteractiveTool::SetInterpret(TInterpret* renderer) {
    TInterpret* previous = interpret_.get();
    // A null renderer is ignored, so a renderer can be replaced here but not removed. The same
    // renderer is ignored too, as it would be freed further down.
    if (!renderer || previous == renderer) return;
    try {
        // A replacement goes on with the device and the input of the renderer it follows; the
        // first renderer takes those of the tool. If the handover throws, the new renderer is
        // installed all the same.
        if (previous) {
            renderer->SetDevice(previous->GetDevice());
            renderer->SetInput(previous->GetInput());
        } else {
            renderer->SetDevice(GetDevice());
            renderer->SetInput(GetInput());
        }
    } catch (...) {
    }
    // The member is switched before the old renderer is freed, which must come after the handover
    // above has read from it.
    interpret_ = renderer;
    if (previous) FreeElement(previous);
    AddElement(renderer);
}

void TInteractiveTool::KeyDown(TVamirKeyEvent&, bool&) {}
void TInteractiveTool::MouseDown(TVamirMouseEvent&, bool&) {}
void TInteractiveTool::MouseUp(TVamirMouseEvent&, bool&) {}
void TInteractiveTool::MouseMove(TVamirMouseEvent&, bool&) {}
void TInteractiveTool::StartDrag(TVamirMouseEvent&, bool&) {}
void TInteractiveTool::DragOver(TVamirMouseEvent&, bool&) {}
void TInteractiveTool::DragDrop(TVamirMouseEvent&, bool&) {}
void TInteractiveTool::EndDrag(TVamirMouseEvent&, bool&) {}

void TInteractiveTool::OnRedraw(TVamirMessage*& message, bool& handled) {
    // Without an input or a renderer the message stays as it came, and handled is not touched.
    if (GetInput() && GetInterpret()) GetInterpret()->OnRedraw(message, handled);
}

// Left unhandled, so that the message goes on from a tool to the manager, which has its own answer
// to a resized surface.
void TInteractiveTool::OnQuery(TVamirMessage*&, bool& handled) { handled = false; }

void TInteractiveTool::OnStop(TVamirMessage*&, bool& handled) {
    TInterpret* renderer = GetInterpret();
    if (!renderer) return;
    // A break is asked for only while a drawing runs, but the message counts as handled on an idle
    // renderer as well.
    if (renderer->GetBusy()) renderer->SetBreakWork(true);
    handled = true;
}

void TInteractiveTool::OnRedrawRequest(TVamirMessage*& message, bool& handled) {
    TInterpret* renderer = GetInterpret();
    if (!renderer) return;
    handled = true;
    if (renderer->GetBusy()) {
        // The renderer stops at its next check and draws again (code 31 to itself).
        renderer->RequestRedraw();
        return;
    }
    // The redraw takes over the data: the request no longer frees it.
    const bool kill = message->GetKillData();
    message->SetKillData(false);
    // The flag saved above goes with the data, so exactly one of the two messages frees it: a
    // request that came with true leaves with false, and the new redraw carries true.
    PostMessage(gmsg::Redraw, message->GetReceiver(), message->GetData(), kill);
}

void TInteractiveTool::HandleInteractive(TVamirMessage*& message, bool& handled) {
    // The cast gives null for other kinds of message. A mouse code that arrives without a mouse
    // event is therefore passed over, and handled keeps its value.
    auto* mouse = dynamic_cast<TVamirMouseEvent*>(message);
    switch (message->GetMessage()) {
        case gmsg::StopDrawing: OnStop(message, handled); break;
        case gmsg::Redraw: OnRedraw(message, handled); break;
        case gmsg::RedrawRequest: OnRedrawRequest(message, handled); break;
        case gmsg::SurfaceResized: OnQuery(message, handled); break;
        case gmsg::Key:
            if (auto* key = dynamic_cast<TVamirKeyEvent*>(message)) KeyDown(*key, handled);
            break;
        case gmsg::MouseDown:
            if (mouse) MouseDown(*mouse, handled);
            break;
        case gmsg::MouseUp:
            if (mouse) MouseUp(*mouse, handled);
            break;
        case gmsg::MouseMove:
            if (mouse) MouseMove(*mouse, handled);
            break;
        case gmsg::DragStart:
            if (mouse) StartDrag(*mouse, handled);
            break;
        case gmsg::DragOver:
            if (mouse) DragOver(*mouse, handled);
            break;
        case gmsg::DragDrop:
            if (mouse) DragDrop(*mouse, handled);
            break;
        case gmsg::DragEnd:
            if (mouse) EndDrag(*mouse, handled);
            break;
        default: break;
    }
}

void TInteractiveTool::HandleMessage(TVamirMessage*& message, bool& handled) {
    handled = false;
    // The base deals with the general tool messages first. It may finish the message or leave it
    // null, and HandleInteractive reads the message without a test of its own.
    TTechnology::HandleMessage(message, handled);
    if (handled || !message) return;
    HandleInteractive(message, handled);
}

void TInteractiveTool::SetInput(TElement* input) {
    // The tool takes the input first; if the renderer then throws, the tool keeps the new input.
    TTechnology::SetInput(input);
    try {
        if (TInterpret* renderer = GetInterpret()) renderer->SetInput(input);
    } catch (...) {
    }
}

// --- TImageCanvasDevice -----------------------------------------------------------------

void TImageCanvasDevice::EndDraw() {
    TBitmapDevice::EndDraw();
    // Waiting events run here, before the owners hear of the new image, so other handlers can be
    // entered from within the end of a drawing. OnRedraw guards itself against that.
    platform::ui::processEvents();
    // The manager answers this by repainting the window and by doing what was put off until a
    // broken drawing stopped.
    PostToOwners(gmsg::ImageChanged);
}

// --- TFormToolManager -------------------------------------------------------------------

TFormToolManager::TFormToolManager() = default;

TFormToolManager::~TFormToolManager() {
    // The device must not keep drawing on the window's bitmap once it is gone.
    FreeWindow();
}

TFormToolManager* TFormToolManager::Create() {
    auto* manager = new TFormToolManager;
    // Build is called here and not in the constructor, where its virtual calls would not reach the
    // overrides of a derived class.
    manager->Build();
    return manager;
}

void TFormToolManager::Build() {
    if (built_) return;
    // Set before the steps run, because CreateDefaultTool comes back to Build through SetNextTool
    // and AddTool and would otherwise never end.
    built_ = true;
    // The order is fixed by what each step needs: BindBitmap joins the window and the device,
    // GiveDevice joins the device and the renderer, and the default tool is given the device when
    // it is added.
    CreateForm();
    CreateDevice();
    BindBitmap();
    CreateInterpret();
    GiveDevice();
    CreateDefaultTool();
}

void TFormToolManager::CreateForm() {
    // Without a factory form_ stays null; the methods that use the window test for this, so the
    // manager also works without one.
    if (const map::ImageWindowFactory& factory = map::GetImageWindowFactory()) form_ = factory(*this);
}

void TFormToolManager::CreateDevice() { SetDevice(new TImageCanvasDevice); }

void TFormToolManager::BindBitmap() {
    auto* device = dynamic_cast<TBitmapDevice*>(GetDevice());
    if (device && form_) device->SetBitmap(form_->Surface());
}

void TFormToolManager::CreateInterpret() { SetInterpret(new TUniversalInterpret); }

void TFormToolManager::GiveDevice() {
    if (TInterpret* renderer = GetInterpret()) renderer->SetDevice(GetDevice());
}

void TFormToolManager::CreateDefaultTool() { SetNextTool(new TViewer); }

void TFormToolManager::FreeWindow() {
    if (!form_) return;
    // The device lets go of the bitmap before the window that provides it is destroyed. A bitmap
    // from elsewhere is left in place.
    if (auto* device = dynamic_cast<TBitmapDevice*>(GetDevice()); device && device->Bitmap() == form_->Surface())
        device->SetBitmap(nullptr);
    form_.reset();
}

void TFormToolManager::SetQuickView(bool down) {
    // Without a window the state does not change either, so quickView_ stays in step with the
    // button.
    if (!form_) return;
    quickView_ = down;
    form_->SetQuickViewDown(down);
}

TInteractiveTool* TFormToolManager::ActiveInteractiveTool() {
    return dynamic_cast<TInteractiveTool*>(GetActiveTool());
}

void TFormToolManager::SetNextTool(TInteractiveTool* tool) {
    // Needed here because a tool can be added before anything else has built the manager, and the
    // tool is to receive a device.
    Build();
    if (!tool) return;
    AddTool(tool);  // refuses a second tool of a class in a window's menu
    tool->SetDevice(GetDevice());
    tool->SetManager(this);
    // The newest tool becomes the active one. Unlike SwitchTool, this way calls neither Deactivate
    // on the old tool nor Activate on the new one, and the cursor stays.
    SetActiveTool(tool);
    CheckToolMenuItem(tool->ClassName());
}

std::string TFormToolManager::GetActiveToolName() {
    TTool* tool = GetActiveTool();
    return tool ? tool->GetName() : std::string();
}

void TFormToolManager::SetActiveToolName(const std::string& name) {
    const std::string wanted = platform::text::upper(name);
    for (int i = 0; i < ToolCount(); ++i) {
        TTool* tool = ToolAt(i);
        if (tool && platform::text::upper(tool->GetName()) == wanted) {
            // Only a request is posted, so GetActiveToolName gives the old name until SwitchTool
            // has handled it. The comparison ignores case, and the first tool with the name wins.
            tool->PostToOwners(gmsg::SwitchTool, tool);
            return;
        }
    }
}

std::string TFormToolManager::GetActiveToolClassName() {
    TTool* tool = GetActiveTool();
    return tool ? tool->ClassName() : std::string();
}

void TFormToolManager::SetActiveToolClassName(const std::string& name) {
    TElementClass cls = FindElementClass(name);
    if (!cls) return;
    for (int i = 0; i < ToolCount(); ++i) {
        TTool* tool = ToolAt(i);
        // The class itself is compared, so a tool of a derived class does not match the name of
        // its base.
        if (tool && &tool->classInfo() == cls) {
            tool->PostToOwners(gmsg::SwitchTool, tool);
            return;
        }
    }
}

gfx::TColor TFormToolManager::GetPageColor() {
    try {
        TDevice* device = GetDevice();
        // 0 is also the answer when there is no page, so it cannot be told from a page whose
        // colour is 0.
        return device && device->Page() ? device->Page()->Color() : 0;
    } catch (...) {
        return 0;
    }
}

void TFormToolManager::SetPageColor(gfx::TColor color) {
    try {
        if (TDevice* device = GetDevice(); device && device->Page()) device->Page()->SetColor(color);
    } catch (...) {
    }
}

TProjection* TFormToolManager::GetProjection() {
    TDevice* device = GetDevice();
    return device ? device->Projection() : nullptr;
}

TInterpretScript* TFormToolManager::GetInterpretScript() {
    // Only the universal renderer has a script; with a different renderer the property reads null
    // and setting it does nothing.
    auto* renderer = dynamic_cast<TUniversalInterpret*>(GetInterpret());
    return renderer ? renderer->GetScript() : nullptr;
}

void TFormToolManager::SetInterpretScript(TInterpretScript* script) {
    // The script is kept by the renderer and not by the manager, so the renderer has to exist
    // first.
    Build();
    auto* renderer = dynamic_cast<TUniversalInterpret*>(GetInterpret());
    if (renderer && script) renderer->SetScript(script);
}

std::int32_t TFormToolManager::GetLeft(std::int32_t fallback) { return form_ ? form_->Bounds().Left : fallback; }
std::int32_t TFormToolManager::GetTop(std::int32_t fallback) { return form_ ? form_->Bounds().Top : fallback; }
std::int32_t TFormToolManager::GetWidth(std::int32_t fallback) {
    // The bounds hold edges, so the size is a difference: Left 100 and Right 500 give a width of
    // 400.
    return form_ ? form_->Bounds().Right - form_->Bounds().Left : fallback;
}
std::int32_t TFormToolManager::GetHeight(std::int32_t fallback) {
    return form_ ? form_->Bounds().Bottom - form_->Bounds().Top : fallback;
}

void TFormToolManager::SetLeft(std::int32_t value) {
    if (!form_) return;
    const TRect b = form_->Bounds();
    // SetBounds takes a width and a height, not the right and bottom edges. Moving a window with
    // the edges 100 and 500 to 150 therefore passes 400 again, and its size is kept.
    form_->SetBounds(value, b.Top, b.Right - b.Left, b.Bottom - b.Top);
}
void TFormToolManager::SetTop(std::int32_t value) {
    if (!form_) return;
    const TRect b = form_->Bounds();
    form_->SetBounds(b.Left, value, b.Right - b.Left, b.Bottom - b.Top);
}
void TFormToolManager::SetWidth(std::int32_t value) {
    if (!form_) return;
    const TRect b = form_->Bounds();
    form_->SetBounds(b.Left, b.Top, value, b.Bottom - b.Top);
}
void TFormToolManager::SetHeight(std::int32_t value) {
    if (!form_) return;
    const TRect b = form_->Bounds();
    form_->SetBounds(b.Left, b.Top, b.Right - b.Left, value);
}

void TFormToolManager::ShowScaleText(const std::string& text) {
    if (form_) form_->SetScaleText(text);
}

std::string TFormToolManager::GetCaption() { return form_ ? form_->Caption() : std::string(); }

void TFormToolManager::SetCaption(const std::string& caption) {
    if (form_) form_->SetCaption(caption);
}

void TFormToolManager::SetBreakReView(bool) {
    // The value written does not matter: either one breaks a running drawing, and an idle renderer
    // is left alone.
    if (TInterpret* renderer = GetInterpret(); renderer && renderer->GetBusy()) renderer->SetBreakWork(true);
}

void TFormToolManager::SetElementForReView(TElement* element) { PostMessage(gmsg::Redraw, this, element); }

void TFormToolManager::SetElementForKillReView(TElement* element) {
    // The last argument makes the message own the element, so it is freed after the redraw;
    // SetElementForReView leaves it to its owner.
    PostMessage(gmsg::Redraw, this, element, true);
}

void TFormToolManager::SetFreeForm(bool free) {
    // Writing false does nothing. A released window is not made again, because Build runs its
    // steps only once.
    if (!free || !form_) return;
    TInterpret* renderer = GetInterpret();
    if (renderer && renderer->GetBusy()) {
        // The drawing still uses the window's bitmap: the window goes when it ends.
        freeFormPending_ = true;
        renderer->SetBreakWork(true);
        return;
    }
    FreeWindow();
}

void TFormToolManager::SetLoadFromFile(const std::string& file) {
    if (!form_) return;
    try {
        form_->LoadImage(file);
    } catch (const std::exception& error) {
        platform::ui::message(error.what(), platform::ui::Kind::Error);
    }
}

void TFormToolManager::SetSaveToFile(const std::string& file) {
    if (!form_) return;
    // A false result and an exception both end in the same message to the user.
    bool saved = false;
    try {
        saved = form_->SaveImage(file);
    } catch (...) {
    }
    if (!saved) platform::ui::message("Do souboru " + file + " nejde uložit bitmapa", platform::ui::Kind::Error);
}

bool TFormToolManager::GetVisible() { return form_ && form_->Visible(); }

void TFormToolManager::SetVisible(bool visible) {
    if (form_) form_->SetVisible(visible);
}

int TFormToolManager::GetImageCursor() { return form_ ? form_->Cursor() : 0; }

void TFormToolManager::SetImageCursor(int cursor) {
    if (form_) form_->SetCursor(cursor);
}

void TFormToolManager::FitInput() {
    // The view is fitted to the element that SetInput wrapped, the first member of the envelope,
    // and not to the envelope itself, which DropElement may have extended since.
    TElement* input = envelope_ ? envelope_->Member(0) : nullptr;
    TDevice* device = GetDevice();
    if (!input || !device || !device->Projection()) return;
    // An element that is neither a rectangle nor a coordinate leaves the view as it is, and so
    // does one whose box cannot be had without an exception.
    try {
        if (auto* rect = dynamic_cast<TRectEntity*>(input))
            device->Projection()->ZoomToRectangleOnPage(*rect->Rectangle(), device->Page());
        else if (auto* coordinate = dynamic_cast<TCoordinate*>(input))
            device->Projection()->ZoomToBoxOnPage(coordinate->GetBox(), device->Page());
    } catch (...) {
    }
}

void TFormToolManager::CheckToolMenuItem(const std::string& name) {
    if (!form_) return;
    const std::string wanted = platform::text::upper(name);
    // Each item is written, not just the chosen one, so the mark of the previous tool goes away in
    // the same pass.
    for (const std::string& item : form_->ToolItemNames())
        form_->SetToolItemChecked(item, platform::text::upper(item) == wanted);
}

void TFormToolManager::DropElement(TElement* element) {
    if (!element) return;
    // What joins the map is an envelope made from the element, so the dropped element itself is
    // not added to the input.
    TElement* copy = element->CreateEnvelope();
    if (!copy) return;
    if (auto* input = dynamic_cast<TRectEntity*>(GetInput()))
        input->AddAndExtend(copy);
    else
        AddElement(copy);  // kept by the manager until it goes
    PostMessage(gmsg::RedrawRequest, this, copy);
}

void TFormToolManager::SetInput(TElement* input) {
    Build();
    if (TRectEntity* previous = envelope_.get()) {
        // The member is cleared before the release, so nothing called from FreeElement can reach
        // the old envelope through it.
        envelope_ = nullptr;
        FreeElement(previous);
    }
    if (!input) {
        // The base passes the null on to the renderer, so it does not go on with the old data.
        TInteractiveTool::SetInput(nullptr);
        return;
    }
    auto* envelope = new TRectEntity("Obálka");
    // The renderer gets an envelope of the manager's own around the input, so elements dropped
    // later can be added to it and not to the caller's element.
    envelope->AddAndExtend(input);
    envelope_ = envelope;
    AddElement(envelope);
    // FitInput reads envelope_, so the member has to be set by now. The view is fitted before the
    // renderer receives the new input.
    FitInput();
    TInteractiveTool::SetInput(envelope);
}

void TFormToolManager::DoExecute() {
    Build();
    MarkRun();
    SetVisible(true);
    // The drawing is posted and not done here, so it passes through HandleMessage and OnRedraw
    // with their checks for a busy renderer.
    PostMessage(gmsg::Redraw, this);
}

void TFormToolManager::Close() {
    TInterpret* renderer = GetInterpret();
    // A close during a drawing only leaves a mark, because the drawing still uses the window's
    // bitmap. FinishDeferred later takes the same two steps as below.
    if (renderer && renderer->GetBusy()) {
        closePending_ = true;
        renderer->SetBreakWork(true);
        return;
    }
    FreeWindow();
    TTool::Close();
}

void TFormToolManager::HandleToolFinished(TVamirMessage*& message, bool& handled) {
    handled = true;
    // Messages from other tools that have finished are taken as handled and go no further; only
    // the end of the universal renderer's work releases what was put off.
    if (dynamic_cast<TUniversalInterpret*>(message->GetSender())) FinishDeferred();
}

bool TFormToolManager::AfterBrokenDrawing() {
    // A renderer stopped by a break reports nothing (only a renderer that
    // draws again does): what was deferred until it stopped is done now.
    TInterpret* renderer = GetInterpret();
    // The tests run from left to right, so FinishDeferred is reached only for an idle renderer
    // that was broken off. True means that the manager has closed and the caller must stop.
    return renderer && !renderer->GetBusy() && renderer->WasBroken() && FinishDeferred();
}

bool TFormToolManager::FinishDeferred() {
    if (freeFormPending_) {
        // The mark is cleared before the action, so a nested call does not repeat it. The same
        // holds for the close below.
        freeFormPending_ = false;
        FreeWindow();
    }
    if (closePending_) {
        closePending_ = false;
        // Harmless when the window has just been released above, since FreeWindow returns at once
        // without one.
        FreeWindow();
        TTool::Close();
        return true;
    }
    // A close returns before this point, so a manager that is going away does not draw again.
    // Otherwise the redraw that OnRedraw put off is started now, after the manager's own break
    // mark is cleared.
    if (RedrawRequested()) {
        TTool::SetBreakWork(false);
        Execute();
    }
    return false;
}

void TFormToolManager::SetActiveIndex(int index) {
    // Choosing the active tool again is not passed to the base, so it sets off no second switch.
    if (index == ActiveIndex()) return;
    TTechnology::SetActiveIndex(index);
}

TTool* TFormToolManager::AddTool(TTool* tool) {
    if (!tool) return nullptr;
    Build();
    const std::string name = tool->ClassName();
    // Menu items are found by class name when they are checked or removed, so two tools of one
    // class could not be told apart. The test runs before the base adds the tool, which keeps a
    // refused tool out of the list. Without a window there is no menu and no such limit.
    if (form_) {
        const std::string wanted = platform::text::upper(name);
        for (const std::string& item : form_->ToolItemNames())
            if (platform::text::upper(item) == wanted)
                throw std::invalid_argument("Okno už má nástroj třídy " + name);
    }
    TTechnology::AddTool(tool);
    if (form_) {
        // The menu item holds only a weak reference, so choosing it after the tool has gone does
        // nothing.
        fw::Weak<TTool> weak = tool;
        form_->AddToolItem(name, tool->GetName(), [weak] {
            if (TTool* chosen = weak.get()) chosen->PostToOwners(gmsg::SwitchTool, chosen);
        });
    }
    return tool;
}

void TFormToolManager::SetToolToRemove(TTool* tool) {
    // The item goes first, because the class name is read from the tool and the base may not leave
    // the tool alive.
    if (tool && form_) form_->RemoveToolItem(tool->ClassName());
    TTechnology::SetToolToRemove(tool);
}

void TFormToolManager::FreeTool(TTool* tool) {
    // The class name has to be read while the tool still exists, so the menu comes before the
    // release.
    if (tool && form_) form_->RemoveToolItem(tool->ClassName());
    TTechnology::FreeTool(tool);
}

void TFormToolManager::KeyDown(TVamirKeyEvent& event, bool&) {
    switch (event.Key) {
        case map::kKeyEscape: PostMessage(gmsg::StopDrawing, this); break;
        // The scale is the number after "1 :", so halving it zooms in: F5 turns 2000 into 1000,
        // and F6 turns it into 4000.
        case map::kKeyF5:
            SetScale(GetScale() / 2);
            PostMessage(gmsg::RedrawRequest, this);
            break;
        case map::kKeyF6:
            SetScale(GetScale() * 2);
            PostMessage(gmsg::RedrawRequest, this);
            break;
        default: break;
    }
}

void TFormToolManager::MouseUp(TVamirMouseEvent& event, bool& handled) {
    if (!form_) return;
    handled = true;
    // The viewer leaves buttons other than the left one unhandled, which is how a right click gets
    // here and opens the menu.
    if (event.Button == map::kRightButton) form_->Popup(event.X, event.Y);
}

void TFormToolManager::MouseMove(TVamirMouseEvent& event, bool& handled) {
    if (!form_) return;
    handled = true;
    TDevice* device = GetDevice();
    if (!device || !device->Projection()) return;
    // The viewer also leaves its mouse moves unhandled, so the coordinates keep following the
    // mouse while a rubber band is drawn.
    const TWorldPoint p = device->Projection()->PixelToWorld(event.X, event.Y);
    form_->SetCoordinates(map::CoordinateText(p.x), map::CoordinateText(p.y));
}

void TFormToolManager::OnRedraw(TVamirMessage*& message, bool& handled) {
    handled = true;
    TInterpret* renderer = GetInterpret();
    // A second drawing must not start inside a running one. The wish is noted on the manager, the
    // running drawing is broken, and FinishDeferred starts again from there.
    if (renderer && renderer->GetBusy()) {
        RequestRedraw();
        renderer->SetBreakWork(true);
        return;
    }
    // The viewer sets the pen to XOR while it draws its band; the map has to be drawn with a
    // copying pen.
    if (TDevice* device = GetDevice(); device && device->Pen()) device->Pen()->mode = gfx::pmCopy;
    // The drawing lets waiting events run, and one of them may free this manager. The weak
    // reference shows that before a member is touched again.
    fw::Weak<TFormToolManager> self = this;
    TInteractiveTool::OnRedraw(message, handled);
    if (!self || AfterBrokenDrawing()) return;
    ShowScaleText(map::ScaleText(GetScale()));
    // The active tool gets its own redraw after the map is done, so what it draws lies on top.
    if (TTool* active = GetActiveTool()) PostMessage(gmsg::Redraw, active);
    platform::ui::processEvents();
    // Events have run once more, so the manager may be gone by now.
    if (!self) return;
    PostMessage(gmsg::WorkFinished, nullptr, this);
}

void TFormToolManager::OnQuery(TVamirMessage*&, bool& handled) {
    handled = true;
    // The page takes over the new size first, so that the redraw requested next already works with
    // it.
    if (TDevice* device = GetDevice()) device->UpdatePage();
    PostMessage(gmsg::RedrawRequest, this);
}

void TFormToolManager::OnOpen(TVamirMessage*&, bool&) {}
void TFormToolManager::OnSaveAs(TVamirMessage*&, bool&) {}

void TFormToolManager::SwitchTool(TVamirMessage*& message, bool& handled) {
    // Data that is null or no interactive tool leaves the message unhandled and the active tool in
    // place.
    auto* tool = dynamic_cast<TInteractiveTool*>(message->GetData());
    if (!tool) return;
    // The old tool is deactivated while it is still the active one. The new tool then gets the
    // device and the input before Activate, so it can use both there.
    if (TInteractiveTool* active = ActiveInteractiveTool()) active->Deactivate();
    SetActiveTool(tool);
    tool->SetDevice(GetDevice());
    tool->SetInput(GetInput());
    tool->Activate();
    handled = true;
    CheckToolMenuItem(tool->ClassName());
    SetImageCursor(tool->Cursor());
}

void TFormToolManager::Print(TVamirMessage*&, bool& handled) {
    TInterpret* renderer = GetInterpret();
    if (!renderer) return;
    handled = true;
    auto* universal = dynamic_cast<TUniversalInterpret*>(renderer);
    // The choice from the window holds for this one print; both the normal and the failing way out
    // reset it, so later drawings on the screen are not tiled.
    if (universal) universal->Tile = form_ && form_->PrintAsBitmap();
    try {
        if (const map::PrintHook& hook = map::GetPrintHook()) hook(*renderer);
    } catch (...) {
        if (universal) universal->Tile = false;
        // The failure still goes to the caller, after the renderer has been put back.
        throw;
    }
    if (universal) universal->Tile = false;
}

void TFormToolManager::ToggleQuickView(TVamirMessage*&, bool& handled) {
    handled = true;
    SetQuickView(!quickView_);
}

void TFormToolManager::RefreshImage(TVamirMessage*&, bool& handled) {
    handled = true;
    if (form_) form_->Repaint();
}

void TFormToolManager::AskScale(TVamirMessage*&, bool& handled) {
    try {
        const std::optional<std::string> text = map::Dialogs().AskScale(map::ScaleText(std::round(GetScale())));
        if (!text) return;
        // Both decimal marks are accepted, so "2500,5" and "2500.5" give the same scale.
        const double value = StrToFloatDotOrComma(*text);
        if (value > 0) {
            SetScale(value);
            PostMessage(gmsg::RedrawRequest, this);
            handled = true;
        } else {
            // Zero or a negative number is taken as a wish to see the whole input. An exception on
            // the way leaves the scale as it was.
            FitInput();
        }
    } catch (...) {
    }
}

void TFormToolManager::ShowAll(TVamirMessage*&, bool& handled) {
    FitInput();
    PostMessage(gmsg::RedrawRequest, this);
    handled = true;
}

void TFormToolManager::OnPrintDone(TVamirMessage*&, bool& handled) { handled = true; }

void TFormToolManager::HandleMessage(TVamirMessage*& message, bool& handled) {
    handled = false;
    if (!message) return;
    Build();
    // The code is kept here because it is tested again after the message has passed through other
    // handlers.
    const std::int32_t code = message->GetMessage();
    // The active tool sees the window's messages first; the tool protocol's
    // own codes (0 to 3) addressed to the manager and the redraw stay here.
    if (code > fw::msg::WorkFinished && code != gmsg::Redraw) {
        if (TTool* active = GetActiveTool()) {
            try {
                active->HandleMessage(message, handled);
            } catch (...) {
                // A tool that throws counts as not having handled the message, so the manager
                // still gets its turn.
                handled = false;
            }
            if (handled || !message) return;
        }
    }
    TInteractiveTool::HandleMessage(message, handled);
    if (handled || !message) return;
    switch (code) {
        case gmsg::SwitchTool: SwitchTool(message, handled); break;
        case gmsg::PrintDone: OnPrintDone(message, handled); break;
        case gmsg::MenuOpen: OnOpen(message, handled); break;
        case gmsg::MenuSaveAs: OnSaveAs(message, handled); break;
        case gmsg::Print: Print(message, handled); break;
        case gmsg::AskScale: AskScale(message, handled); break;
        case gmsg::ShowAll: ShowAll(message, handled); break;
        case gmsg::ImageChanged:
            // The repaint comes first, because the deferred work may release the window or close
            // the manager.
            RefreshImage(message, handled);
            AfterBrokenDrawing();
            break;
        case gmsg::ToggleQuickView: ToggleQuickView(message, handled); break;
        default: break;
    }
}

// --- TViewer ----------------------------------------------------------------------------

void TViewer::KeyDown(TVamirKeyEvent& event, bool& handled) {
    // Leaving the key unhandled lets it go on to the manager, which does the scaling.
    handled = false;
    // F5 and F6 are the manager's: acting here as well would change the scale twice.
    if (event.Key == map::kKeyEscape) PostMessage(gmsg::StopDrawing, this);
}

void TViewer::DrawRubber() {
    TDevice* device = GetDevice();
    gfx::Canvas* canvas = device ? device->Handle() : nullptr;
    if (!canvas) return;
    // The band is an outline only: a clear brush keeps the map inside it, and the old brush is put
    // back at the end. With the XOR pen a second call with the same rectangle erases the first, so
    // calls have to come in pairs.
    const gfx::Brush brush = canvas->brush;
    canvas->brush.style = gfx::bsClear;
    // The corners are ordered on a copy, as RubberRect must keep the starting point in Left and
    // Top. A drag from 100,80 to 40,20 is drawn as 40,20 to 100,80.
    TRect r = RubberRect;
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    canvas->rectangle(r);
    canvas->brush = brush;
}

void TViewer::MouseDown(TVamirMouseEvent& event, bool& handled) {
    platform::ui::processEvents();
    // A press of whichever button stops a running drawing, before the test for the left button.
    PostToOwners(gmsg::StopDrawing);
    if (event.Button != map::kLeftButton) return;
    if (TDevice* device = GetDevice(); device && device->Pen()) {
        gfx::Pen* pen = device->Pen();
        pen->mode = gfx::pmXor;
        pen->color = gfx::clGreen;
        pen->style = gfx::psSolid;
        pen->width = 3;
    }
    // The band starts with no size and is drawn at once, so that the first move has something to
    // erase.
    RubberRect = {event.X, event.Y, event.X, event.Y};
    DrawRubber();
    handled = true;
}

void TViewer::MouseMove(TVamirMouseEvent& event, bool& handled) {
    handled = false;
    if (!event.WindowActive || !(event.Shift & shiftBit(TShiftFlag::ssLeft))) return;
    // The old band is erased with its old corners before they change; otherwise its outline would
    // stay on the picture.
    DrawRubber();
    RubberRect.Right = event.X;
    RubberRect.Bottom = event.Y;
    DrawRubber();
}

void TViewer::MouseUp(TVamirMouseEvent& event, bool& handled) {
    handled = true;
    if (event.Button != map::kLeftButton) {
        // Other buttons are left to the manager, whose MouseUp opens the menu for the right one.
        handled = false;
        return;
    }
    // The band is erased in every case; only an active window's release zooms.
    DrawRubber();
    if (TDevice* device = GetDevice(); device && device->Pen()) {
        gfx::Pen* pen = device->Pen();
        // The pen goes back to copying, so that later drawing replaces pixels and does not invert
        // them.
        pen->mode = gfx::pmCopy;
        pen->color = gfx::clBlack;
        pen->width = 1;
    }
    if (!event.WindowActive) return;
    TDevice* device = GetDevice();
    TPageProjection* projection = device ? device->Projection() : nullptr;
    if (projection) {
        const TRect& r = RubberRect;
        try {
            // A small movement counts as a click and centres the view on the point. From 100 to
            // 102 in both directions the differences are 2, which is still a click; from 100 to
            // 103 in either of them the view zooms to the band.
            if (r.Right - r.Left > 2 || r.Bottom - r.Top > 2)
                projection->ZoomToRect(projection->PixelRectToWorldBox(r.Left, r.Top, r.Right, r.Bottom));
            else
                projection->SetCenter(projection->PixelToWorld(event.X, event.Y));
        } catch (...) {
        }
    }
    // Zooming and centring both only change the projection; the new view appears with this redraw.
    PostToOwners(gmsg::RedrawRequest);
}
