/*
 * Puts drawings on paper, either directly on the printer's canvas or strip by strip through a
 * memory bitmap. The printer device works on the one shared printer and, unless external, holds a
 * job open from its constructor to its destructor. The tile device is driven in a loop: Start,
 * then for each strip BeginDraw, the drawing, EndDraw and NextTile, until Done. EndDraw must come
 * before NextTile, which moves StripTop on and finally releases the bitmap. Start picks the strip
 * height from the memory budget, and each strip gets its own projection onto the target's page.
 */
#include "graphics/PrintDevices.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/E_time.h"
#include "framework/E_type.h"
#include "framework/Worlds.h"
#include "framework/e_SysReg.h"
#include "graphics/MsgCodes.h"
#include "graphics/Numbers.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;

FP_DEFINE_CLASS(TPrintDevice)
FP_DEFINE_CLASS(TTileDevice)

// --- TPrintDevice -------------------------------------------------------------------

TPrintDevice::TPrintDevice() : TCanvasDevice("PRINTER") {
    gfx::Printer& printer = gfx::printer();
    printer.setTitle("VAMIR MAPPER");
    printer.beginDoc();
    EnsurePage()->SetColor(gfx::clWhite);
    SetCanvas(&printer.canvas());
}

TPrintDevice::TPrintDevice(ExternalTag) : TCanvasDevice("extPRINTER") {
    EnsurePage()->SetColor(gfx::clWhite);
    SetCanvas(&gfx::printer().canvas());
    // This flag alone keeps the destructor from ending the caller's job.
    external_ = true;
}

TPrintDevice* TPrintDevice::CreateExternal() { return new TPrintDevice(ExternalTag{}); }

TPrintDevice::~TPrintDevice() {
    if (external_) return;
    // An exception leaving a destructor would terminate the program. The printing() test covers a
    // job that has already ended.
    try {
        gfx::Printer& printer = gfx::printer();
        if (printer.printing()) printer.endDoc();
    } catch (...) {
        // A job that cannot be ended is left to the printer.
    }
}

void TPrintDevice::SetTitle(const std::string& title) { gfx::printer().setTitle(title); }

// Both overrides are empty because the job is not tied to a single drawing: several drawings can
// go into it.
void TPrintDevice::BeginDraw() {}
void TPrintDevice::EndDraw() {}

void TPrintDevice::DrawSegment(TPoint from, TPoint to) {
    if (RasterizeLines)
        DrawThickLine(from.X, from.Y, to.X, to.Y);
    else
        TCanvasDevice::DrawSegment(from, to);
}

void TPrintDevice::LineToPx(std::int32_t x, std::int32_t y) {
    gfx::Canvas* canvas = Canvas();
    if (!canvas) return;
    const gfx::TColor c = canvas->pen.color;
    // A coloured line starts at Current(), the position the device keeps itself, because a filled
    // quadrilateral is given by its corners and not by the canvas position. That is why the
    // position is stored after either branch.
    if (RasterizeLines && c != gfx::clBlack && c != gfx::clWhite)
        DrawThickLine(Current().X, Current().Y, x, y);
    else
        canvas->lineTo(x, y);
    SetCurrent({x, y});
}

void TPrintDevice::MoveToPx(std::int32_t x, std::int32_t y) {
    if (gfx::Canvas* canvas = Canvas()) canvas->moveTo(x, y);
    SetCurrent({x, y});
}

void TPrintDevice::DrawThickLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    gfx::Canvas* canvas = Canvas();
    if (!canvas) return;
    if (canvas->pen.color == gfx::clBlack || canvas->pen.color == gfx::clWhite) {
        canvas->moveTo(x1, y1);
        canvas->lineTo(x2, y2);
        return;
    }
    // At least 1, so a pen of width 1 still gives a quadrilateral with an area.
    const int half = std::max(1, canvas->pen.width / 2);
    // Widened before subtracting, so that far apart coordinates cannot overflow 32 bits.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len < 1) return;
    // (m, -o) is the line's normal scaled to half the width. Pen width 6 from (0,0) to (10,0)
    // gives m = 0, o = 3 and the corners (0,-3), (0,3), (10,3), (10,-3).
    const std::int32_t m = graphics::RoundSaturate(dy * half / len);
    const std::int32_t o = graphics::RoundSaturate(dx * half / len);
    // Without an outline the fill alone sets the width. Afterwards the pen is solid, whatever it
    // was before, and the brush keeps the line's colour.
    canvas->pen.style = gfx::psClear;
    canvas->brush.color = canvas->pen.color;
    canvas->brush.style = gfx::bsSolid;
    const TPoint quad[] = {{x1 + m, y1 - o}, {x1 - m, y1 + o}, {x2 - m, y2 + o}, {x2 + m, y2 - o}};
    canvas->polygon(quad);
    canvas->pen.style = gfx::psSolid;
}

