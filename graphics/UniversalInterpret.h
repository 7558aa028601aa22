#pragma once
// The universal interpret: the renderer of a whole map.  It walks the model
// (layers, entities, elements) and hands every element to the interpret its
// script names for it, or, inside a map layer with an interpret of its own,
// to that one.  It draws pass by pass, can render a page in strips through a
// tile device, lets pending window messages run every 200 ms, and can be
// broken off.
#include <cstdint>

#include "framework/E_time.h"
#include "graphics/Interpret.h"
#include "graphics/InterpretScript.h"
#include "graphics/PrintDevices.h"

class TUniversalInterpret : public TInterpret {
    FP_CLASS(TUniversalInterpret, TInterpret)
public:
    using TInterpret::TInterpret;

    // The script, a member; writing it frees the previous one.
    TInterpretScript* GetScript() const { return script_.get(); }
    void SetScript(TInterpretScript* script);
    // The interpret drawing now (the layer's while inside a layer drawn by layer).
    TInterpret* GetInterpret() const { return interpret_.get(); }
    void SetInterpret(TInterpret* interpret) { interpret_ = interpret; }
    bool InterpretByLayer = false;
    // Whether the members of the element just processed are walked.
    bool CanGoInside = true;
    // Render through the tile device.
    bool Tile = false;
    // Created on first read (a member); only a tile device is taken.
    TTileDevice* GetTileDevice();
    void SetTileDevice(TTileDevice* device);
    // Created on first read (a member), Interval 200 ms.
    TTickElement* Timer();
    // Replaces the timer (tests drive time through their own tick element).
    void UseTimer(TTickElement* timer);
    std::uint16_t Counter = 0;

    // False when switched off or outside the layer's scale range.
    bool LayerVisible(TInterpretLayer* layer);

    void BeforeDraw() override;
    void AfterDraw() override;
    void SetBreakWork(bool value) override;
    void OnRedraw(TVamirMessage*& message, bool& handled) override;
    void OnRedrawArea(TVamirMessage*& message, bool& handled) override;
    void ProcessElement(TElement* element) override;

    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    bool ShouldProcessAfter(TElement* element) override;

    // Every pass of the script, one walk each.
    void RunPasses();

protected:
    void DoExecute() override;

private:
    void RunOn(TInterpret* interpret, TElement* element);
    void KeepResponsive();

    fw::Weak<TInterpretScript> script_;
    fw::Weak<TInterpret> interpret_;
    fw::Weak<TTileDevice> tileDevice_;
    fw::Weak<TTickElement> timer_;
    TElementClass layerClass_ = nullptr;
};
