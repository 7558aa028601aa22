/*
 * Turns mouse releases on the picture into a picked element or a recorded world point. A handler
 * converts the pixel with WorldPoint, runs a picker over the tool's input, marks the hit on the
 * device, shows its properties if asked and ends in Announce. The line selector shares the point
 * selector's MouseUp and replaces the steps it calls. The collector does no picking and hands
 * itself to the follow-up tool.
 */
#include "map/T_selare.h"

#include <memory>

#include "map/E_Space.h"
#include "map/I_Choice.h"
#include "map/T_SpPick.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;
namespace gmsg = graphics::msg;

FP_DEFINE_CLASS(TObjectSelector,
    fw::field<&Self::DontViewProps>("DontViewProps"),
    fw::field<&Self::DontViewDBF>("DontViewDBF"),
    fw::prop<&Self::GetOnSelect, &Self::SetOnSelect>("onSelect").notStored(),
    fw::field<&Self::ShowProperties>("ShowProperties"),
    fw::field<&Self::PixelTolerance>("PixelTolerance"))

FP_DEFINE_CLASS(TPointSelector)
FP_DEFINE_CLASS(TLineSelector)
FP_DEFINE_CLASS(TAreaSelector)
FP_DEFINE_CLASS(TPointCollector, fw::field<&Self::X>("X"), fw::field<&Self::Y>("Y"))

// --- TObjectSelector --------------------------------------------------------------------

void TObjectSelector::ShowElementProperties(TElement* element) {
    auto show = std::make_unique<TChoicedElementInterpret>();
    show->SetInput(element);
    show->DontViewProps = DontViewProps;
    show->DontViewDBF = DontViewDBF;
    show->Left = 10;
    show->Top = 10;
    show->Execute();
}

void TObjectSelector::RunFollowUp(TElement* input) {
    // Having no follow-up tool is a normal case and ends the step quietly.
    TTool* follow = GetOnSelect();
    if (!follow) return;
    // Input and manager go in before Execute, so the run works on this selection and not on values
    // left from the last one.
    follow->SetInput(input);
    follow->SetParameter("FTM", GetManager());
    follow->Execute();
}

void TObjectSelector::Announce(TElement* element) {
    // Output is set first, so that whoever reads it while handling the message or in the follow-up
    // tool gets the new element.
    SetOutput(element);
    PostMessage(gmsg::ElementSelected, nullptr, element);
    RunFollowUp(element);
}

bool TObjectSelector::WorldPoint(const TVamirMouseEvent& event, double& x, double& y) const {
    // Without a device or projection x and y stay untouched, so the collector, which passes its
    // own fields, keeps its last point.
    TDevice* device = GetDevice();
    TPageProjection* projection = device ? device->Projection() : nullptr;
    if (!projection) return false;
    x = projection->PixelToWorldX(event.X);
    y = projection->PixelToWorldY(event.Y);
    return true;
}

void TObjectSelector::SetPenColor(gfx::TColor color) {
    // Style and mode are set along with the colour because MarkArea leaves the pen clear after its
    // first pass; a new colour alone would not bring the outline back.
    if (gfx::Pen* pen = GetDevice() ? GetDevice()->Pen() : nullptr) {
        pen->color = color;
        pen->style = gfx::psSolid;
        pen->mode = gfx::pmCopy;
    }
}

void TObjectSelector::DiagonalCross(double x, double y, int pixels) {
    TDevice* device = GetDevice();
    // The device draws in world coordinates, so the pixel length is converted and the cross keeps
    // its screen size at any scale. At 2 m per pixel, 5 pixels give d = 10 and strokes from x - 10
    // to x + 10. Device and projection must exist; the mouse handlers make sure of it through
    // WorldPoint.
    const double d = device->Projection()->PixelsToWorldLength(pixels);
    device->MoveTo(x - d, y - d);
    device->LineTo(x + d, y + d);
    device->MoveTo(x - d, y + d);
    device->LineTo(x + d, y - d);
}

void TObjectSelector::UprightCross(double x, double y, int pixels) {
    TDevice* device = GetDevice();
    const double d = device->Projection()->PixelsToWorldLength(pixels);
    device->MoveTo(x - d, y);
    device->LineTo(x + d, y);
    device->MoveTo(x, y - d);
    device->LineTo(x, y + d);
}

// --- point and line selectors ---------------------------------------------------------

TElement* TPointSelector::Pick(double x, double y, double tolerance) {
    TPickUpPoint picker;
    // The tolerance is in world units here; MouseUp has already converted it from pixels.
    picker.Tolerance = tolerance;
    picker.SetX(x);
    picker.SetY(y);
    picker.SetInput(GetInput());
    picker.Execute();
    return picker.GetFound() ? picker.GetOutput() : nullptr;
}

TElement* TLineSelector::Pick(double x, double y, double tolerance) {
    TPickUpPolyLine picker;
    picker.Tolerance = tolerance;
    picker.SetX(x);
    picker.SetY(y);
    picker.SetInput(GetInput());
    picker.Execute();
    return picker.GetFound() ? picker.GetOutput() : nullptr;
}

void TPointSelector::MarkFound(TElement* element) {
    auto* point = dynamic_cast<TRectEntity*>(element);
    if (!point) return;
    SetPenColor(gfx::clRed);
    DiagonalCross(point->GetX(), point->GetY(), 5);
    UprightCross(point->GetX(), point->GetY(), 5);
}

