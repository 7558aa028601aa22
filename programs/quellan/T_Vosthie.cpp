/*
 * Finds nodes of the forest hierarchy by designation or by world point, and strips blanks from
 * designations. The lookup by designation keeps one found node per level and searches a level only
 * under the node of the level above, so the levels must be written from the unit downwards. The
 * lookup by point walks the tree, rules out branches by their rectangles, and keeps the area it
 * hits so that the next point inside it needs no walk. The mouse tool runs this finder on mouse
 * moves and keeps the result, on which a later click depends.
 */
#include "programs/quellan/T_Vosthie.h"

#include "framework/E_Class.h"
#include "graphics/Geometry.h"
#include "map/E_Space.h"
#include "platform/ui/ui.h"
#include "programs/quellan/T_VostSel.h"
#include "programs/quellan/e_LHCModel.h"

// --- TVostHier -------------------------------------------------------------------------

FP_DEFINE_CLASS(TVostHier,
    fw::prop<&Self::GetLHC, &Self::SetLHC>("LHC").notStored(),
    fw::prop<&Self::GetOdd, &Self::SetOdd>("Odd").notStored(),
    fw::prop<&Self::GetDil, &Self::SetDil>("Dil").notStored(),
    fw::prop<&Self::GetPor, &Self::SetPor>("Por").notStored(),
    fw::prop<&Self::GetPSK, &Self::SetPSK>("PSK").notStored())

std::string TVostHier::NameOf(int level) const {
    TElement* node = found_[level].get();
    return node ? node->GetName() : std::string();
}

// Clears this level and the deeper ones before searching, so nodes of another branch cannot
// survive a change higher up. Writing Dil (level 2), for example, empties entries 2 to 4 and
// searches under entry 1. When that parent is null or not an entity, the level stays empty and
// reads as an empty name.
void TVostHier::Find(int level, const std::string& name) {
    for (int i = level; i < 5; ++i) found_[i].reset();
    TElement* parent = level == 0 ? GetInput() : found_[level - 1].get();
    auto* entity = dynamic_cast<TEntity*>(parent);
    if (!entity) return;
    found_[level] = entity->FindByName(name);
}

// Stops at the first gap, so a node counts only when the levels above it are present.
TElement* TVostHier::Deepest() const {
    TElement* deepest = nullptr;
    for (const auto& f : found_) {
        if (!f) break;
        deepest = f.get();
    }
    return deepest;
}

void TVostHier::DoExecute() {
    TTool::DoExecute();
    SetOutput(Deepest());
}

// --- TVostSkupina ----------------------------------------------------------------------

FP_DEFINE_CLASS(TVostSkupina,
    fw::field<&Self::X>("X"),
    fw::field<&Self::Y>("Y"),
    fw::field<&Self::Found>("Found"),
    fw::ro<&Self::GetKeptArea>("KeptArea").notStored(),
    fw::ro<&Self::GetLHC>("LHC").notStored(),
    fw::ro<&Self::GetODD>("ODD").notStored(),
    fw::ro<&Self::GetDIL>("DIL").notStored(),
    fw::ro<&Self::GetPOR>("POR").notStored(),
    fw::ro<&Self::GetPSk>("PSk").notStored(),
    fw::ro<&Self::GetOutString>("OutString").notStored(),
    fw::ro<&Self::GetPSKObject>("PSKObject").notStored())

TVostSkupina::~TVostSkupina() = default;

TAreaElement* TVostSkupina::GetKeptArea() const { return kept_.get(); }

std::string TVostSkupina::Attribute(const char* name) const {
    TAreaElement* area = found_.get();
    // Found is tested beside the pointer because found_ may still hold the previous area; clearing
    // the public Found is enough to make the attributes read empty.
    return area && Found ? area->GetPropertyValue(name) : std::string();
}

// Values 101, 12, B, a and 3 give "101 12Ba 3". Without a result the string still holds the two
// blanks.
std::string TVostSkupina::GetOutString() const {
    return GetLHC() + " " + GetODD() + GetDIL() + GetPOR() + " " + GetPSk();
}

TRectEntity* TVostSkupina::GetPSKObject() const { return Found ? keptGroup_.get() : nullptr; }

void TVostSkupina::DropKept() {
    kept_.reset();
    keptOwned_.reset();
}

bool TVostSkupina::TestArea(TAreaElement* area) {
    // A polyline area is tested through a temporary area that respects its holes. On a hit the
    // temporary is kept for the next quick test, while found_ refers to the layer's own area, from
    // which the attributes are read.
    if (auto* lines = dynamic_cast<TPolyLineAreaElement*>(area)) {
        std::unique_ptr<TAreaElement> ring(lines->MakeAreaWithHoles());
        if (!ring || !ring->ContainsPoint(X, Y)) return false;  // the temporary area goes
        keptOwned_ = std::move(ring);
        kept_ = keptOwned_.get();
    } else {
        if (!area->ContainsPoint(X, Y)) return false;
        keptOwned_.reset();
        kept_ = area;
    }
    found_ = area;
    keptGroup_ = candidate_.get();
    return true;
}

