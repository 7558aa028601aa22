/*
 * Draws the texts, points, lines and areas of GIS layers on the attached device.
 * ShouldProcessBefore filters what the walk offers; on meeting a layer string it stores the
 * string's property holder, which ProcessElement then reads through LayerBool and LayerInt, so a
 * string has to be visited before its members. AttachDevice creates the font or symbol libraries
 * and DetachDevice drops them. A failure while drawing one element is caught so that the rest of
 * the layer can still draw, while EBreakInterpret passes through to the caller.
 */
#include "map/I_fer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "framework/E_Class.h"
#include "graphics/MsgCodes.h"
#include "map/E_Ferum.h"
#include "map/E_Space.h"
#include "map/E_linzn.h"
#include "map/E_plzn.h"
#include "map/FerumText.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;

FP_DEFINE_CLASS(TInterpretFerObject)
FP_DEFINE_CLASS(TInterpretFerTextu)
FP_DEFINE_CLASS(TInterpretFerBodu)
FP_DEFINE_CLASS(TInterpretFerLinii)
FP_DEFINE_CLASS(TInterpretFerPloch)

namespace {

// Both ranges are closed, so touching counts: an element ending at X 10 overlaps a box starting at
// X 10.
bool Overlaps(const TRectEntity& e, const TWorldBox& box) {
    return e.GetMaxX() >= box.MinX && e.GetMinX() <= box.MaxX && e.GetMaxY() >= box.MinY && e.GetMinY() <= box.MaxY;
}

// The pen belongs to the device and keeps what the previous element set, such as the clear style
// of an area, so style and mode are set again each time. Width is left alone; PlainLine sets it
// itself.
void SolidPen(TDevice& device, gfx::TColor color) {
    if (gfx::Pen* pen = device.Pen()) {
        pen->style = gfx::psSolid;
        pen->mode = gfx::pmCopy;
        pen->color = color;
    }
}

}  // namespace

// --- TInterpretFerObject ------------------------------------------------------------------------

bool TInterpretFerObject::LayerBool(std::string_view name) {
    TElement* holder = layer_.get();
    if (!holder || !holder->HasProperty(name)) return false;
    // Trimming and upper-casing make " ano " count as true; a value outside the list below, an
    // empty one included, is false.
    const std::string v = platform::text::asciiUpper(platform::text::trim(holder->GetPropertyValue(name)));
    return v == "1" || v == "TRUE" || v == "T" || v == "ANO" || v == "A" || v == "YES" || v == "Y";
}

std::int32_t TInterpretFerObject::LayerInt(std::string_view name) {
    TElement* holder = layer_.get();
    if (!holder || !holder->HasProperty(name)) return 0;
    const std::string v = platform::text::trim(holder->GetPropertyValue(name));
    std::int32_t value = 0;
    // A leading '$' marks hexadecimal: "$FF" gives 255. Parsing into an unsigned number lets all
    // 32 bits through, so "$FFFFFFFF" is accepted and comes out as -1.
    if (!v.empty() && v[0] == '$') {
        std::uint32_t hex = 0;
        if (std::from_chars(v.data() + 1, v.data() + v.size(), hex, 16).ec == std::errc())
            return static_cast<std::int32_t>(hex);
        return 0;
    }
    // std::from_chars rejects a plus sign, so it is stepped over. Text after the digits is ignored
    // ("12 m" gives 12), while an empty value, a value without leading digits or one too large for
    // 32 bits gives 0.
    const char* begin = v.data() + (!v.empty() && v[0] == '+');
    if (std::from_chars(begin, v.data() + v.size(), value).ec != std::errc()) return 0;
    return value;
}

// --- TInterpretFerTextu --------------------------------------------------------------------------

TInterpretFerTextu::~TInterpretFerTextu() = default;

bool TInterpretFerTextu::IsItsClass(TElement* element) { return element && element->Is(TTextElement::staticClass()); }

// A text string passing by leaves its property holder for the texts that follow. The answer then
// rests on the exact class, so types derived from TTextElement get false here although IsItsClass
// may accept them.
bool TInterpretFerTextu::ShouldProcessBefore(TElement* element) {
    if (auto* string = dynamic_cast<TTextString*>(element)) SetLayerProperties(string->GetProperties());
    return element && &element->classInfo() == &TTextElement::staticClass();
}

