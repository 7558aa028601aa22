/*
 * Maps a rectangle on paper to a rectangle of a model and replaces the model that a view shows.
 * The view holds its projection, model and model script as child elements, with weak pointers to
 * the first two, and the projection points back to the view for the paper size. A centre asked of
 * a view goes through its control view when there is one and is written to the projection, so
 * ModelBox reads the centre again before it takes the visible rectangle. BuildFromScript passes
 * that rectangle to the creator and takes over the model that comes back.
 */
#include "map/E_view.h"

#include <algorithm>
#include <memory>

#include "framework/E_Class.h"
#include "framework/Worlds.h"
#include "map/ModelCreator.h"
#include "map/ModelScript.h"

namespace gfx = platform::gfx;

FP_DEFINE_CLASS(TViewProjection)
FP_DEFINE_CLASS(TView,
    fw::prop<&Self::GetModel, &Self::SetModel>("Model").notStored(),
    fw::field<&Self::ControlViewName>("ControlViewName"),
    fw::field<&Self::ModelDeltaX>("ModelDeltaX"),
    fw::field<&Self::ModelDeltaY>("ModelDeltaY"),
    fw::field<&Self::ReadAfter>("ReadAfter"),
    fw::prop<&Self::GetModelScript, &Self::SetModelScript>("ModelScript").notStored(),
    fw::prop<&Self::GetModelCenterX, &Self::SetModelCenterX>("ModelCenterX").notStored(),
    fw::prop<&Self::GetModelCenterY, &Self::SetModelCenterY>("ModelCenterY").notStored(),
    fw::prop<&Self::GetScale, &Self::SetScale>("Scale").notStored(),
    fw::prop<&Self::GetVirtualScale, &Self::SetVirtualScale>("VirtualScale").notStored(),
    fw::prop<&Self::GetAngle, &Self::SetAngle>("Angle").notStored(),
    fw::prop<&Self::GetRotateCenterX, &Self::SetRotateCenterX>("RotateCenterX").notStored(),
    fw::prop<&Self::GetRotateCenterY, &Self::SetRotateCenterY>("RotateCenterY").notStored(),
    fw::ro<&Self::GetModelMinX>("ModelMinX").notStored(),
    fw::ro<&Self::GetModelMaxX>("ModelMaxX").notStored(),
    fw::ro<&Self::GetModelMinY>("ModelMinY").notStored(),
    fw::ro<&Self::GetModelMaxY>("ModelMaxY").notStored(),
    fw::wo<&Self::SetReadModel>("ReadModel").notStored())

// --- TViewProjection ---------------------------------------------------------------------------

void TViewProjection::SetView(TView* view) {
    view_ = view;
    Update();
}

// The origin lies half the paper size, times the scale, to the left of and below the centre:
// centre 1000, width 0.2 and scale 10000 give oX_ = 1000 - 0.1 * 10000 = 0.
void TViewProjection::Update() {
    TView* view = View();
    if (!view) return;
    k_ = scale_;
    oX_ = centerX_ - view->GetWidth() / 2 * k_;
    oY_ = centerY_ - view->GetHeight() / 2 * k_;
}

TWorldBox TViewProjection::VisiblePageRect() {
    TView* view = View();
    if (scale_ == 0 || !view) return {};
    // The view's size may have changed since the last setter ran, so the origin is worked out
    // afresh.
    Update();
    return {oX_, oY_, oX_ + k_ * view->GetWidth(), oY_ + k_ * view->GetHeight()};
}

void TViewProjection::SetCenter(const TWorldPoint& centre) {
    centerX_ = centre.x;
    centerY_ = centre.y;
    Update();
}
void TViewProjection::SetCenterX(double x) {
    centerX_ = x;
    Update();
}
void TViewProjection::SetCenterY(double y) {
    centerY_ = y;
    Update();
}
void TViewProjection::SetScale(double scale) {
    scale_ = scale;
    Update();
}

void TViewProjection::ZoomToRect(const TWorldBox& box) {
    TView* view = View();
    if (!view || view->GetWidth() <= 0 || view->GetHeight() <= 0) return;
    centerX_ = (box.MinX + box.MaxX) / 2;
    centerY_ = (box.MinY + box.MaxY) / 2;
    // The larger ratio wins, so the box fits both ways: 2000 by 1000 in a view of 0.2 by 0.2 gives
    // 10000 and 5000, and the scale becomes 10000. A box of zero width and height gives scale 0,
    // for which VisiblePageRect returns a zero box.
    scale_ = std::max((box.MaxX - box.MinX) / view->GetWidth(), (box.MaxY - box.MinY) / view->GetHeight());
    Update();
}

// --- TView -------------------------------------------------------------------------------------

TView::TView() {
    BrushColor = gfx::clWhite;
    BrushStyle = gfx::bsClear;
    PenStyle = gfx::psDot;
    PenColor = 0xC0C0C0;
    Projection();
}

