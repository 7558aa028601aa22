/*
 * Renders a page and the models shown by the views on it. The page renderer draws the page's own
 * rectangle and has a sub-interpret for each kind of member, the view renderer among them. The
 * view renderer borrows the page's projection and draw rectangle, sets them to the view's centre,
 * scale and angle, and runs a universal interpret over the model on the same device. Two guards
 * then detach that interpret and put the page state back, in that order.
 */
#include "map/I_view.h"

#include <algorithm>
#include <memory>

#include "framework/E_Class.h"
#include "graphics/RasterFiles.h"
#include "graphics/SimpleInterprets.h"
#include "map/E_desktp.h"
#include "map/E_view.h"
#include "map/T_tiscre.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;

FP_DEFINE_CLASS(TViewInterpret,
    fw::prop<[](TViewInterpret& o) -> TElement* { return o.GetInterpretScript(); },
             [](TViewInterpret& o, TElement* s) { o.SetInterpretScript(s); }>("InterpretScript").notStored(),
    fw::ro<&Self::GetInterpret>("Interpret").notStored())
FP_DEFINE_CLASS(TDesktopInterpret)

namespace {

// The page state a view changes while its model is drawn, put back when the
// drawing ends, whichever way it ends.
class PageStateGuard {
public:
    // Needs a device with a projection, which ProcessElement checks first. The page may be null;
    // its fields are then neither read nor written back. Both pointers are borrowed and must
    // outlive the guard.
    explicit PageStateGuard(TDevice& device) : page_(device.Page()), projection_(device.Projection()) {
        if (page_) {
            drawRect_ = page_->DrawRect;
            useDrawRect_ = page_->UseDrawRect;
            centerOnDrawRect_ = page_->CenterOnDrawRect;
        }
        centre_ = {projection_->GetCenterX(), projection_->GetCenterY()};
        scale_ = projection_->GetScale();
        virtualScale_ = projection_->GetVirtualScale();
        angle_ = projection_->GetAngle();
        rotateX_ = projection_->RotateCenterX;
        rotateY_ = projection_->RotateCenterY;
    }
    ~PageStateGuard() {
        if (page_) {
            page_->DrawRect = drawRect_;
            page_->UseDrawRect = useDrawRect_;
            page_->CenterOnDrawRect = centerOnDrawRect_;
        }
        // The page has its own draw rectangle back before Setup receives it. The remaining values
        // follow Setup, in the same order as when the view's were set.
        projection_->Setup(centre_, page_, scale_);
        projection_->SetVirtualScale(virtualScale_);
        projection_->SetAngle(angle_);
        projection_->RotateCenterX = rotateX_;
        projection_->RotateCenterY = rotateY_;
    }
    PageStateGuard(const PageStateGuard&) = delete;
    PageStateGuard& operator=(const PageStateGuard&) = delete;

private:
    T_Page* page_;
    TPageProjection* projection_;
    TRect drawRect_;
    bool useDrawRect_ = false;
    bool centerOnDrawRect_ = false;
    TWorldPoint centre_;
    double scale_ = 0, virtualScale_ = 0, angle_ = 0, rotateX_ = 0, rotateY_ = 0;
};

// Detaches the universal interpret from the device when the drawing ends.
struct DetachGuard {
    TInterpret* interpret;
    ~DetachGuard() {
        if (interpret) interpret->DetachDevice();
    }
};

}  // namespace

// --- TViewInterpret ----------------------------------------------------------------------------

TUniversalInterpret* TViewInterpret::GetInterpret() {
    // The member is only a weak reference; the object itself is handed on as a sub-interpret.
    // Should it be gone, the next call makes and attaches another.
    if (!universal_) {
        auto* universal = new TUniversalInterpret();
        universal_ = universal;
        SetNextSubInterpret(universal);
    }
    return universal_.get();
}

TInterpretScript* TViewInterpret::GetInterpretScript() {
    TUniversalInterpret* universal = GetInterpret();
    if (!universal->GetScript()) {
        // The creator lives only in this block, so its script is taken out of it before it is
        // destroyed. Later calls find the script set and do not build it again.
        TUniversalFerumScriptCreator creator;
        creator.Execute();
        universal->SetScript(creator.TakeScript());
    }
    return universal->GetScript();
}

void TViewInterpret::SetInterpretScript(TElement* script) {
    // Null fails the cast as well, so a script can be replaced here but not cleared.
    if (auto* s = dynamic_cast<TInterpretScript*>(script)) GetInterpret()->SetScript(s);
}

bool TViewInterpret::IsItsClass(TElement* element) { return dynamic_cast<TView*>(element) != nullptr; }

// Containers are entered to find the views in them, but a view is not: its model is drawn by the
// universal interpret in ProcessElement.
bool TViewInterpret::ShouldGoInside(TElement* element) {
    return dynamic_cast<TEntity*>(element) && !dynamic_cast<TView*>(element) && !dynamic_cast<TText*>(element);
}

bool TViewInterpret::ShouldProcessBefore(TElement* element) { return IsItsClass(element); }