// Font and text are created once and kept if the device is attached again; the device and the text
// pointer are handed over on each call, since the font may still hold the previous device.
void TInterpretFerTextu::AttachDevice(TDevice* device) {
    TInterpretFerObject::AttachDevice(device);
    if (!font_) font_ = std::make_unique<TBGIFont>(device, true);
    if (!text_) text_ = std::make_unique<TBGIText>();
    font_->SetDevice(device);
    font_->SetText(text_.get(), false);
}

void TInterpretFerTextu::DetachDevice() {
    // The font was given a plain pointer to the text, so it has to go first.
    font_.reset();
    text_.reset();
    TInterpretFerObject::DetachDevice();
}

// The whole redraw of the base class runs between BeginDraw and EndDraw, on the one device fetched
// at the start. The page is set to white before that.
void TInterpretFerTextu::OnRedraw(TVamirMessage*& message, bool& handled) {
    TDevice* device = GetDevice();
    if (device && device->Page()) device->Page()->SetColor(gfx::clWhite);
    if (device) device->BeginDraw();
    TInterpretFerObject::OnRedraw(message, handled);
    if (device) device->EndDraw();
}

// Copies the element's properties into the single shared text_, which font_ then loads, measures
// and draws. Nothing is kept per element, so a field added to TBGIText must be set here each time
// or it carries over from the previous text.
void TInterpretFerTextu::ProcessElement(TElement* element) {
    auto* object = dynamic_cast<TTextElement*>(element);
    TDevice* device = GetDevice();
    if (!object || !device || !font_ || !text_) return;
    if (font_->OpenErrorReported()) {
        PostTextMessage(graphics::msg::ErrorText, "Ferum Text interpret - FontError !");
        return;
    }
    auto* props = dynamic_cast<TFerumTextProps*>(object->GetProperties());
    if (!props) return;
    try {
        TBGIText& t = *text_;
        t.Druh = props->Druh;
        t.Barva = props->Barva;
        t.Znacka = props->Znacka;
        t.Font = props->FerumFont;
        t.H = props->Height;
        t.W = props->WidthCoef;
        t.Direction = props->Direction;
        t.Slope = props->Slope;
        t.D = props->Distance;
        t.Atrib = props->TextAtrib;
        t.Mode = props->TextMode;
        const T2DCoordinate* start = props->GetStartPoint();
        t.Start = {start->GetX(), start->GetY()};
        // Font codes are single bytes: the text goes back to its Windows-1250 bytes (losslessly), and Windows
        // and Latin 2 texts are stroked with the Latin 2 fonts.
        std::string bytes = platform::text::toCodePage(object->Text, platform::text::CodePage::Cp1250,
                                                       platform::text::Unmapped::C1Control);
        // The font code page and the bytes must change together: a Windows "Á" is byte 0xC1 and
        // becomes 0xB5 for the Latin 2 font. Other code pages keep their own number and the bytes
        // as they are.
        if (props->CodePage == cpWindows || props->CodePage == cpLatin2) {
            t.CodePage = cpLatin2;
            t.Veta = ferum::WindowsToLatin2(bytes);
        } else {
            t.CodePage = props->CodePage;
            t.Veta = std::move(bytes);
        }
        // The visibility test comes after loading and measuring, once font and text are both
        // known; a text outside the view stops here, before the pen is touched.
        font_->LoadTextFont();
        font_->Measure();
        if (!t.Overlaps(VisibleBox())) return;
        gfx::TColor color = ferum::GisColor(t.Barva);
        if (LayerBool("USECOLOR")) {
            color = static_cast<gfx::TColor>(LayerInt("COLOR"));
            // This clears one bit in the element's own properties, not in a copy, so the change
            // outlasts the drawing.
            props->TextAtrib &= static_cast<std::uint8_t>(~txt::Zmena);
        }
        SolidPen(*device, color);
        font_->Draw();
    } catch (const EBreakInterpret&) {
        // Caught ahead of the general handler, which could otherwise swallow the interruption.
        throw;
    } catch (const std::exception&) {
        // One text that cannot be prepared or drawn does not stop the layer.
    }
}

// --- TInterpretFerBodu ---------------------------------------------------------------------------

TInterpretFerBodu::~TInterpretFerBodu() = default;

bool TInterpretFerBodu::IsItsClass(TElement* element) {
    return element && (element->Is(TPointElement::staticClass()) || element->Is(TPointString::staticClass()));
}

// Point strings are the one kind of element entered, with no test against the view; points are
// tested one by one in ProcessElement.
bool TInterpretFerBodu::ShouldGoInside(TElement* element) { return dynamic_cast<TPointString*>(element) != nullptr; }