TView::TView(std::string name) : TView() { SetName(std::move(name)); }

TViewProjection* TView::Projection() {
    // A projection that is already a child is adopted before a new one is made, so the view does
    // not end up with two.
    if (!projection_) {
        auto* projection = FindByClass<TViewProjection>();
        if (!projection) {
            projection = new TViewProjection();
            AddElement(projection);
        }
        projection_ = projection;
        projection->SetView(this);
    }
    return projection_.get();
}

void TView::SetModel(TElement* model) {
    TElement* previous = model_.get();
    if (previous == model) return;
    // The pointer moves to the new model before the old one is freed, so GetModel does not return
    // an element that is going away. Null just drops the model.
    model_ = model;
    if (previous) FreeElement(previous);
    if (model) AddElement(model);
}

TView* TView::ControlView() {
    // Only the first owner is searched, and a name that leads back to this view counts as no
    // control view.
    if (ControlViewName.empty() || GetOwnersCount() == 0) return nullptr;
    TEntity* owner = GetOwner(0);
    auto* view = owner ? dynamic_cast<TView*>(owner->FindByName(ControlViewName)) : nullptr;
    return view == this ? nullptr : view;
}

double TView::GetModelCenterX() {
    TViewProjection* projection = Projection();
    TView* control = following_ ? nullptr : ControlView();
    if (!control) return projection->GetCenterX();
    // The flag ends the recursion when control views form a ring: A asks B, B asks A, and A,
    // already marked, answers with its stored centre. With 100 stored in A and deltas of 10 for A
    // and 5 for B, B gets 105 and A gets 115.
    following_ = true;
    const double x = control->GetModelCenterX() + ModelDeltaX;
    following_ = false;
    projection->SetCenterX(x);
    return x;
}

double TView::GetModelCenterY() {
    TViewProjection* projection = Projection();
    TView* control = following_ ? nullptr : ControlView();
    if (!control) return projection->GetCenterY();
    following_ = true;
    const double y = control->GetModelCenterY() + ModelDeltaY;
    following_ = false;
    projection->SetCenterY(y);
    return y;
}

TWorldBox TView::ModelBox() {
    TViewProjection* projection = Projection();
    if (projection->GetScale() == 0) return {};
    projection->SetCenterX(GetModelCenterX());
    projection->SetCenterY(GetModelCenterY());
    return projection->VisiblePageRect();
}

// Reading the script creates it when missing. BuildFromScript therefore uses FindByClass, which
// lets it stop when there is none.
TModelScript* TView::GetModelScript() {
    if (auto* script = FindByClass<TModelScript>()) return script;
    auto* script = new TModelScript();
    script->SetName("Model Script");
    AddElement(script);
    return script;
}

void TView::SetModelScript(TModelScript* script) {
    TModelScript* previous = FindByClass<TModelScript>();
    if (previous == script) return;
    if (previous) FreeElement(previous);
    if (script) AddElement(script);
}

void TView::MakeEmptyModel() { SetModel(new TRectEntity("Předmět zájmu")); }

void TView::BuildFromScript() {
    const TWorldBox visible = ModelBox();
    auto* script = FindByClass<TModelScript>();
    if (!script) return;
    TViewProjection* projection = Projection();
    auto creator = std::make_unique<TModelByScriptCreator>();
    creator->SetInput(script);
    // The limits are handed over only while the projection is OK. Otherwise the creator keeps its
    // own, and the view is centred on the finished model at the end.
    if (projection->IsOK()) {
        creator->MinX = visible.MinX;
        creator->MinY = visible.MinY;
        creator->MaxX = visible.MaxX;
        creator->MaxY = visible.MaxY;
    }
    creator->CutLayer = true;
    creator->Execute();
    if (TRectEntity* built = creator->Result()) {
        // The model outlives the creator: it leaves the creator's members before the creator goes.
        AddElement(built);
        // The view already holds the model here, so it has an owner throughout the move.
        creator->RemoveElement(built);
        built->SetName("VIEWMODEL");
        TElement* previous = model_.get();
        // Set directly because the model is already a member; SetModel would add it a second time.
        model_ = built;
        if (previous && previous != built) FreeElement(previous);
    }
    creator.reset();
    if (!projection->IsOK())
        if (auto* model = dynamic_cast<TRectEntity*>(GetModel()); model && model->IsValid())
            projection->SetCenter({model->CenterX(), model->CenterY()});
}

// With false nothing is built, yet a view named "VEKTOR" still hands over the model it has.
void TView::SetReadModel(bool read) {
    if (read) BuildFromScript();
    if (GetName() == "VEKTOR")
        if (TWorld* world = World())
            if (auto* model = dynamic_cast<TOwnerElement*>(GetModel())) world->SetTestElement(model);
}

namespace map {
void registerViews() {
    for (const fw::ClassInfo* cls : {&TViewProjection::staticClass(), &TView::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
