/*
 * Turns a five-part text selection into map actions and back. The host writes the selection
 * through the setters, while SetAllByCoords overwrites it with what the finder meets at the world
 * mouse position. Lookup resolves it to a node, which ShowNode zooms to and DrawSelected paints.
 * Lookup works on the weakly held hierarchy that FindHierarchy stored last, so ShowTheForest,
 * ReShowTheForest or FindHierarchy itself has to succeed before a selection can be resolved.
 */
#include "programs/quellan/VostrakPanel.h"

#include <filesystem>

#include "framework/E_Class.h"
#include "framework/Worlds.h"
#include "graphics/Devices.h"
#include "graphics/MsgCodes.h"
#include "graphics/Projection.h"
#include "map/E_Space.h"
#include "map/T_ImgTol.h"
#include "platform/ui/ui.h"
#include "programs/quellan/T_Main.h"
#include "programs/quellan/T_VostSel.h"
#include "programs/quellan/T_Vosthie.h"

namespace stdfs = std::filesystem;

// --- TDrawAreasRecursor -----------------------------------------------------------------

FP_DEFINE_CLASS(TDrawAreasRecursor)

bool TDrawAreasRecursor::ShouldGoInside(TElement* element) {
    // An area is drawn whole with its holes, so its inside is not walked as well.
    return dynamic_cast<TEntity*>(element) && !dynamic_cast<TAreaElement*>(element);
}

// The drawing happens here as a side effect of the question; the answer is false for every
// element.
bool TDrawAreasRecursor::ShouldProcessBefore(TElement* element) {
    auto* area = dynamic_cast<TAreaElement*>(element);
    if (!area || !Device) return false;
    if (auto* lines = dynamic_cast<TPolyLineAreaElement*>(area)) {
        // The area made from the boundary lines is owned here and freed after drawing; when none
        // can be made, nothing is drawn.
        std::unique_ptr<TAreaElement> holed(lines->MakeAreaWithHoles());
        if (holed) Device->PolygonWithHoles(holed.get());
    } else {
        Device->PolygonWithHoles(area);
    }
    return false;
}

// --- TVostrakPanel ----------------------------------------------------------------------

TVostrakPanel::TVostrakPanel(quellan::PanelovyObraz* obraz) : TVamirPanel(obraz) {}

// Defined here because the header only declares TVostSkupina, and unique_ptr needs the complete
// type to delete it.
TVostrakPanel::~TVostrakPanel() = default;

void TVostrakPanel::Init() {
    // The world has to exist before the scripts run in it.
    TVamirPanel::Init();
    for (const char* name : {"SysReg.Qtl", "Model.Qtl"}) {
        const stdfs::path script = quellan::AdresarProgramu() / name;
        // With an error code the test does not throw, so a path that cannot be examined is
        // reported like a missing file.
        std::error_code ec;
        if (stdfs::is_regular_file(script, ec))
            SetScriptName(script.string());
        else
            platform::ui::message("Nelze nalézt soubor " + script.string());
    }
    // A repeated Init keeps the finder it has.
    if (!finder_) finder_ = std::make_unique<TVostSkupina>();
}

void TVostrakPanel::Done() {
    // The finder and the hierarchy are let go before the base class ends the world.
    finder_.reset();
    hierarchy_ = nullptr;
    TVamirPanel::Done();
}

void TVostrakPanel::ForgetHierarchy() { hierarchy_ = nullptr; }

void TVostrakPanel::RenewFinder() {
    if (finder_) finder_ = std::make_unique<TVostSkupina>();
}

// Stores the folder and replaces the finder; reading the map is left to ReadForest.
void TVostrakPanel::SetLHCDir(const std::string& dir) {
    if (!GetInitialized()) return;
    lhcDir_ = dir;
    RenewFinder();
}

void TVostrakPanel::SetLHC(const std::string& v) {
    if (GetInitialized()) lhc_ = v;
}

void TVostrakPanel::SetODDELENI(const std::string& v) {
    if (!GetInitialized()) return;
    // The levels must be written from the top down. With "12" and "A" set, writing "12" again
    // keeps "A", while "13" clears it.
    if (v != odd_) dil_.clear(), por_.clear(), psk_.clear();
    odd_ = v;
}

void TVostrakPanel::SetDILEC(const std::string& v) {
    if (!GetInitialized()) return;
    if (v != dil_) por_.clear(), psk_.clear();
    dil_ = v;
}

void TVostrakPanel::SetPOROST(const std::string& v) {
    if (!GetInitialized()) return;
    if (v != por_) psk_.clear();
    por_ = v;
}

void TVostrakPanel::SetSKUPINA(const std::string& v) {
    if (GetInitialized()) psk_ = v;
}

// A new searcher for each call carries nothing over from an earlier selection.
TElement* TVostrakPanel::Lookup() {
    TRectEntity* hierarchy = hierarchy_.get();
    if (!hierarchy) return nullptr;
    TVostHier hier;
    hier.SetInput(hierarchy);
    hier.SetLHC(lhc_);
    hier.SetOdd(odd_);
    hier.SetDil(dil_);
    hier.SetPor(por_);
    hier.SetPSK(psk_);
    hier.Execute();
    return hier.GetOutput();
}

// Leaves hierarchy_ as it was; FindHierarchy has to be called afterwards to pick up what was read.
void TVostrakPanel::ReadForest() {
    if (lhcDir_.empty()) return;
    TVostNacti read;
    read.Directory = lhcDir_;
    read.Execute();
}

