#pragma once
// A coordinate grid over the view: TCross draws crosses at the grid points,
// TLines full grid lines, both aligned to multiples of the spacing in world
// metres and drawn over exactly the visible part of the page.
#include <string>

#include "graphics/Interpret.h"
#include "graphics/Styles.h"

// Grid points marked with crosses.
class TCross : public TElement {
    FP_CLASS(TCross, TElement)
public:
    double Width = 0;   // spacing along X
    double Height = 0;  // spacing along Y
    void SetStep(double step) { Width = Height = step; }
    double Size = 0;    // a cross spans Size in X and in Y
    platform::gfx::TColor Color = 0;
    double PenWidth = 0;  // a world length
};

// Full grid lines.
class TLines : public TElement {
    FP_CLASS(TLines, TElement)
public:
    double Width = 0;
    double Height = 0;
    platform::gfx::TColor Color = 0;
    std::int32_t PenWidth = 0;  // a world length
};

namespace map {
// The grid of spacings w, h fits the box: both positive and at most 1000
// spacings across on each axis.  Otherwise shows the message naming the
// element and answers false.
bool GridFits(TElement* element, double w, double h, const TWorldBox& box);
}  // namespace map

// Draws TCross elements (exactly that class while walking).
class TInterpretKrizku : public TInterpret {
    FP_CLASS(TInterpretKrizku, TInterpret)
public:
    using TInterpret::TInterpret;
    bool IsItsClass(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    bool ShouldGoInside(TElement* element) override;
    void BeforeDraw() override;
    void ProcessElement(TElement* element) override;
    const TWorldBox& Visible() const { return visible_; }

private:
    TWorldBox visible_;
    double half_ = 0;
};

// Draws TLines elements (exactly that class while walking).
class TLinesInterpret : public TInterpret {
    FP_CLASS(TLinesInterpret, TInterpret)
public:
    using TInterpret::TInterpret;
    bool IsItsClass(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    bool ShouldGoInside(TElement* element) override;
    void BeforeDraw() override;
    void ProcessElement(TElement* element) override;

private:
    TWorldBox visible_;
};

namespace map {
void registerGridRenderers();
}  // namespace map
