/*
 * Gives a host window one flat interface to the map: its layers, maps, scales, tools and selected
 * object. Calls are forwarded to the world's main tool, its image tool manager or its projection,
 * which are looked up afresh each time rather than stored. Init must come first; before it and
 * after Done the calls find no main tool and return default values or do nothing. The host's
 * picture object supplies the pixel position and size. The tool last used by name is remembered
 * and shared between the property, execution and activation methods.
 */
#include "programs/quellan/VamirPanel.h"

#include <cmath>
#include <stdexcept>

#include "framework/E_Class.h"
#include "framework/Worlds.h"
#include "graphics/MsgCodes.h"
#include "graphics/Projection.h"
#include "graphics/WCS.h"
#include "map/E_Space.h"
#include "map/T_ImgTol.h"
#include "programs/quellan/T_Main.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace quellan {
PanelovyObraz::~PanelovyObraz() = default;
}  // namespace quellan

namespace {

// Names in double quotes joined by ",".
std::string Quoted(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        // Even an empty first name adds its two quotes to the text, so the comma test stays right.
        // Names A and B give "A","B", and no names give an empty string.
        if (!out.empty()) out += ",";
        out += "\"" + n + "\"";
    }
    return out;
}

std::vector<std::string> MemberNames(TEntity* entity) {
    std::vector<std::string> names;
    if (entity)
        for (TElement* m : entity->Members()) names.push_back(m->GetName());
    return names;
}

TWorldBox VisibleRect(TPageProjection* p) { return p ? p->VisibleDrawRect() : TWorldBox{}; }

}  // namespace

TVamirPanel::TVamirPanel(quellan::PanelovyObraz* obraz) : obraz_(obraz) {}

TVamirPanel::~TVamirPanel() {
    busy_ = true;
    platform::ui::beep();
}

bool TVamirPanel::GetInitialized() const { return World() != nullptr; }

TMainTool* TVamirPanel::MainTool() const {
    TWorld* world = World();
    // Null without a world and also when the world's main tool is of another type. The methods
    // below rely on this result to do nothing outside the span from Init to Done.
    return world ? dynamic_cast<TMainTool*>(world->GetMainTool()) : nullptr;
}

TImageToolManager* TVamirPanel::ImageTool() const {
    TMainTool* tool = MainTool();
    return tool ? tool->ImageTool() : nullptr;
}

TPageProjection* TVamirPanel::Projection() const {
    TMainTool* tool = MainTool();
    return tool ? tool->Projection() : nullptr;
}

void TVamirPanel::Init() {
    busy_ = true;
    // A repeated Init keeps the world and its main tool; it sets the picture, runs the tool, and
    // renews the callbacks and the size.
    if (!World()) {
        // The class registry is the program's own and outlives every world,
        // so a world made after Done finds the classes of the first.
        auto* world = new TWCSWorld();
        SetWorld(world);
        world->InstallApplicationHooks();
        auto* tool = new TMainTool();
        world->SetMainTool(tool);
        // Reading the tool back shows whether the world accepted it; the steps below would
        // otherwise set up a different tool or none.
        if (world->GetMainTool() != tool) throw std::runtime_error("Nelze vytvořit hlavní nástroj mapy.");
    }
    TMainTool* tool = MainTool();
    if (!tool) throw std::runtime_error("Svět nemá hlavní nástroj mapy.");
    tool->SetImage(obraz_ ? obraz_->Obraz() : nullptr);
    tool->Execute();
    // The callbacks capture this panel and read its handlers only when they fire, so the host may
    // set or change those after Init. Done must detach them before the panel goes away.
    tool->OnSelect = [this] {
        if (OnSelect) OnSelect();
    };
    tool->OnToolDone = [this](const std::string& name) {
        if (OnToolDone) OnToolDone(name);
    };
    tool->OnToolChange = [this](const std::string& name) {
        if (OnToolChange) OnToolChange(name);
    };
    if (obraz_) obraz_->ZmenVelikostObrazu(obraz_->Sirka(), obraz_->Vyska());
}

void TVamirPanel::Done() {
    busy_ = true;
    actualMap_.clear();
    currentTool_ = nullptr;
    TWorld* world = World();
    if (!world) return;
    if (TMainTool* tool = MainTool()) {
        // The callbacks go first, so that taking down the picture and the world raises no events
        // in the host through them. The picture is then detached while its tools still exist.
        tool->OnSelect = nullptr;
        tool->OnToolDone = nullptr;
        tool->OnToolChange = nullptr;
        tool->SetImage(nullptr);
        if (TImageToolManager* images = tool->ImageTool()) images->ReleaseImage();
    }
    // The panel lets go of the world before deleting it, so later calls see no world and a second
    // Done returns early.
    SetWorld(nullptr);
    delete world;
}

