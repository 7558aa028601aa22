#pragma once
// Pickers: walkers that find the first point, line or area element of a model
// lying at a world point, within a tolerance in world metres.  The result is
// the picker's Output; Found says whether there is one.
#include <memory>

#include "framework/T_Recurs.h"
#include "graphics/Geometry.h"

class TPickUper : public TRecursor {
    FP_CLASS(TPickUper, TRecursor)
public:
    using TRecursor::TRecursor;
    ~TPickUper() override;

    bool GetFound() const { return found_; }
    double GetX();
    double GetY();
    void SetX(double x);
    void SetY(double y);
    double Tolerance = 0;

    // Only while nothing is found: rectangle entities are entered unless
    // they are of a class the picker passes over.
    bool ShouldGoInside(TElement* element) override;
    // Only while nothing is found, for the elements of the tested class.
    bool ShouldProcessBefore(TElement* element) override;
    // The element's IsNear decides; the first found wins.
    void Process(TElement* element) override;

protected:
    void DoExecute() override;
    // The class tested, and whether the members of an element are skipped.
    virtual bool Tests(TElement* element) const = 0;
    virtual bool PassesOver(TElement* element) const = 0;

private:
    T2DCoordinate& Point();
    std::unique_ptr<T2DCoordinate> point_;
    bool found_ = false;
};

class TPickUpPoint : public TPickUper {
    FP_CLASS(TPickUpPoint, TPickUper)
public:
    using TPickUper::TPickUper;

protected:
    bool Tests(TElement* element) const override;
    bool PassesOver(TElement* element) const override;
};

class TPickUpPolyLine : public TPickUper {
    FP_CLASS(TPickUpPolyLine, TPickUper)
public:
    using TPickUper::TPickUper;

protected:
    bool Tests(TElement* element) const override;
    bool PassesOver(TElement* element) const override;
};

class TPickUpArea : public TPickUper {
    FP_CLASS(TPickUpArea, TPickUper)
public:
    using TPickUper::TPickUper;

protected:
    bool Tests(TElement* element) const override;
    bool PassesOver(TElement* element) const override;
};
