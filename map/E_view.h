#pragma once
// Views: rectangles on a page that show a model (a map) through their own
// projection — a model centre, a scale (model units per metre of paper), an
// angle — and build their model from a model script.  A view can follow a
// control view of the same page, shifted by ModelDeltaX / ModelDeltaY.
#include <cstdint>
#include <string>

#include "graphics/Geometry.h"
#include "graphics/Projection.h"

class TView;
class TModelScript;

// Paper coordinates inside a view to model coordinates: a point (u, v) from
// the view's lower-left corner is (oX + Scale * u, oY + Scale * v).
class TViewProjection : public TProjection {
    FP_CLASS(TViewProjection, TProjection)
public:
    using TProjection::TProjection;

    TView* View() const { return view_.get(); }
    void SetView(TView* view);
    double OX() const { return oX_; }
    double OY() const { return oY_; }
    double K() const { return k_; }

    // The visible model rectangle: the images of the view's corners; zero when Scale is 0.
    TWorldBox VisiblePageRect() override;
    TWorldBox VisibleDrawRect() override { return VisiblePageRect(); }
    void SetCenter(const TWorldPoint& centre) override;
    void SetCenterX(double x) override;
    void SetCenterY(double y) override;
    void SetScale(double scale) override;
    // Centre on the middle of the box at the scale that shows all of it.
    void ZoomToRect(const TWorldBox& box) override;
    void SetDrawRectFromWorld(const TWorldBox&) override {}
    // Recomputes the factors and the model origin (nothing without a view).
    void Update();

private:
    fw::Weak<TView> view_;
    double k_ = 0;
    double oX_ = 0;
    double oY_ = 0;
};

class TView : public TDrawRectangle {
    FP_CLASS(TView, TDrawRectangle)
public:
    TView();
    explicit TView(std::string name);

    TElement* GetModel() const { return model_.get(); }
    void SetModel(TElement* model);
    // The view projection (made again when missing).
    TViewProjection* Projection();

    std::string ControlViewName;
    double ModelDeltaX = 0;
    double ModelDeltaY = 0;
    bool ReadAfter = false;

    // The view this one follows: the first owner's member named ControlViewName, when it is a view.
    TView* ControlView();
    TModelScript* GetModelScript();
    void SetModelScript(TModelScript* script);
    // With a control view its centre plus the delta (written to the
    // projection); otherwise the projection's centre.
    double GetModelCenterX();
    double GetModelCenterY();
    void SetModelCenterX(double x) { Projection()->SetCenterX(x); }
    void SetModelCenterY(double y) { Projection()->SetCenterY(y); }
    double GetScale() { return Projection()->GetScale(); }
    void SetScale(double scale) { Projection()->SetScale(scale); }
    double GetVirtualScale() { return Projection()->GetVirtualScale(); }
    void SetVirtualScale(double scale) { Projection()->SetVirtualScale(scale); }
    double GetAngle() { return Projection()->GetAngle(); }
    void SetAngle(double angle) { Projection()->SetAngle(angle); }
    double GetRotateCenterX() { return Projection()->RotateCenterX; }
    void SetRotateCenterX(double v) { Projection()->RotateCenterX = v; }
    double GetRotateCenterY() { return Projection()->RotateCenterY; }
    void SetRotateCenterY(double v) { Projection()->RotateCenterY = v; }
    // The visible model rectangle (the centre re-read first); zero when Scale is 0.
    TWorldBox ModelBox();
    double GetModelMinX() { return ModelBox().MinX; }
    double GetModelMaxX() { return ModelBox().MaxX; }
    double GetModelMinY() { return ModelBox().MinY; }
    double GetModelMaxY() { return ModelBox().MaxY; }

    // A new empty model named "Předmět zájmu".
    virtual void MakeEmptyModel();
    // True builds the model from the model script; a view named "VEKTOR"
    // then hands its model to the world's test element.
    virtual void SetReadModel(bool read);
    // Builds the model from the model script member (nothing without one).
    void BuildFromScript();

private:
    fw::Weak<TElement> model_;
    fw::Weak<TViewProjection> projection_;
    bool following_ = false;  // guards a cycle of control views
};

namespace map {
void registerViews();
}  // namespace map