// A string is never drawn itself: it hands over its property holder and answers false, and its
// points then use those layer settings.
bool TInterpretFerBodu::ShouldProcessBefore(TElement* element) {
    if (auto* string = dynamic_cast<TPointString*>(element)) {
        SetLayerProperties(string->GetProperties());
        return false;
    }
    return dynamic_cast<TPointElement*>(element) != nullptr;
}

// Without a usable Fonty.txt the points are still drawn, as small crosses. The error_code overload
// keeps the file test from throwing, and a library that fails to load is dropped instead of
// stopping the attach.
void TInterpretFerBodu::AttachDevice(TDevice* device) {
    TInterpretFerObject::AttachDevice(device);
    const std::filesystem::path fonty = ferum::SymbolFile("Fonty.txt");
    std::error_code ec;
    if (!fonty.empty() && std::filesystem::is_regular_file(fonty, ec)) {
        library_.reset();
        try {
            library_ = std::make_unique<TFerumSymbols>(fonty);
            library_->SetDevice(device);
        } catch (const std::exception&) {
            library_.reset();
        }
    }
}

void TInterpretFerBodu::DetachDevice() {
    library_.reset();
    TInterpretFerObject::DetachDevice();
}

void TInterpretFerBodu::ProcessElement(TElement* element) {
    auto* point = dynamic_cast<TPointElement*>(element);
    TDevice* device = GetDevice();
    if (!point || !device) return;
    if (!point->IsInsideRect(VisibleBox())) return;
    auto* props = dynamic_cast<TFerumProps*>(point->GetProperties());
    if (!props) return;
    // The layer's symbol is written into the point's own properties and stays there after drawing,
    // unlike in the line and area renderers, which change a local variable.
    if (LayerBool("USESYMBOL")) props->Znacka = static_cast<std::int16_t>(LayerInt("SYMBOL"));
    try {
        SolidPen(*device, LayerBool("USECOLOR") ? static_cast<gfx::TColor>(LayerInt("COLOR"))
                                                : ferum::GisColor(props->Barva));
        // Numbers from 1000 up are library symbols. Smaller ones, or a missing library, lead to
        // the cross below.
        if (library_ && props->Znacka >= 1000) {
            library_->DrawSymbol(props->Znacka, point->GetX(), point->GetY(), point->Angle);
        } else {
            // The cross is laid out in pixels after projection, so it keeps its size at every
            // scale: around pixel (100, 50) it runs from 98 to 102 across and from 48 to 52 down.
            double x = point->GetX(), y = point->GetY();
            device->RotateToDevice(x, y);
            const TPoint p = device->Projection()->WorldToPixel(x, y);
            device->MoveToPx(p.X - 2, p.Y);
            device->LineToPx(p.X + 2, p.Y);
            device->MoveToPx(p.X, p.Y - 2);
            device->LineToPx(p.X, p.Y + 2);
        }
    } catch (const EBreakInterpret&) {
        throw;
    } catch (const std::exception&) {
        // The beep is the sole sign of the failure; the walk goes on with the next element.
        platform::ui::beep();
    }
}

// --- TInterpretFerLinii --------------------------------------------------------------------------

TInterpretFerLinii::~TInterpretFerLinii() = default;

bool TInterpretFerLinii::IsItsClass(TElement* element) {
    return element && (element->Is(TPolyLineElement::staticClass()) || element->Is(TPolyLineString::staticClass()));
}

// A line string outside the view is skipped together with its lines. Other entities are entered
// unless they are poly elements, which are drawn rather than walked into.
bool TInterpretFerLinii::ShouldGoInside(TElement* element) {
    if (auto* string = dynamic_cast<TPolyLineString*>(element)) return Overlaps(*string, VisibleBox());
    return dynamic_cast<TPolyElement*>(element) == nullptr && dynamic_cast<TEntity*>(element) != nullptr;
}

bool TInterpretFerLinii::ShouldProcessBefore(TElement* element) {
    if (auto* string = dynamic_cast<TPolyLineString*>(element)) {
        SetLayerProperties(string->GetProperties());
        return false;
    }
    // Areas are refused here and again in ProcessElement; TInterpretFerPloch draws them.
    return dynamic_cast<TPolyLineElement*>(element) && !dynamic_cast<TAreaElement*>(element);
}