void TPrintDevice::SendPicture(const TRect& dest, const gfx::Picture& graphic, const TRect& source) {
    gfx::Canvas* canvas = Canvas();
    if (!canvas) return;
    const gfx::Picture* picture = &graphic;
    // Owns the converted bitmap until the function returns, since picture may point into it. If no
    // bitmap can be created, the original picture is sent whole.
    std::unique_ptr<gfx::Bitmap> converted;
    if (graphic.kind() == gfx::PictureKind::Jpeg || graphic.kind() == gfx::PictureKind::Gif) {
        converted = gfx::factory().createBitmap(graphic.width(), graphic.height());
        if (converted) {
            converted->canvas().draw(0, 0, graphic);
            picture = converted.get();
        }
    }
    if (picture->kind() != gfx::PictureKind::Bitmap) {
        canvas->stretchDraw(dest, *picture);
        return;
    }
    const bool whole = source == TRect{};
    canvas->stretchDraw(dest, *picture, whole ? std::nullopt : std::optional<TRect>(source));
}

void TPrintDevice::StretchDraw(const gfx::Picture& graphic, const TRect& source, double x, double y, double width,
                               double height) {
    TPageProjection* p = Projection();
    const std::int32_t left = p->WorldToPixelX(x);
    const std::int32_t top = p->WorldToPixelY(y);
    SendPicture({left, top, left + p->WorldLengthToPixelsX(width), top + p->WorldLengthToPixels(height)}, graphic,
                source);
}

void TPrintDevice::StretchDrawPx(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 const gfx::Picture& graphic, const TRect& source) {
    SendPicture({x, y, x + width, y + height}, graphic, source);
}

// --- TTileDevice --------------------------------------------------------------------

TTileDevice::MemoryFigures TTileDevice::Memory() const {
    TMemoryElement memory;
    // The subtraction takes the page file figure to include physical memory: 6 GB less 4 GB leaves
    // 2 GB of swap, and a negative result counts as none.
    return {memory.AvailMemory(), std::max<std::int64_t>(0, memory.AvailPageFile() - memory.AvailPhys())};
}

namespace {

// The tile budget set in the world's system register ("RASTER", value
// "MEMORY_TILE"); 0 when none is set.
std::int64_t registeredBudget() {
    TWorld* world = World();
    if (!world) return 0;
    TSystemRegister* reg = world->GetSystemRegister();
    auto* raster = reg ? dynamic_cast<TStringListElement*>(reg->FindByName("RASTER")) : nullptr;
    if (!raster) return 0;
    // stoll throws on text that does not start with a number and on values out of range; both end
    // as 0, which Start replaces by the default budget.
    try {
        return std::stoll(raster->ValueByName("MEMORY_TILE"));
    } catch (...) {
        return 0;
    }
}

std::int32_t halfUp(std::int32_t n) { return n / 2 + n % 2; }

}  // namespace

// A budget of 0 lifts the limit, so only a failed creation gives null. The caller owns the result.
gfx::Bitmap* TTileDevice::NewStrip(std::int32_t height, std::int64_t budget) const {
    // 24-bit rows padded to four bytes, as the strips are kept.
    const std::int64_t bytes = (static_cast<std::int64_t>(width_) * 3 + 3) / 4 * 4 * height;
    if (budget > 0 && bytes > budget) return nullptr;
    return gfx::factory().createBitmap(width_, height).release();
}

