/*
 * Holds the line list of a text block and turns texts, text blocks, rectangles and selection marks
 * into device calls. Each renderer casts the element it is given, returns without drawing when the
 * cast or the device is missing, loads the element's settings into the font, pen or brush, and
 * only then issues the drawing call. Font settings need a canvas device, while the strings go out
 * through TextOut on any device. A block's list may be absent, which counts as no lines.
 */
#include "graphics/SimpleInterprets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/Devices.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gfx = platform::gfx;

// Lines and Sorted may be written in either order: each setter sorts as soon as both the list and
// the flag are there.
FP_DEFINE_CLASS(TTextBlock,
    fw::prop<&Self::GetLines, &Self::SetLines>("Lines"),
    fw::ro<&Self::LinesCount>("LinesCount").notStored(),
    fw::field<&Self::LineHeight>("LineHeight"),
    fw::field<&Self::TextHeight>("TextHeight"),
    fw::prop<&Self::GetFileName, &Self::SetFileName>("FileName").notStored(),
    fw::wo<&Self::SetLinesPlus>("LinesPlus").notStored(),
    fw::field<&Self::Delimiter>("Delimiter"),
    fw::prop<&Self::GetSorted, &Self::SetSorted>("Sorted"))

FP_DEFINE_CLASS(TTextInterpret)
FP_DEFINE_CLASS(TTextBlockInterpret)
FP_DEFINE_CLASS(TDrawRectInterpret)
FP_DEFINE_CLASS(TSelectedElementInterpret)

// --- TTextBlock ----------------------------------------------------------------------

TTextBlock::~TTextBlock() = default;

// The block keeps ownership of the list. SetLines replaces the object, so a pointer taken here
// must not be kept across it; SetFileName refills the same object.
TStrings* TTextBlock::GetLines() {
    if (!lines_) lines_ = std::make_unique<TStrings>();
    return lines_.get();
}

void TTextBlock::SetLines(TStrings* lines) {
    // Assigning the block's own list changes nothing, so pointers from GetLines stay valid.
    if (lines == lines_.get()) return;
    // Null drops the list; LinesCount is then 0 until GetLines makes a new one.
    lines_ = lines ? std::make_unique<TStrings>(lines->Lines) : nullptr;
    // The order is that of bytes, not of a dictionary: "Z" comes before "a".
    if (lines_ && sorted_) std::sort(lines_->Lines.begin(), lines_->Lines.end());
}

std::int32_t TTextBlock::LinesCount() const { return lines_ ? static_cast<std::int32_t>(lines_->Lines.size()) : 0; }

// Switching off leaves the lines in sorted order, as the order before sorting is not kept.
void TTextBlock::SetSorted(bool sorted) {
    sorted_ = sorted;
    if (sorted_ && lines_) std::sort(lines_->Lines.begin(), lines_->Lines.end());
}

// The name is kept even when no file can be read; the lines then stay as they were.
void TTextBlock::SetFileName(const std::string& name) {
    fileName_ = name;
    std::filesystem::path path;
    try {
        path = platform::fs::toNative(name);
    } catch (const std::exception&) {
        return;
    }
    // With the error code a failed lookup counts as "no file" instead of throwing. Folders are
    // refused as well.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::string> lines;
    const std::string text = platform::text::from1250(bytes.str());
    // Splits at "\n" and drops a "\r" before it. For "a\r\nb\n" the first end is 2 and gives "a",
    // the second is 4 and gives "b"; start is then 5, the size, so no empty last line is added.
    // Empty lines in the middle are kept.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    // GetLines makes sure the list exists before lines_ is used directly below.
    GetLines()->Lines = std::move(lines);
    if (sorted_) std::sort(lines_->Lines.begin(), lines_->Lines.end());
}

// Does nothing unless both lists have the same length. With Delimiter " - ", the line "12" and the
// given line "km" become "12 - km".
void TTextBlock::SetLinesPlus(TStrings* lines) {
    if (!lines || !lines_ || lines->Lines.size() != lines_->Lines.size()) return;
    for (std::size_t i = 0; i < lines_->Lines.size(); ++i) lines_->Lines[i] += Delimiter + lines->Lines[i];
}

namespace {

// The font of the device's canvas from a text element's settings.
void applyFont(gfx::Font& font, const TText& text) {
    // An empty name keeps the font name the canvas already has.
    font.name = text.FontName.empty() ? font.name : text.FontName;
    font.color = text.Color;
    font.style = static_cast<gfx::TFontStyles>(text.FontStyle.bits);
    font.charset = text.Charset;
}

}  // namespace

// --- TTextInterpret ---------------------------------------------------------------------

bool TTextInterpret::IsItsClass(TElement* element) { return element && element->Is(TText::staticClass()); }