void TInterpretFerLinii::AttachDevice(TDevice* device) {
    TInterpretFerObject::AttachDevice(device);
    thin_ = 1;
    TPageProjection* projection = device ? device->Projection() : nullptr;
    // The thick width is 0.7 mm on the map turned into pixels, with 4 as the ceiling: a result of
    // 6 becomes 4, a result of 3 stays. Without a projection it is 1, the same as the thin one.
    thick_ = projection ? std::min(4, projection->WorldLengthToPixels(ferum::MapMillimetres(device, 0.7))) : 1;
    std::error_code ec;
    // Both libraries are dropped first, so a missing or unreadable file leaves a null pointer
    // rather than a library tied to an earlier device. ProcessElement checks both for null.
    library_.reset();
    points_.reset();
    if (const auto linzn = ferum::SymbolFile("linzn.txt"); !linzn.empty() && std::filesystem::is_regular_file(linzn, ec)) {
        try {
            library_ = std::make_unique<TLinioveZnacky>(linzn, device, VisibleBox());
        } catch (const std::exception&) {
            library_.reset();
        }
    }
    if (const auto fonty = ferum::SymbolFile("Fonty.txt"); !fonty.empty() && std::filesystem::is_regular_file(fonty, ec)) {
        try {
            points_ = std::make_unique<TFerumSymbols>(fonty);
            points_->SetDevice(device);
        } catch (const std::exception&) {
            points_.reset();
        }
    }
}

void TInterpretFerLinii::DetachDevice() {
    library_.reset();
    points_.reset();
    TInterpretFerObject::DetachDevice();
}

// The caller must have checked the device. The width is set after SolidPen, which does not touch
// it, so a thick line does not pass its width on to the next thin one.
void TInterpretFerLinii::PlainLine(TElement* line, gfx::TColor color, int width) {
    TDevice* device = GetDevice();
    SolidPen(*device, color);
    if (gfx::Pen* pen = device->Pen()) pen->width = width;
    device->Polyline(line);
}

void TInterpretFerLinii::ProcessElement(TElement* element) {
    auto* line = dynamic_cast<TPolyLineElement*>(element);
    TDevice* device = GetDevice();
    if (!line || !device || dynamic_cast<TAreaElement*>(element)) return;
    if (!Overlaps(*line, VisibleBox())) return;
    try {
        // Used when the line has no TFerumLineProps: GIS colour 13, a thin plain line and no point
        // symbol.
        int k = 13, c = 0, b = 0;
        if (auto* props = dynamic_cast<TFerumLineProps*>(line->GetProperties())) {
            k = props->Barva;
            c = props->Znacka;
            b = props->Symbol;
        }
        // Colour 0 hides the line and its point symbol alike. The test uses the element's own
        // colour, so the layer's COLOR cannot bring the line back.
        if (k == 0) return;
        if (LayerBool("USESYMBOL")) c = LayerInt("SYMBOL");
        // -1 stands for no layer colour. A negative COLOR therefore counts as none too, and the
        // GIS colour k applies.
        const int given = LayerBool("USECOLOR") ? LayerInt("COLOR") : -1;
        const gfx::TColor plainColor = given >= 0 ? static_cast<gfx::TColor>(given) : ferum::GisColor(k);
        // From 1000 up the number names a line pattern, with a thick plain line in its place when
        // the library or the symbol is missing. 4 to 999 gives a thick plain line, 0 to 3 a thin
        // one, and a negative number no line at all.
        if (c >= 1000) {
            TLiniovaZnacka* symbol = library_ ? library_->Symbol(c) : nullptr;
            if (symbol)
                library_->Draw(*symbol, *line, given, k);
            else
                PlainLine(line, plainColor, thick_);
        } else if (c >= 0) {
            PlainLine(line, plainColor, c > 3 ? thick_ : thin_);
        }
        // Drawn in addition to the line, and also when a negative c drew none. The symbol is
        // turned a quarter turn from the line's angle.
        if (b > 999 && points_)
            points_->DrawSymbol(b, line->GetX(), line->GetY(), line->Angle + std::numbers::pi / 2, 13);
    } catch (const EBreakInterpret&) {
        throw;
    } catch (const std::exception&) {
        platform::ui::beep();
    }
}

// --- TInterpretFerPloch --------------------------------------------------------------------------

TInterpretFerPloch::~TInterpretFerPloch() = default;

bool TInterpretFerPloch::IsItsClass(TElement* element) {
    return element && (element->Is(TAreaString::staticClass()) || element->Is(TAreaElement::staticClass()));
}

