#pragma once
// Renderers ("interprets"): tree walkers that take an element as input, walk
// it and its members depth-first and draw what belongs to their classes on
// their device.  An interpret may hold sub-interprets (its tools), each
// responsible for some element classes.
//
// Also here: the break exception that abandons a drawing walk, and the map
// layers of an interpret container.
#include <cstdint>
#include <string>

#include "framework/T_Recurs.h"
#include "graphics/Devices.h"
#include "graphics/Geometry.h"

// Raised to abandon a whole drawing walk.
class EBreakInterpret : public fw::EAbortWalk {
public:
    EBreakInterpret() : fw::EAbortWalk("Konec intepretace") {}
};

class TInterpret : public TRecursor {
    FP_CLASS(TInterpret, TRecursor)
public:
    TInterpret();
    explicit TInterpret(std::string name);

    // The device drawn on, held as a member.
    TDevice* GetDevice() const { return device_.get(); }
    void SetDevice(TDevice* device);
    // Adds a sub-interpret (null is ignored).
    void SetNextSubInterpret(TInterpret* interpret);
    // Set while drawing for the printer; handed to the sub-interprets.
    bool Printing = false;

    // Receives the Output of each sub-interpret after it has run.
    virtual void SubResult(TElement* output);
    // Whether this interpret draws the element (the base: any element).
    virtual bool IsItsClass(TElement* element);
    virtual void Init();
    virtual void FreeSubInterprets();
    // Clears the break request and the busy flag, binds the device and
    // attaches every sub-interpret to it.
    virtual void AttachDevice(TDevice* device);
    virtual void DetachDevice();
    virtual void BeforeDraw();
    virtual void AfterDraw();
    // Whether the members of an element this interpret has drawn are walked
    // as well (the universal interpret asks); false in the base.
    virtual bool GoInsideAfterDraw(TElement* element);
    // Message 31: draws again (only the message's element when it carries one).
    virtual void OnRedraw(TVamirMessage*& message, bool& handled);
    // Message 32: nothing in the base.
    virtual void OnRedrawArea(TVamirMessage*& message, bool& handled);
    // Draws the element: the base runs the sub-interprets that take it.
    virtual void ProcessElement(TElement* element);

    // Sets or clears the own break request, and requests a break from every
    // sub-interpret.
    void SetBreakWork(bool value) override;
    void HandleMessage(TVamirMessage*& message, bool& handled) override;

    // Walker decisions: members of entities are walked; every element is
    // processed before its members.
    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    void Process(TElement* element) override { ProcessElement(element); }

    // True when the last run ended through EBreakInterpret.
    bool WasBroken() const { return broken_; }

protected:
    // Busy guard, BeforeDraw, the walk, AfterDraw; a failure ends the walk
    // and, with a redraw pending, posts message 31 to the interpret.
    void DoExecute() override;
    // The canvas device drawn on, or null.
    TCanvasDevice* CanvasDevice() const { return dynamic_cast<TCanvasDevice*>(GetDevice()); }

private:
    fw::Weak<TDevice> device_;
    bool broken_ = false;
};

// An interpret that knows the visible world box of its device.
class TRectInterpret : public TInterpret {
    FP_CLASS(TRectInterpret, TInterpret)
public:
    using TInterpret::TInterpret;

    double VisibleMinX() const { return visible_.MinX; }
    double VisibleMinY() const { return visible_.MinY; }
    double VisibleMaxX() const { return visible_.MaxX; }
    double VisibleMaxY() const { return visible_.MaxY; }
    const TWorldBox& VisibleBox() const { return visible_; }

    // Also captures the visible box (widened to cover a rotated view).
    void AttachDevice(TDevice* device) override;

private:
    TWorldBox visible_;
};

// One map layer: the element class drawn in it, its own interpret and the
// scale range in which it is drawn.
class TInterpretLayer : public TRectEntity {
    FP_CLASS(TInterpretLayer, TRectEntity)
public:
    using TRectEntity::TRectEntity;

    TElementClass LayerClass() const { return layerClass_; }
    std::string GetLayerClassName() const;
    void SetLayerClassName(const std::string& name);
    std::string LayerType;
    std::string Path;
    std::int32_t GlobalColor = 0;
    std::int32_t GlobalSymbol = 0;
    bool SwitchedOff = false;
    // The layer's own interpret, owned by the layer.
    TInterpret* GetInterpret() const { return interpret_.get(); }
    void SetInterpret(TInterpret* interpret);
    std::string GetInterpretName() const;
    void SetInterpretName(const std::string& name);
    double MinScaleNumber = 0;  // 0: no limit
    double MaxScaleNumber = 0;
    bool AsText = false;

private:
    TElementClass layerClass_ = nullptr;
    fw::Weak<TInterpret> interpret_;
};

// The entity of map layers; a rectangle entity member extends it.
class TInterpretContainer : public TRectEntity {
    FP_CLASS(TInterpretContainer, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    void AddLayer(TElement* layer) { AddElement(layer); }
    void AddElement(TElement* element) override;
};