void TVamirPanel::ReView() {
    if (TMainTool* tool = MainTool()) tool->ReView();
}

void TVamirPanel::SetScriptName(const std::string& file) {
    if (TMainTool* tool = MainTool()) tool->SetExecuteScript(file);
}

std::string TVamirPanel::GetLayers() const {
    TMainTool* tool = MainTool();
    return tool ? Quoted(MemberNames(tool->Layers())) : std::string();
}

std::string TVamirPanel::GetActualMap() const { return GetInitialized() ? actualMap_ : std::string(); }

// Only stores the name, and only while there is a world; ShowActualMap looks the map up and
// displays it.
void TVamirPanel::SetActualMap(const std::string& map) {
    if (GetInitialized()) actualMap_ = map;
}

std::string TVamirPanel::GetMaps() const {
    TMainTool* tool = MainTool();
    return tool ? Quoted(MemberNames(tool->Thematic())) : std::string();
}

// Converts the picture's current pixel position, not the centre of the view. The 0 given without a
// projection or picture is also a possible coordinate, so it does not prove failure.
double TVamirPanel::GetWorldX() const {
    TPageProjection* p = Projection();
    return p && obraz_ ? p->PixelToWorldX(obraz_->PixelX()) : 0;
}

double TVamirPanel::GetWorldY() const {
    TPageProjection* p = Projection();
    return p && obraz_ ? p->PixelToWorldY(obraz_->PixelY()) : 0;
}

// The inverse of GetWorldX: it writes the picture's pixel position and only reads the projection,
// whereas SetCenterX writes the projection.
void TVamirPanel::SetWorldX(double x) {
    if (TPageProjection* p = Projection(); p && obraz_) obraz_->NastavPixelX(p->WorldToPixelX(x));
}

void TVamirPanel::SetWorldY(double y) {
    if (TPageProjection* p = Projection(); p && obraz_) obraz_->NastavPixelY(p->WorldToPixelY(y));
}

double TVamirPanel::GetViewScale() const {
    TImageToolManager* images = ImageTool();
    return images ? images->GetScale() : 0;
}

void TVamirPanel::SetViewScale(double scale) {
    if (TImageToolManager* images = ImageTool()) images->SetScale(scale);
}

double TVamirPanel::GetVirtualScale() const {
    TImageToolManager* images = ImageTool();
    // This projection comes from the image tool manager, while Projection() asks the main tool for
    // its own.
    TProjection* p = images ? images->GetProjection() : nullptr;
    return p ? p->GetVirtualScale() : 0;
}

void TVamirPanel::SetVirtualScale(double scale) {
    TImageToolManager* images = ImageTool();
    if (TProjection* p = images ? images->GetProjection() : nullptr) p->SetVirtualScale(scale);
}

double TVamirPanel::GetCenterX() const {
    TPageProjection* p = Projection();
    return p ? p->GetCenterX() : 0;
}

double TVamirPanel::GetCenterY() const {
    TPageProjection* p = Projection();
    return p ? p->GetCenterY() : 0;
}

void TVamirPanel::SetCenterX(double x) {
    if (TPageProjection* p = Projection()) p->SetCenterX(x);
}

void TVamirPanel::SetCenterY(double y) {
    if (TPageProjection* p = Projection()) p->SetCenterY(y);
}

double TVamirPanel::GetViewWidth() const {
    const TWorldBox b = VisibleRect(Projection());
    // The absolute value makes the size independent of the axis direction: limits 500 and 200 give
    // 300. The four limit getters below return their values with no such adjustment.
    return std::fabs(b.MaxX - b.MinX);
}

double TVamirPanel::GetViewHeight() const {
    const TWorldBox b = VisibleRect(Projection());
    return std::fabs(b.MaxY - b.MinY);
}

double TVamirPanel::GetViewMinX() const { return VisibleRect(Projection()).MinX; }
double TVamirPanel::GetViewMaxX() const { return VisibleRect(Projection()).MaxX; }
double TVamirPanel::GetViewMinY() const { return VisibleRect(Projection()).MinY; }
double TVamirPanel::GetViewMaxY() const { return VisibleRect(Projection()).MaxY; }

std::string TVamirPanel::GetServiceDirectory() const {
    TMainTool* tool = MainTool();
    return tool ? tool->Options()->GetServiceDirectory() : std::string();
}

void TVamirPanel::SetServiceDirectory(const std::string& directory) {
    if (TMainTool* tool = MainTool()) tool->Options()->SetServiceDirectory(directory);
}

