#pragma once
// Printing a drawing page at a chosen scale on overlapping printer sheets:
// the tiling of the page onto sheets and the numbers the print dialog works
// with.  All lengths are metres of paper; the scale s is the denominator of
// "1 : s" (drawing units per unit of paper).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Devices.h"
#include "graphics/Geometry.h"

// The tiling of one drawing onto printer sheets.  Its own rectangle is the
// union of the sheets; the sheets are TDrawRectangle members of a container
// member, numbered from the bottom row up, each row from left to right.
class TPrintPages : public TRectEntity {
    FP_CLASS(TPrintPages, TRectEntity)
public:
    // A tiling that would need more sheets is refused.
    static constexpr std::int64_t kMaxSheets = 10'000;

    using TRectEntity::TRectEntity;

    TRectEntity* Drawing() const { return drawing_.get(); }
    void SetDrawing(TRectEntity* drawing);
    // Read while not above 0 it becomes 1.
    double GetScale();
    void SetScale(double scale);
    double GetOverlap() const { return overlap_; }
    void SetOverlap(double overlap);
    TDevice* PrintDevice() const { return device_.get(); }
    void SetPrintDevice(TDevice* device);
    bool GetCenter() const { return center_; }
    // Recomputes only when the value changes.
    void SetCenter(bool center);
    bool GetOneSheet() const { return oneSheet_; }
    void SetOneSheet(bool oneSheet) { oneSheet_ = oneSheet; }

    std::int32_t Columns() const { return columns_; }
    std::int32_t Rows() const { return rows_; }
    std::int32_t SheetCount();
    TDrawRectangle* Sheet(std::int32_t index);
    // Why the last recompute built no sheets although it had all it needs
    // (a step not above 0, too many sheets); empty otherwise.
    const std::string& Problem() const { return problem_; }

    // The paper of the print device in metres (0 without one).
    double PaperWidth() const;
    double PaperHeight() const;

    // Frees all sheets and empties the own rectangle.
    virtual void FreeSheets();
    // Moves the sheets so that their union is centred on the drawing.
    virtual void CenterSheets();
    // Builds the sheets again from drawing, scale, overlap and device.
    void Recompute();

private:
    fw::Weak<TRectEntity> drawing_;
    fw::Weak<TDevice> device_;
    fw::Weak<TRectEntity> sheets_;
    double scale_ = 1;
    double overlap_ = 0;
    bool center_ = false;
    bool oneSheet_ = false;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::string problem_;
};

namespace map {

// The number of steps that cover a length: the integer part, plus one when
// the rest is above 0.001 of a step.
std::int64_t StepsToCover(double length, double step);

// The scale at which the drawing fits one sheet with the overlap on every
// side: the larger of W / (paper width − 2·o) and H / (paper height − 2·o);
// none when a paper side minus 2·o is not above 0.
std::optional<double> FitScale(double width, double height, double paperWidth, double paperHeight,
                               double overlap);

}  // namespace map
