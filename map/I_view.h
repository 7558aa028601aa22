#pragma once
// Renderers of drawing pages and views: TDesktopInterpret draws a page and
// hands its members to the renderers of rectangles, views, texts and
// pictures; TViewInterpret draws the model of a view, clipped to the part of
// the view that is visible on the page.
#include "graphics/Interpret.h"
#include "graphics/UniversalInterpret.h"

class TViewInterpret : public TInterpret {
    FP_CLASS(TViewInterpret, TInterpret)
public:
    using TInterpret::TInterpret;

    // The universal interpret drawing the models (made on first use).
    TUniversalInterpret* GetInterpret();
    // The universal interpret's script; the default symbology when it has none.
    TInterpretScript* GetInterpretScript();
    // Ignored unless it is an interpret script.
    void SetInterpretScript(TElement* script);

    bool IsItsClass(TElement* element) override;
    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    void ProcessElement(TElement* element) override;

private:
    fw::Weak<TUniversalInterpret> universal_;
};

class TDesktopInterpret : public TInterpret {
    FP_CLASS(TDesktopInterpret, TInterpret)
public:
    // With its renderers of selection marks, rectangles, views, texts, text
    // blocks and pictures.
    TDesktopInterpret();

    bool IsItsClass(TElement* element) override;
    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    bool ShouldProcessAfter(TElement*) override { return false; }
    void ProcessElement(TElement* element) override;

protected:
    void DoExecute() override;
};

namespace map {
void registerPageRenderers();
}  // namespace map
