#pragma once
// Selectors: interactive tools that pick a point, line or area element of
// their input on a mouse click, mark it on the picture, announce it to the
// main tool (code 164) and hand it to a follow-up tool.  The point collector
// only records the clicked world point.
#include <cstdint>
#include <string>

#include "map/T_InterA.h"

class TObjectSelector : public TInteractiveTool {
    FP_CLASS(TObjectSelector, TInteractiveTool)
public:
    using TInteractiveTool::TInteractiveTool;

    bool DontViewProps = false;
    bool DontViewDBF = false;
    bool ShowProperties = false;
    std::int32_t PixelTolerance = 5;
    TTool* GetOnSelect() const { return onSelect_.get(); }
    void SetOnSelect(TTool* tool) { onSelect_ = tool; }

    // Shows the element's properties and attribute row (a temporary
    // TChoicedElementInterpret at 10, 10).
    void ShowElementProperties(TElement* element);

protected:
    // Output, code 164, then the follow-up tool.
    void Announce(TElement* element);
    // The follow-up tool gets the input and the manager as "FTM", and runs.
    void RunFollowUp(TElement* input);
    // The world point of a pixel; false without a projection.
    bool WorldPoint(const TVamirMouseEvent& event, double& x, double& y) const;
    // A cross of `pixels` half-length at the world point, in the pen's colour.
    void DiagonalCross(double x, double y, int pixels);
    void UprightCross(double x, double y, int pixels);
    void SetPenColor(platform::gfx::TColor color);

private:
    fw::Weak<TTool> onSelect_;
};

class TPointSelector : public TObjectSelector {
    FP_CLASS(TPointSelector, TObjectSelector)
public:
    using TObjectSelector::TObjectSelector;
    int Cursor() override { return 19; }
    void MouseUp(TVamirMouseEvent& event, bool& handled) override;

protected:
    virtual TElement* Pick(double x, double y, double tolerance);
    virtual void MarkFound(TElement* element);
    virtual std::string ErrorPrefix() const { return "Hledač Bodu: "; }
};

class TLineSelector : public TPointSelector {
    FP_CLASS(TLineSelector, TPointSelector)
public:
    using TPointSelector::TPointSelector;
    int Cursor() override { return 17; }

protected:
    TElement* Pick(double x, double y, double tolerance) override;
    void MarkFound(TElement* element) override;
    std::string ErrorPrefix() const override { return "Hledač linie: "; }
};

class TAreaSelector : public TObjectSelector {
    FP_CLASS(TAreaSelector, TObjectSelector)
public:
    using TObjectSelector::TObjectSelector;
    int Cursor() override { return 18; }
    void MouseUp(TVamirMouseEvent& event, bool& handled) override;

private:
    void MarkArea(TElement* area);
};

class TPointCollector : public TObjectSelector {
    FP_CLASS(TPointCollector, TObjectSelector)
public:
    using TObjectSelector::TObjectSelector;
    int Cursor() override { return 7; }
    double X = 0;
    double Y = 0;
    void MouseUp(TVamirMouseEvent& event, bool& handled) override;
};