void TLineSelector::MarkFound(TElement* element) {
    auto* line = dynamic_cast<TPolyElement*>(element);
    if (!line) return;
    SetPenColor(gfx::clRed);
    const std::vector<TWorldPoint> points = line->Points();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first vertex gets both crosses and the larger size, which shows where the line
        // starts. A line of three points has one such star and two diagonal crosses of 3 pixels.
        if (i == 0) {
            DiagonalCross(points[i].x, points[i].y, 5);
            UprightCross(points[i].x, points[i].y, 5);
        } else {
            DiagonalCross(points[i].x, points[i].y, 3);
        }
    }
    // The line's own position is marked as well, in two other colours and slightly larger, so it
    // stays visible where it falls on a vertex.
    SetPenColor(gfx::clWhite);
    DiagonalCross(line->GetX(), line->GetY(), 6);
    SetPenColor(gfx::clBlack);
    UprightCross(line->GetX(), line->GetY(), 6);
}

void TPointSelector::MouseUp(TVamirMouseEvent& event, bool& handled) {
    // Set before the button test, so releases of the other buttons count as handled too.
    handled = true;
    if (event.Button != map::kLeftButton) return;
    TElement* found = nullptr;
    try {
        double x = 0, y = 0;
        if (!WorldPoint(event, x, y)) return;
        // WorldPoint returned true, so the projection exists. Converting at each click keeps the
        // catch distance constant on the screen, whatever the scale.
        const double tolerance = GetDevice()->Projection()->PixelsToWorldLength(PixelTolerance);
        found = Pick(x, y, tolerance);
    } catch (const std::exception& error) {
        // The prefix is virtual, so the shared handler still tells a point search from a line
        // search.
        platform::ui::message(ErrorPrefix() + error.what(), platform::ui::Kind::Error);
        return;
    }
    if (!found) return;
    // The mark is only a visual aid: if drawing it throws, the selection is still shown and
    // announced.
    try {
        MarkFound(found);
    } catch (...) {
    }
    if (ShowProperties) ShowElementProperties(found);
    Announce(found);
}

// --- area selector --------------------------------------------------------------------

void TAreaSelector::MarkArea(TElement* element) {
    auto* area = dynamic_cast<TAreaElement*>(element);
    TDevice* device = GetDevice();
    if (!area || !device) return;
    // A line-built area is drawn through a temporary ring made from its lines.
    std::unique_ptr<TAreaElement> temporary;
    // Only the outline may be swapped for the temporary ring; the crosses below still use the
    // position of the picked area. The ring must live until the second drawing pass is over.
    TAreaElement* outline = area;
    if (auto* lines = dynamic_cast<TPolyLineAreaElement*>(area)) {
        temporary.reset(lines->MakeAreaWithHoles());
        outline = temporary.get();
    }
    if (!outline) return;
    // Two passes make the mark readable on light and dark fills: white hatching without an outline
    // first, then black hatching in the other direction with a red outline. The order matters, as
    // the later pass lies on top.
    if (gfx::Brush* brush = device->Brush()) *brush = {gfx::clWhite, gfx::bsBDiagonal};
    if (gfx::Pen* pen = device->Pen()) {
        pen->style = gfx::psClear;
        pen->mode = gfx::pmCopy;
    }
    device->PolygonWithHoles(outline);
    if (gfx::Brush* brush = device->Brush()) *brush = {gfx::clBlack, gfx::bsFDiagonal};
    SetPenColor(gfx::clRed);
    device->PolygonWithHoles(outline);
    DiagonalCross(area->GetX(), area->GetY(), 5);
    SetPenColor(gfx::clWhite);
    UprightCross(area->GetX(), area->GetY(), 5);
}

void TAreaSelector::MouseUp(TVamirMouseEvent& event, bool& handled) {
    handled = true;
    // Cleared at once, so a miss, an error or an absent projection leaves no element from an
    // earlier click in Output.
    SetOutput(nullptr);
    TElement* found = nullptr;
    try {
        double x = 0, y = 0;
        if (!WorldPoint(event, x, y)) return;
        TPickUpArea picker;
        picker.SetX(x);
        picker.SetY(y);
        picker.SetInput(GetInput());
        picker.Execute();
        if (picker.GetFound()) found = picker.GetOutput();
    } catch (const std::exception& error) {
        platform::ui::message(std::string("Hledač plochy: ") + error.what(), platform::ui::Kind::Error);
        return;
    }
    // A cast of null gives null, so this line also ends the handler when nothing was found.
    if (!dynamic_cast<TAreaElement*>(found)) return;
    try {
        MarkArea(found);
    } catch (...) {
    }
    if (ShowProperties) ShowElementProperties(found);
    Announce(found);
}

// --- point collector ------------------------------------------------------------------

void TPointCollector::MouseUp(TVamirMouseEvent& event, bool& handled) {
    handled = true;
    if (event.Button != map::kLeftButton) return;
    try {
        if (!WorldPoint(event, X, Y)) return;
        // The collector is its own output and the follow-up tool's input, which lets that tool
        // read X and Y from it. Announce is bypassed, so no selection message is posted.
        SetOutput(this);
        RunFollowUp(this);
    } catch (const std::exception& error) {
        platform::ui::message(std::string("Snímač Bodu: ") + error.what(), platform::ui::Kind::Error);
    }
}
