#pragma once
// Interactive map tools and tool managers.
//
// An interactive tool owns a drawing device and a renderer and reacts to the
// input, stop and redraw messages of a map window.  A tool manager
// (TFormToolManager) is itself an interactive tool: it owns a viewer window,
// the window's image device, one renderer and a list of interactive tools of
// which one is active.  Every message it gets goes first to the active tool
// and then, when still unhandled, to the manager (zoom keys, redraw,
// printing, the scale dialog, tool switching).  TViewer is the default tool:
// rubber-band zoom, click-to-centre and the stop key.
//
// The window itself is reached through map::ImageWindow (map_ui implements it
// with a Qt form); dialogs the tools open go through map::MapDialogs, whose
// default asks through platform::ui.  Without an installed window factory a
// manager has no window, as a manager drawing into someone else's picture
// control has none.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/InputEvents.h"
#include "framework/Tools.h"
#include "graphics/Devices.h"
#include "graphics/Interpret.h"
#include "graphics/InterpretScript.h"
#include "graphics/MsgCodes.h"

class TFormToolManager;

namespace map {

// Virtual key codes the map tools react to.
inline constexpr std::uint16_t kKeyEscape = 27;
inline constexpr std::uint16_t kKeyF5 = 116;
inline constexpr std::uint16_t kKeyF6 = 117;
// Mouse buttons of TVamirMouseEvent.
inline constexpr std::uint8_t kLeftButton = 0;
inline constexpr std::uint8_t kRightButton = 1;

// The window of a tool manager, as the manager sees it.  It posts the
// window's input to the manager as framework messages and acts on nothing
// itself.
class ImageWindow {
public:
    virtual ~ImageWindow();

    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Position and size of the window on the screen.
    virtual TRect Bounds() const = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;

    // The items of the menu "Tools": component name (the tool's class name),
    // caption, and what choosing the item does.
    virtual void AddToolItem(const std::string& name, const std::string& caption,
                             std::function<void()> onChoose) = 0;
    // Answers whether there was such an item (compared case-insensitively).
    virtual bool RemoveToolItem(const std::string& name) = 0;
    virtual std::vector<std::string> ToolItemNames() const = 0;
    virtual void SetToolItemChecked(const std::string& name, bool checked) = 0;

    // The status line: the scale number after "M 1 :", the world point.
    virtual void SetScaleText(const std::string& text) = 0;
    virtual void SetCoordinates(const std::string& x, const std::string& y) = 0;
    // Opens the popup menu at the pixel of the image.
    virtual void Popup(int x, int y) = 0;
    virtual void SetQuickViewDown(bool down) = 0;
    virtual int Cursor() const = 0;
    virtual void SetCursor(int cursor) = 0;
    // Loads the image's bitmap from the file; raises naming the file.
    virtual void LoadImage(const std::filesystem::path& file) = 0;
    // Saves the image's picture; false when it could not be written.
    virtual bool SaveImage(const std::filesystem::path& file) = 0;
    // The check mark of "Tisknout jako bitmapu".
    virtual bool PrintAsBitmap() const = 0;
    // The drawing surface (the image's bitmap); it lives as long as the window.
    virtual platform::gfx::Bitmap* Surface() = 0;
    virtual void Repaint() = 0;
};

// Makes the window of a manager; the manager owns it.  Without a factory a
// manager has no window.
using ImageWindowFactory = std::function<std::unique_ptr<ImageWindow>(TFormToolManager& manager)>;
void SetImageWindowFactory(ImageWindowFactory factory);
const ImageWindowFactory& GetImageWindowFactory();

// What the attribute window of a picked GIS object shows.
struct AttributeWindow {
    std::vector<std::pair<std::string, std::string>> rows;  // field name, value as text
    int left = 0;
    int top = 0;
    int width = 0;             // the window
    int height = 0;
    int nameWidth = 100;       // column 0
    int valueWidth = 0;        // column 1
    int rowHeight = 20;
};

// The dialogs the map tools open.  This base asks through platform::ui: the
// scale as a text input, the attribute window as a message of its rows, the
// property window through the registered property-editor tool; the printer
// set-up does nothing.  A program with windows installs the forms (map_ui).
class MapDialogs {
public:
    virtual ~MapDialogs();
    // The scale dialog with the offered text: the text on OK, nothing on cancel.
    virtual std::optional<std::string> AskScale(const std::string& text);
    virtual void ShowAttributes(const AttributeWindow& window);
    virtual void ShowProperties(TElement* element, int left, int top);
    virtual void PrinterSetup();
};
MapDialogs& Dialogs();
// Installs an implementation and answers the previous one; null restores the default.
std::shared_ptr<MapDialogs> SetDialogs(std::shared_ptr<MapDialogs> dialogs);

// Runs the print tool on a manager's renderer (installed by the printing
// code; without it message 40 prints nothing).
using PrintHook = std::function<void(TInterpret& renderer)>;
void SetPrintHook(PrintHook hook);
const PrintHook& GetPrintHook();

// The scale number as the status line shows it: the rounded integer from 10
// up, three decimals below.
std::string ScaleText(double scale);
// A world coordinate as the status line shows it (two decimals).
std::string CoordinateText(double value);

}  // namespace map

