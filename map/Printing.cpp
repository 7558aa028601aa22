/*
 * Splits a drawing into a grid of printer sheets. The setters for drawing, scale, overlap and
 * centring store their value and call Recompute, which frees the old sheets, derives the step from
 * paper size, overlap and scale, and builds one rectangle per sheet inside a container member.
 * StepsToCover gives the columns and rows, and CenterSheets shifts the finished grid. The print
 * device and the one-sheet switch are only stored, so they take effect at the next Recompute.
 */
#include "map/Printing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

FP_DEFINE_CLASS(TPrintPages)

namespace map {

// With a step of 1, a length of 2.5 gives 3 steps, while 2.0005 gives 2 because the rest stays
// within the tolerance. A length of 0 gives 0 steps, hence no sheets.
std::int64_t StepsToCover(double length, double step) {
    const double ratio = length / step;
    const double whole = std::floor(ratio);
    return static_cast<std::int64_t>(whole) + (ratio - whole > 0.001 ? 1 : 0);
}

// A drawing 400 by 200 on paper 0.21 by 0.297 with overlap 0.005 leaves 0.2 by 0.287, so the
// ratios are 2000 and about 697 and the answer is 2000.
std::optional<double> FitScale(double width, double height, double paperWidth, double paperHeight,
                               double overlap) {
    const double w = paperWidth - 2 * overlap;
    const double h = paperHeight - 2 * overlap;
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    return std::max(width / w, height / h);
}

}  // namespace map

namespace {
std::string number(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}
}  // namespace

void TPrintPages::SetDrawing(TRectEntity* drawing) {
    drawing_ = drawing;
    Recompute();
}

// The correction to 1 is stored but does not rebuild the sheets.
double TPrintPages::GetScale() {
    if (!(scale_ > 0)) scale_ = 1;
    return scale_;
}

void TPrintPages::SetScale(double scale) {
    scale_ = scale;
    Recompute();
}

void TPrintPages::SetOverlap(double overlap) {
    overlap_ = overlap;
    Recompute();
}

void TPrintPages::SetPrintDevice(TDevice* device) { device_ = device; }

void TPrintPages::SetCenter(bool center) {
    if (center == center_) return;
    center_ = center;
    Recompute();
}

double TPrintPages::PaperWidth() const { return device_ ? device_->PageWidthMetres() : 0; }
double TPrintPages::PaperHeight() const { return device_ ? device_->PageHeightMetres() : 0; }

std::int32_t TPrintPages::SheetCount() { return sheets_ ? sheets_->GetCount() : 0; }

TDrawRectangle* TPrintPages::Sheet(std::int32_t index) {
    if (!sheets_ || index < 0 || index >= sheets_->GetCount()) return nullptr;
    return dynamic_cast<TDrawRectangle*>(sheets_->GetItem(index));
}

void TPrintPages::FreeSheets() {
    if (TRectEntity* sheets = sheets_.get()) FreeElement(sheets);
    sheets_ = nullptr;
    Rectangle()->SetMinX(TRectangle::kEmpty);
    Rectangle()->SetMinY(TRectangle::kEmpty);
    Rectangle()->SetMaxX(-TRectangle::kEmpty);
    Rectangle()->SetMaxY(-TRectangle::kEmpty);
    columns_ = rows_ = 0;
}

void TPrintPages::CenterSheets() {
    TRectEntity* drawing = drawing_.get();
    TRectEntity* sheets = sheets_.get();
    if (!drawing || !sheets || !IsValid()) return;
    const double dx = drawing->CenterX() - CenterX();
    const double dy = drawing->CenterY() - CenterY();
    for (int i = 0; i < sheets->GetCount(); ++i)
        if (auto* sheet = dynamic_cast<TRectEntity*>(sheets->GetItem(i))) sheet->Move(dx, dy);
    sheets->ResetRect();
    Move(dx, dy);
}

void TPrintPages::Recompute() {
    FreeSheets();
    problem_.clear();
    TRectEntity* drawing = drawing_.get();
    // A missing drawing or device, or a scale of 0, leaves the tiling empty without a problem
    // text.
    if (!drawing || scale_ == 0 || !device_) return;
    const double o = overlap_;
    const double stepX = (PaperWidth() - o) * scale_;
    const double stepY = (PaperHeight() - o) * scale_;
    const std::string refused =
        "Při měřítku 1 : " + number(scale_) + " a přesahu " + number(o * 1000) + " mm nelze výkres rozdělit na listy";
    // The negated comparison also catches NaN, which would pass a test for "<= 0".
    if (!(stepX > 0) || !(stepY > 0)) {
        problem_ = refused;
        return;
    }
    std::int64_t columns = map::StepsToCover(drawing->GetWidth(), stepX);
    std::int64_t rows = map::StepsToCover(drawing->GetHeight(), stepY);
    if (oneSheet_) columns = rows = 1;
    // The single counts are tested first, so the product is at most 10,000 times 10,000 and cannot
    // overflow. 200 columns by 60 rows give 12,000 and are refused.
    if (columns > kMaxSheets || rows > kMaxSheets || columns * rows > kMaxSheets) {
        problem_ = refused + " (více než " + std::to_string(kMaxSheets) + " listů)";
        return;
    }
    columns_ = static_cast<std::int32_t>(columns);
    rows_ = static_cast<std::int32_t>(rows);
    auto* sheets = new TRectEntity("Sheets");
    AddElement(sheets);
    sheets_ = sheets;
    for (std::int32_t r = 0; r < rows_; ++r) {
        const double y = drawing->GetMinY() + r * stepY;
        for (std::int32_t c = 0; c < columns_; ++c) {
            const double x = drawing->GetMinX() + c * stepX;
            auto* sheet = new TDrawRectangle;
            sheet->SetRectangle(new TRectangle(x - o, y - o, x + stepX, y + stepY));
            sheet->PenColor = platform::gfx::clBlack;
            sheet->PenStyle = platform::gfx::psSolid;
            sheet->BrushColor = platform::gfx::clWhite;
            sheet->BrushStyle = platform::gfx::bsSolid;
            sheets->AddAndExtend(sheet);
            ExtendBy(sheet);
        }
    }
    if (center_) CenterSheets();
}