bool TVostSkupina::Search(TElement* element, bool belowGroup) {
    if (!element) return false;
    if (auto* area = dynamic_cast<TAreaElement*>(element)) {
        // The rectangle first (borders included), then the outline and holes.
        return static_cast<TRectEntity*>(area)->ContainsPoint(X, Y) && TestArea(area);
    }
    auto* entity = dynamic_cast<TEntity*>(element);
    if (!entity) return false;
    auto* rect = dynamic_cast<TRectEntity*>(entity);
    bool groupHere = belowGroup;
    // Only a rectangle with a valid extent can rule out its branch; without one the members are
    // still walked. Below a stand group a valid rectangle must also be named GEOMETRY. Areas were
    // dealt with above and need no such name.
    if (rect && rect->IsValid()) {
        if (!rect->ContainsPoint(X, Y)) return false;
        if (belowGroup && rect->GetName() != "GEOMETRY") return false;
    }
    // The candidate is what a hit records as its group. Inside a stand group it is left alone, so
    // the GEOMETRY entity does not replace the group.
    if (dynamic_cast<e_LHCModel::TPorostniSkupina*>(entity)) {
        candidate_ = rect;
        groupHere = true;
    } else if (rect && !belowGroup) {
        candidate_ = rect;
    }
    const std::vector<TElement*> members = entity->Members();
    // The first hit ends the walk, so where areas overlap the member order decides.
    for (TElement* m : members)
        if (Search(m, groupHere)) return true;
    return false;
}

void TVostSkupina::DoExecute() {
    // A nested call returns at once and leaves Found and the output as they are. The guard below
    // clears the flag on every way out, exceptions included.
    if (running_) return;
    running_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    TTool::DoExecute();
    Found = false;
    // The area found last is tried first.
    if (TAreaElement* kept = kept_.get(); kept && found_) {
        // The kept area may be the temporary one, so the output is found_. The group recorded with
        // it needs no update.
        if (static_cast<TRectEntity*>(kept)->ContainsPoint(X, Y) && kept->ContainsPoint(X, Y)) {
            Found = true;
            SetOutput(found_.get());
            return;
        }
    }
    DropKept();
    found_.reset();
    if (Search(GetInput(), false)) {
        Found = true;
        SetOutput(found_.get());
    } else {
        SetOutput(nullptr);
    }
}

// --- blanks ------------------------------------------------------------------------------

namespace quellan {

namespace {
std::string WithoutBlanks(std::string name) {
    std::erase(name, ' ');
    return name;
}

// Walks through entities of any type, so the levels are met at whatever depth they lie. Stand
// groups are renamed but not entered, and a unit keeps its blanks. Only the space character goes:
// "12 B" becomes "12B".
void RemoveBlanks(TEntity* node) {
    const std::vector<TElement*> members = node->Members();
    for (TElement* m : members) {
        const bool level = dynamic_cast<e_LHCModel::TOddeleni*>(m) || dynamic_cast<e_LHCModel::TDilec*>(m) ||
                           dynamic_cast<e_LHCModel::TPorost*>(m) || dynamic_cast<e_LHCModel::TPorostniSkupina*>(m);
        if (level && m->GetName().find(' ') != std::string::npos) m->SetName(WithoutBlanks(m->GetName()));
        if (dynamic_cast<e_LHCModel::TPorostniSkupina*>(m)) continue;
        if (auto* entity = dynamic_cast<TEntity*>(m)) RemoveBlanks(entity);
    }
}
}  // namespace

void OdstranMezeryVHierarchii() {
    TEntity* data = ObjectModelEntity("DATA");
    if (!data) {
        platform::ui::message("Není nalezen objekt DATA");
        return;
    }
    auto* hierarchy = dynamic_cast<TEntity*>(data->FindByName("HIERARCHY"));
    if (!hierarchy) {
        platform::ui::message("Není nalezen objekt HIERARCHY");
        return;
    }
    RemoveBlanks(hierarchy);
}

}  // namespace quellan

// --- TPSKSelector -------------------------------------------------------------------------

FP_DEFINE_CLASS(TPSKSelector)

TPSKSelector::TPSKSelector() : finder_(std::make_unique<TVostSkupina>()) {
    // The input may still be null here; MouseMove asks again until there is a hierarchy.
    finder_->SetInput(quellan::DataMember("HIERARCHY"));
}

TPSKSelector::~TPSKSelector() = default;

void TPSKSelector::MouseMove(TVamirMouseEvent& event, bool& handled) {
    double x = 0, y = 0;
    if (WorldPoint(event, x, y) && !finder_->GetBusy()) {
        if (!finder_->GetInput()) finder_->SetInput(quellan::DataMember("HIERARCHY"));
        finder_->X = x;
        finder_->Y = y;
        // Cleared before the run because a nested run returns without touching Found, and an old
        // true would pass for a hit.
        finder_->Found = false;
        finder_->Execute();
        found_ = finder_->Found;
        if (found_)
            panels_ = {finder_->GetLHC(), finder_->GetODD(), finder_->GetDIL(), finder_->GetPOR(), finder_->GetPSk()};
        else
            panels_.assign(5, std::string());
        if (TFormToolManager* manager = GetManager(); manager && manager->Form())
            manager->Form()->SetCoordinates(panels_[0] + " " + panels_[1],
                                            panels_[2] + " " + panels_[3] + " " + panels_[4]);
    }
    TAreaSelector::MouseMove(event, handled);
}

void TPSKSelector::MouseUp(TVamirMouseEvent& event, bool& handled) {
    if (event.Button != 0) return;  // another button is not the selector's
    handled = true;
    // found_ dates from the last move that gave a world point. A left click without a hit is
    // consumed but selects nothing.
    if (!found_) return;
    try {
        // The hierarchy is looked up anew for each selection. An exception from here ends in a
        // message instead of leaving the event handler.
        SetInput(quellan::DataMember("HIERARCHY"));
        TAreaSelector::MouseUp(event, handled);
    } catch (const std::exception& e) {
        platform::ui::message(std::string("Hledač porostní skupiny: ") + e.what(), platform::ui::Kind::Error);
    }
}