// A tool with a drawing device (a member of the tool).
class TDeviceTool : public TTechnology {
    FP_CLASS(TDeviceTool, TTechnology)
public:
    using TTechnology::TTechnology;

    TDevice* GetDevice() const { return device_.get(); }
    // The previous device is freed from the tool (an owner device lives on
    // while another tool holds it), the new one becomes a member.
    void SetDevice(TDevice* device);
    // The scale number of the device's projection; 0 without one.
    double GetScale() const;
    void SetScale(double scale);

    // Input events with this tool as sender, posted.
    virtual void PostMouseEvent(std::int32_t code, TElement* receiver, std::uint8_t button, TShiftState shift,
                                std::int32_t x, std::int32_t y, bool windowActive);
    virtual void PostKeyEvent(std::int32_t code, TElement* receiver, std::uint16_t key, TShiftState shift);

private:
    fw::Weak<TDevice> device_;
};

class TInteractiveTool : public TDeviceTool {
    FP_CLASS(TInteractiveTool, TDeviceTool)
public:
    using TDeviceTool::TDeviceTool;

    TFormToolManager* GetManager() const { return manager_.get(); }
    void SetManager(TFormToolManager* manager) { manager_ = manager; }
    TInterpret* GetInterpret() const { return interpret_.get(); }
    // The new renderer takes the old one's device and input (the old one is
    // freed), or the tool's; it becomes a member.
    virtual void SetInterpret(TInterpret* renderer);
    // The screen cursor: positive numbers are the program's cursor files,
    // negative ones the platform's standard cursors, 0 the default.
    virtual int Cursor() { return 0; }
    virtual void KeyDown(TVamirKeyEvent& event, bool& handled);
    virtual void MouseDown(TVamirMouseEvent& event, bool& handled);
    virtual void MouseUp(TVamirMouseEvent& event, bool& handled);
    virtual void MouseMove(TVamirMouseEvent& event, bool& handled);
    virtual void StartDrag(TVamirMouseEvent& event, bool& handled);
    virtual void DragOver(TVamirMouseEvent& event, bool& handled);
    virtual void DragDrop(TVamirMouseEvent& event, bool& handled);
    virtual void EndDrag(TVamirMouseEvent& event, bool& handled);
    virtual void OnRedraw(TVamirMessage*& message, bool& handled);
    virtual void OnQuery(TVamirMessage*& message, bool& handled);
    virtual void OnStop(TVamirMessage*& message, bool& handled);
    virtual void OnRedrawRequest(TVamirMessage*& message, bool& handled);
    virtual void Activate() {}
    virtual void Deactivate() {}

    void HandleMessage(TVamirMessage*& message, bool& handled) override;
    // The tool's input, then the renderer's (errors ignored).
    void SetInput(TElement* input) override;

protected:
    // The interactive handling of codes 9, 31, 33, 47 and 58 to 65.
    void HandleInteractive(TVamirMessage*& message, bool& handled);

private:
    fw::Weak<TFormToolManager> manager_;
    fw::Weak<TInterpret> interpret_;
};

// Draws into a window's bitmap and tells its owners (code 49) when a drawing
// has ended.
class TImageCanvasDevice : public TBitmapDevice {
    FP_CLASS(TImageCanvasDevice, TBitmapDevice)
public:
    using TBitmapDevice::TBitmapDevice;
    void EndDraw() override;
};

class TFormToolManager : public TInteractiveTool {
    FP_CLASS(TFormToolManager, TInteractiveTool)
public:
    TFormToolManager();
    ~TFormToolManager() override;

    // A manager built: window, device, bitmap, renderer, default tools.
    static TFormToolManager* Create();
    // The construction steps, once (scripts make managers through the class
    // registry; the steps then run on first use).
    void Build();