// Only a TSpaceEntity counts, so this can be false while GetObjectProperty still reads a selected
// element of another type.
bool TVamirPanel::GetIsSelObj() const {
    TMainTool* tool = MainTool();
    return tool && dynamic_cast<TSpaceEntity*>(tool->Selected()) != nullptr;
}

// More than a getter: the active tool is remembered as the one the next SetActiveTool deactivates.
// When no tool is active, the tool remembered before stays.
std::string TVamirPanel::GetActiveTool() {
    TImageToolManager* images = ImageTool();
    if (!images) return {};
    TTool* active = images->GetActiveTool();
    if (!active) return {};
    currentTool_ = active;
    return active->GetName();
}

// Deactivates the old tool, finds or makes the new one, registers it with the manager, connects it
// and activates it, in that order. An empty name only switches the current interactive tool off
// and resets the index and the cursor.
void TVamirPanel::SetActiveTool(const std::string& name) {
    TImageToolManager* images = ImageTool();
    if (!images) return;
    // The remembered tool goes before the manager's active one. If the chosen one is not
    // interactive, current is null and nothing is deactivated.
    auto* current = dynamic_cast<TInteractiveTool*>(currentTool_ ? currentTool_.get() : images->GetActiveTool());
    if (name.empty()) {
        if (!current) return;
        current->Deactivate();
        currentTool_ = nullptr;
        images->SetActiveIndex(-1);
        images->SetImageCursor(0);
        return;
    }
    TTool* tool = images->FindTool(name);
    if (current) {
        current->Deactivate();
        // Naming the current tool again restarts it by deactivating and activating it; its
        // registration and device are left as they are.
        if (current == tool) {
            current->Activate();
            return;
        }
    }
    if (!tool) {
        // A name that matches no tool is tried as a class name. The unique_ptr destroys a made
        // element that turns out not to be an interactive tool.
        const fw::ClassInfo* cls = FindElementClass(name);
        if (!cls) return;
        std::unique_ptr<TElement> made(CreateElementByClassName(name));
        auto* interactive = dynamic_cast<TInteractiveTool*>(made.get());
        if (!interactive) return;
        // Ownership is given up before the manager takes the tool; otherwise the tool would be
        // deleted at the end of this block while still in use.
        made.release();
        tool = images->AddTool(interactive);
    }
    currentTool_ = tool;
    images->SetActiveTool(tool);
    auto* interactive = dynamic_cast<TInteractiveTool*>(tool);
    if (interactive) {
        // It draws on the manager's picture.
        interactive->SetDevice(images->GetDevice());
        interactive->SetManager(images);
    }
    images->SetImageCursor(interactive ? interactive->Cursor() : 0);
    // Activation comes last, when the tool already has its device, its manager and its cursor.
    if (interactive) interactive->Activate();
}

std::string TVamirPanel::GetTools() const {
    TImageToolManager* images = ImageTool();
    if (!images) return {};
    std::vector<std::string> names;
    for (int i = 0; i < images->ToolCount(); ++i)
        if (TTool* t = images->ToolAt(i)) names.push_back(t->GetName());
    return Quoted(names);
}

bool TVamirPanel::GetUseProtocol() const {
    TMainTool* tool = MainTool();
    return tool && tool->UseProtocol;
}

void TVamirPanel::SetUseProtocol(bool use) {
    if (TMainTool* tool = MainTool()) tool->UseProtocol = use;
}

void TVamirPanel::Print() {
    if (TImageToolManager* images = ImageTool()) images->SendMessage(graphics::msg::Print, images);
}

void TVamirPanel::ExploreWorld() {
    if (TMainTool* tool = MainTool()) tool->SendMessage(graphics::msg::ExploreData, tool, World());
}

void TVamirPanel::LoadTools(const std::string& name) {
    if (TMainTool* tool = MainTool()) tool->LoadPackage(name);
}

void TVamirPanel::AddToLayer(const std::string& layer, const std::string& kind, const std::string& path) {
    if (TMainTool* tool = MainTool()) tool->AddToLayer(layer, kind, path);
}

void TVamirPanel::NewLayer(const std::string& name) {
    TMainTool* tool = MainTool();
    TRectEntity* layer = tool ? tool->LayerByName(name) : nullptr;
    if (layer) layer->FreeAll();
}

void TVamirPanel::ClearMap(const std::string& name) {
    if (TMainTool* tool = MainTool()) tool->ClearMap(name);
}

void TVamirPanel::AddToMap(const std::string& map, const std::string& layer) {
    if (TMainTool* tool = MainTool()) tool->AddToMap(map, layer);
}