TRectEntity* TVostrakPanel::FindHierarchy() {
    TEntity* data = quellan::ObjectModelEntity("DATA");
    if (!data) {
        platform::ui::message("Není nalezen objekt DATA");
        return nullptr;
    }
    auto* hierarchy = dynamic_cast<TRectEntity*>(data->FindByName("HIERARCHY"));
    if (!hierarchy) {
        platform::ui::message("Není nalezen objekt HIERARCHY");
        return nullptr;
    }
    // Stored only on success, so a failed search keeps the hierarchy known before.
    hierarchy_ = hierarchy;
    return hierarchy;
}

void TVostrakPanel::ShowNode() {
    TElement* node = Lookup();
    // The cast fails both for no node and for a node without a rectangle; either way there is
    // nothing to zoom to.
    auto* rect = dynamic_cast<TRectEntity*>(node);
    if (!rect) {
        platform::ui::message("Lesnický objekt " + lhc_ + " " + odd_ + " " + dil_ + " " + por_ + " " + psk_ +
                              "\r\nnení v mapě nalezen");
        return;
    }
    ShowActualMap();
    if (TPageProjection* p = Projection())
        p->ZoomToRect({rect->GetMinX(), rect->GetMinY(), rect->GetMaxX(), rect->GetMaxY()});
}

void TVostrakPanel::ShowTheForest() {
    if (!GetInitialized()) return;
    SetBusy(true);
    // Clears the busy flag on every way out, exceptions included; while it is set, SetAllByCoords
    // leaves the selection alone.
    struct Konec {
        TVostrakPanel* p;
        ~Konec() { p->SetBusy(false); }
    } konec{this};
    RenewFinder();
    // The selection is copied before the reading and put back after it, from the top level down,
    // because a changed upper level clears those below it.
    const std::string lhc = lhc_, odd = odd_, dil = dil_, por = por_, psk = psk_;
    try {
        TRectEntity* known = hierarchy_.get();
        if (!known || known->MemberCount() == 0) ReadForest();
    } catch (const std::exception&) {
        // After a failure the known hierarchy is dropped and the reading tried once more; a second
        // exception goes to the caller.
        hierarchy_ = nullptr;
        ReadForest();
    }
    SetLHC(lhc);
    SetODDELENI(odd);
    SetDILEC(dil);
    SetPOROST(por);
    SetSKUPINA(psk);
    if (!FindHierarchy()) return;
    ShowNode();
}

// Shows the selection in the hierarchy already in the world, without reading the folder.
void TVostrakPanel::ReShowTheForest() {
    if (!GetInitialized()) return;
    TRectEntity* hierarchy = FindHierarchy();
    if (!hierarchy) return;
    if (hierarchy->MemberCount() == 0) {
        platform::ui::message("Objekt HIERARCHY je prázdný");
        return;
    }
    ShowNode();
}

void TVostrakPanel::ShowAll() {
    if (!GetInitialized()) return;
    RenewFinder();
    TElement* data = quellan::DataMember("HIERARCHY");
    auto* hierarchy = dynamic_cast<TRectEntity*>(data);
    if (!hierarchy) return;
    ShowActualMap();
    if (TPageProjection* p = Projection())
        p->ZoomToRect({hierarchy->GetMinX(), hierarchy->GetMinY(), hierarchy->GetMaxX(), hierarchy->GetMaxY()});
    ReView();
}

void TVostrakPanel::SetAllByCoords() {
    // busy_ starts as true, so points are ignored until the flag is first cleared.
    if (!GetInitialized() || GetBusy() || !finder_ || finder_->GetBusy()) return;
    finder_->SetInput(hierarchy_.get());
    finder_->X = GetWorldX();
    finder_->Y = GetWorldY();
    // The finder is reused, so an earlier hit must not count for this point.
    finder_->Found = false;
    finder_->Execute();
    if (finder_->Found) {
        lhc_ = finder_->GetLHC();
        odd_ = finder_->GetODD();
        dil_ = finder_->GetDIL();
        por_ = finder_->GetPOR();
        psk_ = finder_->GetPSk();
    } else {
        lhc_.clear(), odd_.clear(), dil_.clear(), por_.clear(), psk_.clear();
    }
}

void TVostrakPanel::DrawSelected(platform::gfx::TColor colour, platform::gfx::TBrushStyle brush,
                                 platform::gfx::TPenMode pen) {
    TImageToolManager* images = ImageTool();
    auto* device = images ? dynamic_cast<TCanvasDevice*>(images->GetDevice()) : nullptr;
    if (!device) return;
    device->SetBrush({colour, brush});
    // Only the mode of the current pen changes; its other settings are kept.
    platform::gfx::Pen p = device->Pen() ? *device->Pen() : platform::gfx::Pen{};
    p.mode = pen;
    device->SetPen(p);
    TDrawAreasRecursor draw;
    draw.Device = device;
    draw.SetInput(Lookup());
    draw.Execute();
    // Sent after the drawing, so that the image tool manager learns its picture has changed.
    images->SendMessage(graphics::msg::ImageChanged, images);
}

namespace quellan {
void registerVostrakPanel() { RegisterElementClass(TDrawAreasRecursor::staticClass()); }
}  // namespace quellan
