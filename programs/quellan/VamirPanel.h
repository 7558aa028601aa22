#pragma once
// The map world in a panel of a host window.
//
// TVamirPanel creates the program's one world (TWCSWorld) with a main tool
// (TMainTool) when none exists, hands the picture it lies in to the main
// tool's image tool manager ("ImageTool"), and gives its host the properties
// and methods by which it loads layers and maps, shows and prints the view,
// runs object scripts, works with tools by name and learns of mouse moves in
// world coordinates.  While no world exists every read answers 0, empty or
// false and every write and method does nothing.
//
// The panel itself draws nothing and knows no window system: the picture
// (a map::PictureControl with the last mouse position and the size of the
// panel) is its PanelovyObraz, which the window layer supplies (the Qt image
// panel of quellan_ui); the picture's pointer events come back through
// PointerEvent.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/Elements.h"
#include "platform/gfx/canvas.h"

class TImageToolManager;
class TMainTool;
class TPageProjection;
class TTool;
namespace map {
class PictureControl;
}

namespace quellan {

// The picture a map panel lies on.
class PanelovyObraz {
public:
    virtual ~PanelovyObraz();
    virtual map::PictureControl* Obraz() = 0;
    // The last mouse position over the picture, in pixels.
    virtual std::int32_t PixelX() const = 0;
    virtual std::int32_t PixelY() const = 0;
    virtual void NastavPixelX(std::int32_t x) = 0;
    virtual void NastavPixelY(std::int32_t y) = 0;
    // The panel's size; the picture's bitmap is sized to it.
    virtual int Sirka() const = 0;
    virtual int Vyska() const = 0;
    virtual void ZmenVelikostObrazu(int sirka, int vyska) = 0;
};

}  // namespace quellan

class TVamirPanel {
public:
    explicit TVamirPanel(quellan::PanelovyObraz* obraz);
    virtual ~TVamirPanel();
    TVamirPanel(const TVamirPanel&) = delete;
    TVamirPanel& operator=(const TVamirPanel&) = delete;

    virtual void Init();
    virtual void Done();
    virtual void ReView();

    // --- properties
    bool GetInitialized() const;
    bool GetBusy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }
    void SetScriptName(const std::string& file);
    std::string GetLayers() const;
    std::string GetActualMap() const;
    void SetActualMap(const std::string& map);
    std::string GetMaps() const;
    double GetWorldX() const;
    double GetWorldY() const;
    void SetWorldX(double x);
    void SetWorldY(double y);
    double GetViewScale() const;
    void SetViewScale(double scale);
    double GetVirtualScale() const;
    void SetVirtualScale(double scale);
    double GetCenterX() const;
    double GetCenterY() const;
    void SetCenterX(double x);
    void SetCenterY(double y);
    double GetViewWidth() const;
    double GetViewHeight() const;
    double GetViewMinX() const;
    double GetViewMaxX() const;
    double GetViewMinY() const;
    double GetViewMaxY() const;
    // When false every resize of the panel redraws the view.
    bool NoReviewOnResize = false;
    std::string GetServiceDirectory() const;
    void SetServiceDirectory(const std::string& directory);
    bool GetIsSelObj() const;
    std::string GetActiveTool();
    void SetActiveTool(const std::string& name);
    std::string GetTools() const;
    bool GetUseProtocol() const;
    void SetUseProtocol(bool use);

    // --- events
    std::function<void()> OnSelect;
    std::function<void(const std::string& aToolName)> OnToolDone;
    std::function<void(const std::string& aToolName)> OnToolChange;
    std::function<void(TVamirPanel* sender, double x, double y)> OnWorldMouseMove;

    // --- methods
    void Print();
    void ExploreWorld();
    void LoadTools(const std::string& name);
    void AddToLayer(const std::string& layer, const std::string& kind, const std::string& path);
    void NewLayer(const std::string& name);
    void ClearMap(const std::string& name);
    void AddToMap(const std::string& map, const std::string& layer);
    std::string GetObjectProperty(const std::string& name) const;
    void SetObjectProperty(const std::string& name, const std::string& value);
    void CreateTool(const std::string& className, const std::string& name);
    void SetToolProperty(const std::string& tool, const std::string& property, const std::string& value);
    std::string GetToolProperty(const std::string& tool, const std::string& property);
    void ExecuteTool(const std::string& name);
    void FreeTool(const std::string& name);

    // --- from the picture
    // The picture's event kinds (TImagePanel::Kind: 0 move, 1 down, 2 up,
    // 3 to 6 drag start, over, drop, end) become framework messages 61, 59,
    // 60 and 62 to 65 to the image tool manager; OnWorldMouseMove follows a
    // move.
    void PointerEvent(int kind, std::uint8_t button, std::uint8_t shift, int x, int y);
    // The panel's size changed: the bitmap follows; the view is redrawn
    // unless NoReviewOnResize.
    void Resized();

    // The main tool, its image tool manager and projection (null without a world).
    TMainTool* MainTool() const;
    TImageToolManager* ImageTool() const;
    TPageProjection* Projection() const;

protected:
    // The map of "THEMATIC" (the first for an empty name, made when
    // missing) becomes the image tool manager's input when it has members;
    // the view is not redrawn.
    void ShowActualMap();
    quellan::PanelovyObraz* Obraz() const { return obraz_; }

private:
    // The tool of that name of the main tool, made current.
    TTool* ToolByName(const std::string& name);

    quellan::PanelovyObraz* obraz_;
    bool busy_ = true;
    std::string actualMap_;
    fw::Weak<TTool> currentTool_;
};