std::string TVamirPanel::GetObjectProperty(const std::string& name) const {
    TMainTool* tool = MainTool();
    TElement* selected = tool ? tool->Selected() : nullptr;
    return selected ? selected->GetPropertyValue(name) : std::string();
}

void TVamirPanel::SetObjectProperty(const std::string& name, const std::string& value) {
    TMainTool* tool = MainTool();
    if (TElement* selected = tool ? tool->Selected() : nullptr) selected->SetPropertyValue(name, value);
}

// Finding a tool also makes it the remembered one. Setting a property or executing a tool thus
// decides which tool SetActiveTool deactivates next. An unknown name leaves the remembered tool
// unchanged.
TTool* TVamirPanel::ToolByName(const std::string& name) {
    TMainTool* tool = MainTool();
    TTool* found = tool ? tool->FindTool(name) : nullptr;
    if (found) currentTool_ = found;
    return found;
}

void TVamirPanel::CreateTool(const std::string& className, const std::string& name) {
    TMainTool* tool = MainTool();
    // A missing main tool gives a null class too, so the one test below guards both pointers.
    const fw::ClassInfo* cls = tool ? FindElementClass(className) : nullptr;
    if (!cls) return;
    if (TTool* made = tool->CreateTool(*cls, name)) currentTool_ = made;
}

void TVamirPanel::SetToolProperty(const std::string& tool, const std::string& property, const std::string& value) {
    if (TTool* t = ToolByName(tool)) t->SetPropertyValue(property, value);
}

std::string TVamirPanel::GetToolProperty(const std::string& tool, const std::string& property) {
    // Searches the image tool manager, whereas SetToolProperty searches through the main tool. A
    // hit is remembered here as well.
    TImageToolManager* images = ImageTool();
    TTool* t = images ? images->FindTool(tool) : nullptr;
    if (!t) return {};
    currentTool_ = t;
    return t->GetPropertyValue(property);
}

void TVamirPanel::ExecuteTool(const std::string& name) {
    TTool* t = ToolByName(name);
    if (!t) return;
    t->Execute();
    // Reported under the name the caller gave, once the run has returned; an exception from the
    // run skips the report.
    if (OnToolDone) OnToolDone(name);
}

void TVamirPanel::FreeTool(const std::string& name) {
    TMainTool* tool = MainTool();
    // Looked up directly, because ToolByName would make the tool about to be freed the remembered
    // one.
    TTool* t = tool ? tool->FindTool(name) : nullptr;
    if (!t) return;
    // Dropped before the tool is freed, so the panel does not go on referring to it.
    if (currentTool_.get() == t) currentTool_ = nullptr;
    tool->FreeTool(t);
}

void TVamirPanel::PointerEvent(int kind, std::uint8_t button, std::uint8_t shift, int x, int y) {
    TImageToolManager* images = ImageTool();
    if (!images) return;
    static constexpr std::int32_t codes[] = {graphics::msg::MouseMove, graphics::msg::MouseDown,
                                             graphics::msg::MouseUp,   graphics::msg::DragStart,
                                             graphics::msg::DragOver,  graphics::msg::DragDrop,
                                             graphics::msg::DragEnd};
    // The kind is an index into the table: 0 is a move, 2 a button release, 6 the end of a drag. A
    // kind outside 0 to 6 counts as a move, so 9 also reaches the move handler below.
    const std::int32_t code = kind >= 0 && kind < 7 ? codes[kind] : graphics::msg::MouseMove;
    images->PostMouseEvent(code, images, button, shift, x, y, true);
    // The reported position is computed from the picture's own pixel position, not from the x and
    // y passed in.
    if (code == graphics::msg::MouseMove && OnWorldMouseMove) OnWorldMouseMove(this, GetWorldX(), GetWorldY());
}

void TVamirPanel::Resized() {
    if (!GetInitialized() || !obraz_) return;
    obraz_->ZmenVelikostObrazu(obraz_->Sirka(), obraz_->Vyska());
    // The picture takes its new size first, so the redraw works with it. NoReviewOnResize
    // suppresses only the redraw.
    if (!NoReviewOnResize) ReView();
}

void TVamirPanel::ShowActualMap() {
    TMainTool* tool = MainTool();
    if (!tool) return;
    TRectEntity* map = tool->MapByName(actualMap_);
    TImageToolManager* images = tool->ImageTool();
    // An unknown or empty map leaves the manager's present input in place.
    if (!map || map->MemberCount() == 0 || !images) return;
    // The default script is set before the map becomes the input, so that it is already in force
    // when the manager receives the map.
    tool->SetDefaultInterpretScript();
    images->SetInput(map);
}