bool TInterpretFerPloch::ShouldGoInside(TElement* element) {
    // The holes of an area are areas of the layer themselves: they are drawn as members of the layer.
    if (!element || dynamic_cast<TAreaElement*>(element)) return false;
    // The view test applies to objects of exactly the class TAreaString; other entities are
    // entered without it.
    if (&element->classInfo() == &TAreaString::staticClass())
        return Overlaps(*static_cast<TAreaString*>(element), VisibleBox());
    return dynamic_cast<TEntity*>(element) != nullptr;
}

// Keeps areas whose longer side is at least 3 pixels at the current scale. With 2 world units per
// pixel the limit is 6, so an area of 1 by 7 is drawn and one of 5 by 5 is skipped. If the
// projection throws, the area is skipped as well.
bool TInterpretFerPloch::ShouldProcessBefore(TElement* element) {
    if (auto* string = dynamic_cast<TAreaString*>(element)) {
        SetLayerProperties(string->GetProperties());
        return false;
    }
    auto* area = dynamic_cast<TAreaElement*>(element);
    TDevice* device = GetDevice();
    if (!area || !device) return false;
    try {
        const double least = device->Projection()->PixelsToWorldLength(3);
        return std::max(area->GetWidth(), area->GetHeight()) >= least && Overlaps(*area, VisibleBox());
    } catch (const std::exception&) {
        return false;
    }
}

void TInterpretFerPloch::AttachDevice(TDevice* device) {
    TInterpretFerObject::AttachDevice(device);
    library_ = std::make_unique<TPlosneZnacky>(ferum::SymbolFile("Srafy.txt"), device);
}

void TInterpretFerPloch::DetachDevice() {
    library_.reset();
    TInterpretFerObject::DetachDevice();
}

void TInterpretFerPloch::ProcessElement(TElement* element) {
    auto* area = dynamic_cast<TAreaElement*>(element);
    TDevice* device = GetDevice();
    if (!area || !device) return;
    try {
        // An area without TFerumAreaProps is filled in GIS colour 10.
        int k = 10, c = 1;
        if (auto* props = dynamic_cast<TFerumAreaProps*>(area->GetProperties())) {
            k = props->Barva;
            c = props->Znacka;
        }
        // Owns the temporary area made from a line-built one until the drawing ends. A plain area
        // stays owned by the layer and is merely pointed to by shape.
        std::unique_ptr<TAreaElement> built;
        const bool lineBuilt = dynamic_cast<TPolyLineAreaElement*>(area) != nullptr;
        TAreaElement* shape = area;
        if (lineBuilt) {
            built.reset(static_cast<TPolyLineAreaElement*>(area)->MakeAreaWithHoles());
            shape = built.get();
        }
        if (!shape) return;
        gfx::Brush* brush = device->Brush();
        gfx::Pen* pen = device->Pen();
        if (brush) brush->style = gfx::bsSolid;
        if (LayerBool("USESYMBOL")) c = LayerInt("SYMBOL");
        // The layer colour comes before any symbol number: the area is filled without an outline,
        // even where c would call for a hatch or, at 0 or below, for nothing.
        if (LayerBool("USECOLOR")) {
            if (brush) brush->color = static_cast<gfx::TColor>(LayerInt("COLOR"));
            if (pen) pen->style = gfx::psClear;
            device->PolygonWithHoles(shape);
        } else if (c >= 1000) {
            // A hole gets no hatch of its own. The flag is read from the original area, not from
            // the one built for drawing. An unknown symbol draws nothing.
            if (!area->IsHole && library_)
                if (TPlosnaZnacka* symbol = library_->Symbol(c)) library_->Hatch(*symbol, shape);
        } else if (c > 0) {
            if (brush) brush->color = ferum::GisColor(k);
            // A plain area gets a black outline one unit wide, a line-built one none. The style is
            // set in both cases because the layer colour branch may have left the pen clear.
            if (pen) {
                pen->mode = gfx::pmCopy;
                pen->style = lineBuilt ? gfx::psClear : gfx::psSolid;
                pen->color = gfx::clBlack;
                pen->width = 1;
            }
            device->PolygonWithHoles(shape);
        }
    } catch (const EBreakInterpret&) {
        throw;
    } catch (const std::exception&) {
        platform::ui::beep();
    }
}

namespace map {
// A renderer class added to this group needs an entry here as well.
void registerSymbologyRenderers() {
    for (const fw::ClassInfo* cls :
         {&TInterpretFerObject::staticClass(), &TInterpretFerTextu::staticClass(), &TInterpretFerBodu::staticClass(),
          &TInterpretFerLinii::staticClass(), &TInterpretFerPloch::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