void TViewInterpret::ProcessElement(TElement* element) {
    auto* view = dynamic_cast<TView*>(element);
    TDevice* device = GetDevice();
    if (!view || !device || !device->Projection()) return;
    if (gfx::Brush* brush = device->Brush()) {
        brush->color = gfx::clWhite;
        brush->style = gfx::bsSolid;
    }
    if (gfx::Pen* pen = device->Pen()) {
        pen->width = 0;
        pen->style = gfx::psDot;
        pen->color = 0xC0C0C0;
    }
    TPageProjection* projection = device->Projection();
    T_Page* page = device->Page();
    const TWorldBox visible = projection->VisibleDrawRect();
    const TWorldBox box = view->Box();
    // The part of the view that shows on the page, in page coordinates. In X, a view from 0 to 100
    // and a visible range from 60 to 200 give 60 to 100.
    const TWorldBox common{std::max(box.MinX, visible.MinX), std::max(box.MinY, visible.MinY),
                           std::min(box.MaxX, visible.MaxX), std::min(box.MaxY, visible.MaxY)};
    // Without an overlap a minimum exceeds its maximum: a visible range from 150 to 200 would give
    // 150 to 100 for that view. Edges that merely touch still pass.
    if (!page || common.MinX > common.MaxX || common.MinY > common.MaxY) return;

    // Must stand before the first change to the page or projection. It restores them on each way
    // out below, also when there is no model.
    PageStateGuard restore(*device);
    // These three pixel values have to be taken while the projection still maps page coordinates.
    // After the Setup calls below it maps model coordinates.
    const TRect commonPixels = projection->WorldBoxToPixelRect(common);
    const TPoint commonCentre =
        projection->WorldToPixel((common.MinX + common.MaxX) / 2, (common.MinY + common.MaxY) / 2);
    const TRect viewPixels = projection->WorldBoxToPixelRect(box);

    // The rectangle of the whole view comes first, so that the model is placed relative to the
    // full view and not to its visible part.
    page->DrawRect = viewPixels;
    page->UseDrawRect = true;
    page->CenterOnDrawRect = true;

    TUniversalInterpret* universal = GetInterpret();
    // Called for its effect: it gives the interpret the default script when none has been set.
    GetInterpretScript();
    universal->Printing = Printing;
    universal->SetInput(view->GetModel());

    view->SetModelCenterX(view->GetModelCenterX());
    view->SetModelCenterY(view->GetModelCenterY());
    TViewProjection* vp = view->Projection();
    // The scale of the view within the page and that of the page multiply: 1000 and 2 give 2000.
    const double combined = vp->GetScale() * projection->GetScale();
    projection->Setup({vp->GetCenterX(), vp->GetCenterY()}, page, combined);
    projection->SetAngle(vp->GetAngle());
    projection->RotateCenterX = vp->RotateCenterX;
    projection->RotateCenterY = vp->RotateCenterY;
    projection->SetVirtualScale(vp->GetVirtualScale());

    // Finds the model point that lies under the middle of the visible part. If the view covers
    // pixels 0 to 400 and 240 to 400 are visible, that is the point under pixel 320.
    double mx = projection->PixelToWorldX(commonCentre.X), my = projection->PixelToWorldY(commonCentre.Y);
    device->RotateFromDevice(mx, my);
    // The rectangle shrinks to the visible part and the centre moves to the matching point. The
    // two changes belong together: in the example the middle of 240 to 400 is again 320, so the
    // model keeps its place while the rest is cut off.
    page->DrawRect = commonPixels;
    projection->Setup({mx, my}, page, combined);

    if (!universal->GetInput()) return;
    // Declared after the state guard and so destroyed before it: the interpret lets go of the
    // device before the page state returns. It also stands before the attach, so an exception from
    // there on still detaches.
    DetachGuard detach{universal};
    universal->AttachDevice(device);
    universal->Execute();
}

// --- TDesktopInterpret -------------------------------------------------------------------------

TDesktopInterpret::TDesktopInterpret() {
    SetNextSubInterpret(new TSelectedElementInterpret());
    SetNextSubInterpret(new TDrawRectInterpret());
    SetNextSubInterpret(new TViewInterpret());
    SetNextSubInterpret(new TTextInterpret());
    SetNextSubInterpret(new TTextBlockInterpret());
    SetNextSubInterpret(new TBMPFileInterpret());
}

bool TDesktopInterpret::IsItsClass(TElement* element) { return dynamic_cast<TDesktop*>(element) != nullptr; }

// As in TViewInterpret, the walk stops at views and texts, whose content is left to their own
// renderers.
bool TDesktopInterpret::ShouldGoInside(TElement* element) {
    return dynamic_cast<TEntity*>(element) && !dynamic_cast<TView*>(element) && !dynamic_cast<TText*>(element);
}

bool TDesktopInterpret::ShouldProcessBefore(TElement* element) {
    return dynamic_cast<TSelectedElement*>(element) || dynamic_cast<TText*>(element) ||
           dynamic_cast<TDrawRectangle*>(element) || dynamic_cast<TGraphicFileElement*>(element);
}

void TDesktopInterpret::ProcessElement(TElement* element) {
    auto* page = dynamic_cast<TDesktop*>(element);
    TDevice* device = GetDevice();
    // Anything but a page goes to the base class, and so does a page when there is no device.
    if (!page || !device) {
        TInterpret::ProcessElement(element);
        return;
    }
    if (gfx::Brush* brush = device->Brush()) {
        brush->color = page->BrushColor;
        brush->style = page->BrushStyle;
    }
    if (gfx::Pen* pen = device->Pen()) {
        pen->style = page->PenStyle;
        pen->color = page->PenColor;
    }
    // The width goes through the device and not straight onto the pen, so it is set even when the
    // device answers no pen.
    device->SetPenWidth(page->PenWidth);
    device->Rectangle(page->GetMinX(), page->GetMinY(), page->GetMaxX(), page->GetMaxY());
}

void TDesktopInterpret::DoExecute() {
    // Event handlers can run here, before the drawing starts, so the state they leave is what gets
    // drawn.
    platform::ui::processEvents();
    TInterpret::DoExecute();
}

namespace map {
void registerPageRenderers() {
    for (const fw::ClassInfo* cls : {&TViewInterpret::staticClass(), &TDesktopInterpret::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