    bool GetQuickView() const { return quickView_; }
    void SetQuickView(bool down);
    map::ImageWindow* Form() const { return form_.get(); }
    TInteractiveTool* ActiveInteractiveTool();
    void SetNextTool(TInteractiveTool* tool);
    std::string GetActiveToolName();
    void SetActiveToolName(const std::string& name);
    std::string GetActiveToolClassName();
    void SetActiveToolClassName(const std::string& name);
    platform::gfx::TColor GetPageColor();
    void SetPageColor(platform::gfx::TColor color);
    TProjection* GetProjection();
    TInterpretScript* GetInterpretScript();
    void SetInterpretScript(TInterpretScript* script);
    virtual std::int32_t GetLeft(std::int32_t fallback);
    virtual std::int32_t GetTop(std::int32_t fallback);
    virtual std::int32_t GetWidth(std::int32_t fallback);
    virtual std::int32_t GetHeight(std::int32_t fallback);
    virtual void SetLeft(std::int32_t value);
    virtual void SetTop(std::int32_t value);
    virtual void SetWidth(std::int32_t value);
    virtual void SetHeight(std::int32_t value);
    virtual void ShowScaleText(const std::string& text);
    virtual std::string GetCaption();
    virtual void SetCaption(const std::string& caption);
    void SetBreakReView(bool);
    void SetElementForReView(TElement* element);
    void SetElementForKillReView(TElement* element);
    // True frees the window (after the drawing, while one runs).
    virtual void SetFreeForm(bool free);
    virtual void SetLoadFromFile(const std::string& file);
    virtual void SetSaveToFile(const std::string& file);
    virtual bool GetVisible();
    virtual void SetVisible(bool visible);
    virtual int GetImageCursor();
    virtual void SetImageCursor(int cursor);

    // The envelope that is the manager's input ("Obálka"); null without input.
    TRectEntity* Envelope() const { return envelope_.get(); }
    bool ClosePending() const { return closePending_; }
    // The zoom of Input for the current input.
    void FitInput();
    // Checks the tool item of that component name, unchecks the others.
    void CheckToolMenuItem(const std::string& name);
    // An element dropped on the window (from the model explorer's tree): its
    // envelope copy joins the input and is drawn alone (33 with the copy).
    void DropElement(TElement* element);

    // --- message handling
    void HandleMessage(TVamirMessage*& message, bool& handled) override;
    void SetInput(TElement* input) override;
    void Close() override;
    void HandleToolFinished(TVamirMessage*& message, bool& handled) override;
    void SetActiveIndex(int index) override;
    TTool* AddTool(TTool* tool) override;
    void SetToolToRemove(TTool* tool) override;
    void FreeTool(TTool* tool) override;
    void KeyDown(TVamirKeyEvent& event, bool& handled) override;
    void MouseUp(TVamirMouseEvent& event, bool& handled) override;
    void MouseMove(TVamirMouseEvent& event, bool& handled) override;
    void OnRedraw(TVamirMessage*& message, bool& handled) override;
    void OnQuery(TVamirMessage*& message, bool& handled) override;

    virtual void OnOpen(TVamirMessage*& message, bool& handled);
    virtual void OnSaveAs(TVamirMessage*& message, bool& handled);
    virtual void SwitchTool(TVamirMessage*& message, bool& handled);
    virtual void Print(TVamirMessage*& message, bool& handled);
    virtual void ToggleQuickView(TVamirMessage*& message, bool& handled);
    virtual void RefreshImage(TVamirMessage*& message, bool& handled);
    virtual void AskScale(TVamirMessage*& message, bool& handled);
    virtual void ShowAll(TVamirMessage*& message, bool& handled);
    virtual void OnPrintDone(TVamirMessage*& message, bool& handled);

protected:
    virtual void CreateForm();
    virtual void CreateDevice();
    virtual void BindBitmap();
    virtual void CreateInterpret();
    virtual void GiveDevice();
    virtual void CreateDefaultTool();
    // Frees the window; the device stops drawing on its bitmap first.
    void FreeWindow();
    // The close, window free or redraw deferred while the renderer was busy.
    // Answers whether the manager closed.
    bool FinishDeferred();
    bool AfterBrokenDrawing();
    void DoExecute() override;

private:
    bool quickView_ = false;
    bool built_ = false;
    bool closePending_ = false;
    bool freeFormPending_ = false;
    std::unique_ptr<map::ImageWindow> form_;
    fw::Weak<TRectEntity> envelope_;
};

// The default tool: rubber-band zoom with the left button, a click centres,
// Esc stops the drawing.  The zoom keys F5 and F6 are left to the manager.
class TViewer : public TInteractiveTool {
    FP_CLASS(TViewer, TInteractiveTool)
public:
    TViewer() = default;
    std::string GetName() const override { return "Prohlížeč"; }
    int Cursor() override { return 16; }

    TRect RubberRect;

    void KeyDown(TVamirKeyEvent& event, bool& handled) override;
    void MouseDown(TVamirMouseEvent& event, bool& handled) override;
    void MouseMove(TVamirMouseEvent& event, bool& handled) override;
    void MouseUp(TVamirMouseEvent& event, bool& handled) override;

private:
    void DrawRubber();
};