void TTextInterpret::ProcessElement(TElement* element) {
    auto* text = dynamic_cast<TText*>(element);
    TDevice* device = GetDevice();
    if (!text || !device) return;
    if (TCanvasDevice* canvas = CanvasDevice(); canvas && canvas->Canvas()) {
        // A height of 0 keeps the current font height of the canvas.
        if (text->GetHeight() != 0) {
            const std::int32_t h = device->Projection()->WorldLengthToPixels(text->GetHeight());
            // Text less than 2 pixels high is unreadable, so the whole element is skipped before
            // the font is touched.
            if (std::abs(h) < 2) return;
            canvas->Font()->height = -h;
        }
        applyFont(*canvas->Font(), *text);
        canvas->SetFontAngle(text->Orientation);
    }
    device->TextOut(text->Text, text->GetMinX(), text->GetMaxY());
}

// --- TTextBlockInterpret ------------------------------------------------------------------

bool TTextBlockInterpret::IsItsClass(TElement* element) {
    return element && element->Is(TTextBlock::staticClass());
}

// Draws from the top edge down, as world Y grows upwards. With MaxY 10, MinY 8 and LineHeight 1,
// lines go out at 10, 9 and 8; at 7 the loop ends and the remaining lines are left out. Only the
// line's own y is compared, not the height of its text.
void TTextBlockInterpret::ProcessElement(TElement* element) {
    auto* block = dynamic_cast<TTextBlock*>(element);
    TDevice* device = GetDevice();
    // Testing the count first keeps GetLines from creating an empty list just for drawing.
    if (!block || !device || block->LinesCount() == 0) return;
    const double x = block->GetMinX();
    double y = block->GetMaxY();
    if (TCanvasDevice* canvas = CanvasDevice(); canvas && canvas->Canvas()) {
        if (block->TextHeight != 0)
            canvas->Font()->height = -device->Projection()->WorldLengthToPixels(block->TextHeight);
        applyFont(*canvas->Font(), *block);
        // Blocks are drawn level; this also undoes the angle left by a rotated text drawn earlier.
        canvas->SetFontAngle(0);
    }
    for (const std::string& line : block->GetLines()->Lines) {
        if (block->GetMinY() > y) break;
        device->TextOut(line, x, y);
        y -= block->LineHeight;
    }
}

// --- TDrawRectInterpret ---------------------------------------------------------------------

bool TDrawRectInterpret::IsItsClass(TElement* element) {
    return element && element->Is(TDrawRectangle::staticClass());
}

void TDrawRectInterpret::ProcessElement(TElement* element) {
    auto* r = dynamic_cast<TDrawRectangle*>(element);
    TDevice* device = GetDevice();
    if (!r || !device) return;
    if (gfx::Pen* pen = device->Pen()) {
        pen->color = r->PenColor;
        pen->style = r->PenStyle;
    }
    // The width is set through the device, so it is passed on even when there is no pen object.
    device->SetPenWidth(r->PenWidth);
    if (gfx::Brush* brush = device->Brush()) {
        brush->color = r->BrushColor;
        brush->style = r->BrushStyle;
    }
    device->Rectangle(r->GetMinX(), r->GetMinY(), r->GetMaxX(), r->GetMaxY());
}

// --- TSelectedElementInterpret ------------------------------------------------------------------

bool TSelectedElementInterpret::IsItsClass(TElement* element) {
    return element && element->Is(TSelectedElement::staticClass());
}

// Draws straight on the canvas in pixels, so the handles keep their size at every scale. Without a
// canvas nothing is drawn.
void TSelectedElementInterpret::ProcessElement(TElement* element) {
    auto* mark = dynamic_cast<TSelectedElement*>(element);
    TCanvasDevice* device = CanvasDevice();
    if (!mark || !device || !device->Canvas()) return;
    gfx::Canvas& canvas = *device->Canvas();
    // Pen and brush are replaced whole, so nothing set by an earlier element shows in the handles.
    canvas.pen = gfx::Pen{gfx::clGray, 1, gfx::psSolid, gfx::pmCopy};
    canvas.brush = gfx::Brush{gfx::clBlack, gfx::bsSolid};
    const TRect r = device->Projection()->WorldBoxToPixelRect(mark->Box());
    // The middle of each side: Left 10 and Right 110 give 60, and the handle there reaches from 55
    // to 65.
    const std::int32_t mx = r.Left + (r.Right - r.Left) / 2;
    const std::int32_t my = r.Top + (r.Bottom - r.Top) / 2;
    const TPoint handles[] = {{r.Left, r.Top},  {r.Right, r.Top}, {r.Left, r.Bottom}, {r.Right, r.Bottom},
                              {mx, r.Top},      {mx, r.Bottom},   {r.Left, my},       {r.Right, my}};
    for (const TPoint& h : handles) canvas.rectangle({h.X - 5, h.Y - 5, h.X + 5, h.Y + 5});
}