void TTileDevice::Start(TDevice* target) {
    target_ = target;
    TileCount = 1;
    T_Page* targetPage = target ? target->Page() : nullptr;
    width_ = targetPage ? targetPage->GetWidth() : 0;
    height_ = targetPage ? targetPage->GetHeight() : 0;
    SetBitmap(nullptr);
    // Stays true through every early return below, so a loop that runs until Done draws nothing
    // when the preparation fails.
    Done = true;
    if (!targetPage || width_ <= 0 || height_ <= 0) return;

    const MemoryFigures memory = Memory();
    std::int64_t budget = registeredBudget();
    if (budget == 0) budget = kDefaultBudget;
    budget = std::min(budget, memory.available);
    if (budget < kLowBudget) {
        PostTextMessage(graphics::msg::ErrorText, "TILE... kritický stav paměti: " + std::to_string(budget));
        // With at most 2,000,000 bytes of swap free, the budget becomes 0: the limit and the first
        // split are dropped, and the whole page is tried before any halving. Otherwise the low
        // budget applies.
        if (memory.freeSwap < kLowBudget + 1) {
            PostTextMessage(graphics::msg::ErrorText,
                            "TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!");
            budget = 0;
        } else {
            budget = kLowBudget;
        }
    }

    stripHeight_ = height_;
    if (budget != 0) {
        // Doubles 1, 2, 4, 8, so a budgeted page starts with eight strips: 7000 rows become 875
        // each.
        while (TileCount < 5) {
            TileCount *= 2;
            stripHeight_ = halfUp(stripHeight_);
        }
    }
    std::unique_ptr<gfx::Bitmap> strip(NewStrip(stripHeight_, budget));
    // At 5000 pixels a row takes 15,000 bytes, so 875 rows need 13,125,000 and fit the default
    // budget. With 2,000,000 the height falls to 438, 219 and 110, and the count rises to 64.
    while (!strip && stripHeight_ > 1) {
        TileCount *= 2;
        // Rounding up keeps the page covered but can leave strips starting past its end, which the
        // trimming loop below drops. Nine rows halve to 5, 3, 2; of the eight strips, five remain.
        stripHeight_ = halfUp(stripHeight_);
        strip.reset(NewStrip(stripHeight_, budget));
    }
    if (!strip) return;  // not even a strip of one row: nothing is drawn
    while (TileCount > 1 && static_cast<std::int64_t>(stripHeight_) * TileCount - stripHeight_ >= height_) --TileCount;

    PostTextMessage(graphics::msg::StatusText, "TILE... Počet dlaždic " + std::to_string(TileCount));
    platform::ui::processEvents();

    SetOwnsBitmap(true);
    SetBitmap(strip.release());
    T_Page* page = EnsurePage();
    // The strip takes over the target's resolution and colour, so its drawing matches the target's
    // page and BeginDraw clears to the right colour.
    page->SetResolution(targetPage->GetHRes(), targetPage->GetVRes());
    page->SetColor(targetPage->Color());
    TileIndex = 0;
    StripTop = 0;
    Done = false;
    SetupStripProjection(0, stripHeight_);
}

void TTileDevice::SetupStripProjection(std::int32_t firstRow, std::int32_t height) {
    TPageProjection* t = target_ ? target_->Projection() : nullptr;
    if (!t) return;
    // The strip's middle row is centred on the world Y that the target shows at that row, with the
    // same X centre and scale, so neighbouring strips join. The strip from row 875 with height 875
    // centres on row 1312.
    Projection()->Setup({t->GetCenterX(), t->PixelToWorldY(firstRow + height / 2)}, Page(), t->GetScale());
}

void TTileDevice::NextTile() {
    ++TileIndex;
    StripTop += stripHeight_;
    Done = TileIndex >= TileCount;
    if (Done) {
        SetBitmap(nullptr);
        return;
    }
    std::int32_t height = stripHeight_;
    // True for the strip that reaches the page's end. With 9 rows in strips of 2, the fifth starts
    // at row 8 and shrinks to 1.
    if (height_ - 1 < StripTop + stripHeight_) {
        height = height_ - StripTop;
        if (gfx::Bitmap* strip = Bitmap()) {
            strip->setHeight(height);
            // Saved and set back around UpdatePage, so the shortened page keeps the target's
            // resolution.
            const double hres = Page()->GetHRes(), vres = Page()->GetVRes();
            UpdatePage();
            Page()->SetResolution(hres, vres);
        }
    }
    SetupStripProjection(StripTop, height);
}

// One bitmap serves all strips, so the previous strip's drawing has to be wiped first.
void TTileDevice::BeginDraw() { ClearPage(); }

void TTileDevice::EndDraw() {
    gfx::Bitmap* strip = Bitmap();
    TDevice* target = target_.get();
    if (!strip || !target) return;
    // Asked first because a printer device is also a canvas device and would match the second
    // branch. The size comes from the bitmap, so a shortened last strip goes out at its own
    // height.
    if (dynamic_cast<TPrintDevice*>(target)) {
        target->StretchDrawPx(0, StripTop, strip->width(), strip->height(), *strip,
                              TRect{0, 0, strip->width(), strip->height()});
    } else if (auto* canvasDevice = dynamic_cast<TCanvasDevice*>(target)) {
        if (gfx::Canvas* canvas = canvasDevice->Canvas()) canvas->draw(0, StripTop, *strip);
    }
}
