/*
 * Computes the corners of base map sheets by splitting quadrilaterals, and draws their outlines. A
 * table of grid points gives the four corners of a 1:200000 sheet; the setters derive a finer
 * block from a stored coarser one, so they must be called from coarse to fine. The numbers in map_
 * and the corners in blocks_ share one index, the level, and Scale picks the level that the
 * centre, angle and name refer to. The interpreter runs the same setters on the element it draws,
 * skips sheets outside the rectangle taken in BeforeDraw, and then restores the element's state.
 */
#include "map/E_zm.h"

#include <algorithm>
#include <cstdio>

#include "framework/E_Class.h"
#include "graphics/Devices.h"
#include "graphics/PlaneGeometry.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;

FP_DEFINE_CLASS(TMapsZM,
    fw::field<&Self::Color>("Color").ofType(graphics::ColorType()),
    fw::field<&Self::PenWidth>("PenWidth"),
    fw::field<&Self::PenStyle>("PenStyle"),
    fw::field<&Self::Scale>("Scale"),
    fw::prop<&Self::GetMap200, &Self::SetMap200>("Map200"),
    fw::prop<&Self::GetMap100, &Self::SetMap100>("Map100"),
    fw::prop<&Self::GetMap50, &Self::SetMap50>("Map50"),
    fw::prop<&Self::GetMap25, &Self::SetMap25>("Map25"),
    fw::prop<&Self::GetMap10, &Self::SetMap10>("Map10"),
    fw::ro<&Self::ZMCenterX>("ZMCenterX").notStored(),
    fw::ro<&Self::ZMCenterY>("ZMCenterY").notStored(),
    fw::ro<&Self::GetAngle>("Angle").notStored(),
    fw::prop<&Self::GetMapName, &Self::SetMapName>("MapName").notStored())

namespace {

// The grid points of the national grid (A, B), point 10 * row + column;
// the points no valid sheet uses are zero.
struct GridPoint {
    double a = 0, b = 0;
};
// The highest point a valid sheet reads is 45, the lower right corner of sheet 35. The constructor
// also takes this value as the last sheet number to try.
constexpr int kGridPoints = 58;

const std::array<GridPoint, kGridPoints>& GridPoints() {
    static const std::array<GridPoint, kGridPoints> points = [] {
        std::array<GridPoint, kGridPoints> p{};
        struct Known {
            int k;
            double a, b;
        };
        // The first value is the point number, with the row in the tens and the column in the
        // units. A sheet added to IsValidSheet needs its four points here, otherwise a corner
        // falls at (0, 0).
        static constexpr Known kKnown[] = {
            {0, 909652.431, 898025.984},    {1, 924005.96, 805128.319},     {2, 936890.985, 712015.612},
            {3, 948304.295, 618711.076},    {4, 958243.045, 525237.972},    {10, 984669.564, 910223.928},
            {11, 999206.329, 816140.335},   {12, 1012255.843, 721838.956},  {13, 1023814.856, 627343.298},
            {14, 1033880.484, 532676.92},   {15, 1042450.217, 437863.421},  {20, 1059686.696, 922421.873},
            {21, 1074406.698, 827152.352},  {22, 1087620.702, 731662.299},  {23, 1099325.417, 635975.52},
            {24, 1109517.92, 540115.869},   {25, 1118195.676, 444107.241},  {30, 1134703.829, 934619.816},
            {31, 1149607.067, 838164.368},  {32, 1162985.561, 741485.642},  {33, 1174835.977, 644607.742},
            {34, 1185155.36, 547554.817},   {35, 1193941.137, 450351.061},  {41, 1224807.436, 849176.384},
            {42, 1238350.418, 751308.986},  {43, 1250346.538, 653239.964},  {44, 1260792.797, 554993.765},
            {45, 1269686.596, 456594.881}};
        for (const Known& k : kKnown) p[static_cast<std::size_t>(k.k)] = {k.a, k.b};
        return p;
    }();
    return points;
}

// In the table a grows down the rows and b shrinks along the columns, so swapping and negating
// them makes x grow to the right and y upwards. Point 0 becomes (-898025.984, -909652.431).
TWorldPoint WorldPoint(int k) {
    const GridPoint& g = GridPoints()[static_cast<std::size_t>(k)];
    return {-g.b, -g.a};
}

TWorldPoint Mid(const TWorldPoint& p, const TWorldPoint& q) { return {(p.x + q.x) / 2, (p.y + q.y) / 2}; }

TWorldPoint Along(const TWorldPoint& p, const TWorldPoint& q, double t) {
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

int LevelOfScale(std::int32_t scale) {
    switch (scale) {
    case 200000: return 0;
    case 100000: return 1;
    case 50000: return 2;
    case 25000: return 3;
    case 10000: return 4;
    default: return 2;
    }
}

bool IsQuarter(std::int32_t q) { return q >= 1 && q <= 4; }

// The digits of the text as a number; false for anything else.
bool ParseNumber(const std::string& text, std::size_t from, std::size_t count, std::int32_t& value) {
    // The length is checked first because the fixed positions in SetMapName may lie past the end
    // of a short name. The parts read there have one or two digits, so value cannot overflow.
    if (from + count > text.size()) return false;
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string TwoDigits(std::int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

TMapsZM::TMapsZM() {
    for (std::int32_t v = 1; v <= kGridPoints; ++v) {
        // An invalid number leaves blocks_[0] as it was, so the previous sheet's corners are added
        // again and change nothing. The first number, 1, is valid, so no zero corners get in; the
        // last, 58, is not, so map_[0] ends at 0.
        SetMap200(v);
        for (const TWorldPoint& p : blocks_[0]) Rectangle()->ExtendByPoint(p.x, p.y);
    }
}

// The gaps are numbers whose corner points are not all in the table: sheet 5 would need point 5,
// and sheet 31 would need point 40.
bool TMapsZM::IsValidSheet(std::int32_t v) {
    return (v >= 1 && v <= 4) || (v >= 11 && v <= 15) || (v >= 21 && v <= 25) || (v >= 32 && v <= 35);
}

TMapsZM::Corners TMapsZM::Quarter(const Corners& b, int quarter) {
    const TWorldPoint m12 = Mid(b[0], b[1]), m24 = Mid(b[1], b[3]), m34 = Mid(b[2], b[3]), m13 = Mid(b[0], b[2]);
    const TWorldPoint c = Mid(m12, m34);
    // Neighbouring quarters share the edge midpoints and the centre c, so their outlines meet.
    // Quarters 1 and 2 lie above 3 and 4, and each keeps the corner order of the block, which lets
    // the result be divided again.
    switch (quarter) {
    case 1: return {b[0], m12, m13, c};
    case 2: return {m12, b[1], c, m24};
    case 3: return {m13, c, b[2], m34};
    default: return {c, m24, m34, b[3]};
    }
}

TMapsZM::Corners TMapsZM::Cell(const Corners& b, int n) {
    // Cells run in rows of five from the upper left: n = 7 gives column i = 2 and row j = 1, while
    // n = 5 has remainder 0 and becomes column 5 of row 0.
    int i = n % 5;
    if (i == 0) i = 5;
    const int j = (n - 1) / 5;
    // A mesh point lies k fifths along the upper and lower edges, then row fifths of the way
    // between those two points. Dividing by 5.0 keeps the fraction, which whole-number division
    // would drop.
    auto edge = [&b](int k, int row) {
        const TWorldPoint top = Along(b[0], b[1], k / 5.0);
        const TWorldPoint bottom = Along(b[2], b[3], k / 5.0);
        return Along(top, bottom, row / 5.0);
    };
    return {edge(i - 1, j), edge(i, j), edge(i - 1, j + 1), edge(i, j + 1)};
}

void TMapsZM::SetMap200(std::int32_t v) {
    map_[0] = 0;
    if (!IsValidSheet(v)) return;
    map_[0] = v;
    // The next row of points is ten further on, so sheet 24 takes points 23, 24, 33 and 34.
    blocks_[0] = {WorldPoint(v - 1), WorldPoint(v), WorldPoint(v + 9), WorldPoint(v + 10)};
}

void TMapsZM::SetQuarter(int level, std::int32_t q) {
    // Cleared first, so a refused number leaves 0 here while the corners last accepted for this
    // level remain.
    map_[static_cast<std::size_t>(level)] = 0;
    // Level 0 holds a sheet number, not a quarter, so it has its own test.
    const bool above = level == 1 ? IsValidSheet(map_[0]) : IsQuarter(map_[static_cast<std::size_t>(level - 1)]);
    if (!above || !IsQuarter(q)) return;
    map_[static_cast<std::size_t>(level)] = q;
    blocks_[static_cast<std::size_t>(level)] = Quarter(blocks_[static_cast<std::size_t>(level - 1)], q);
}

void TMapsZM::SetMap100(std::int32_t q) { SetQuarter(1, q); }
void TMapsZM::SetMap50(std::int32_t q) { SetQuarter(2, q); }
void TMapsZM::SetMap25(std::int32_t q) { SetQuarter(3, q); }

void TMapsZM::SetMap10(std::int32_t n) {
    map_[4] = 0;
    // The 1:10000 sheets divide the 1:50000 one, so both the test and the block come from level 2,
    // and the 1:25000 quarter plays no part.
    if (!IsQuarter(map_[2]) || n < 1 || n > 25) return;
    map_[4] = n;
    blocks_[4] = Cell(blocks_[2], n);
}

TWorldPoint TMapsZM::Corner(std::int32_t scale, int corner) const {
    if (corner < 1 || corner > 4) return {};
    // The level's number is not consulted: when it is 0, the result is the corners last computed
    // for the level, or zeros if there were none.
    return blocks_[static_cast<std::size_t>(LevelOfScale(scale))][static_cast<std::size_t>(corner - 1)];
}

double TMapsZM::ZMCenterX() const {
    double sum = 0;
    for (int k = 1; k <= 4; ++k) sum += Corner(Scale, k).x;
    return sum / 4;
}

double TMapsZM::ZMCenterY() const {
    double sum = 0;
    for (int k = 1; k <= 4; ++k) sum += Corner(Scale, k).y;
    return sum / 4;
}

double TMapsZM::GetAngle() const {
    const TWorldPoint p3 = Corner(Scale, 3), p4 = Corner(Scale, 4);
    return graphics::Azimuth(p4.x - p3.x, p4.y - p3.y);
}

std::string TMapsZM::GetMapName() const {
    if (!IsValidSheet(map_[0])) return {};
    std::string name = TwoDigits(map_[0]);
    // Scale 25000 with 24, 3, 1 and 2 gives "24-312"; Scale 10000 with cell 5 gives "24-31-05".
    // Only the sheet number is checked, so a finer level that is not set shows as 0.
    if (Scale < 200000) name += "-" + std::to_string(map_[1]);
    if (Scale < 100000) name += std::to_string(map_[2]);
    if (Scale == 25000) name += std::to_string(map_[3]);
    if (Scale == 10000) name += "-" + TwoDigits(map_[4]);
    return name;
}

void TMapsZM::SetMapName(const std::string& name) {
    Scale = 10000;
    struct Part {
        std::size_t from, count;
        void (TMapsZM::*set)(std::int32_t);
    };
    static constexpr Part kParts[] = {{0, 2, &TMapsZM::SetMap200},
                                      {3, 1, &TMapsZM::SetMap100},
                                      {4, 1, &TMapsZM::SetMap50},
                                      {6, 2, &TMapsZM::SetMap10}};
    // The parts run from coarse to fine, as the setters need. The characters at positions 2 and 5
    // are not looked at. A numeric part out of range brings no message: its setter leaves 0, and
    // the finer setters then leave 0 too because the level above them is not set.
    for (const Part& part : kParts) {
        std::int32_t value = 0;
        if (!ParseNumber(name, part.from, part.count, value)) {
            platform::ui::message("Špatné jméno mapy ZM: " + name);
            return;
        }
        (this->*part.set)(value);
    }
}

// --- TInterpretZM ---------------------------------------------------------------------------

FP_DEFINE_CLASS(TInterpretZM)

bool TInterpretZM::IsItsClass(TElement* element) { return element && element->Is(TMapsZM::staticClass()); }

bool TInterpretZM::ShouldProcessBefore(TElement* element) {
    // The class infos are compared by address, so an element of a derived class does not match.
    return element && &element->classInfo() == &TMapsZM::staticClass();
}

bool TInterpretZM::ShouldGoInside(TElement* element) {
    return !ShouldProcessBefore(element) && TInterpret::ShouldGoInside(element);
}

void TInterpretZM::BeforeDraw() {
    TPageProjection* projection = GetDevice() ? GetDevice()->Projection() : nullptr;
    visible_ = std::make_unique<TRectangle>(projection ? projection->VisiblePageRect() : TWorldBox{});
}

void TInterpretZM::AfterDraw() { visible_.reset(); }

void TInterpretZM::DrawSheet(const TMapsZM::Corners& c) {
    TRectangle box;
    for (const TWorldPoint& p : c) box.ExtendByPoint(p.x, p.y);
    // The visible rectangle exists only between BeforeDraw and AfterDraw; outside that span
    // nothing is drawn.
    if (!visible_ || !box.Intersects(*visible_)) return;
    TDevice* device = GetDevice();
    // The corners are stored as the upper pair, then the lower pair, so the outline runs 0, 1, 3,
    // 2. Storage order would cross the sheet diagonally.
    device->MoveTo(c[0].x, c[0].y);
    device->LineTo(c[1].x, c[1].y);
    device->LineTo(c[3].x, c[3].y);
    device->LineTo(c[2].x, c[2].y);
    device->LineTo(c[0].x, c[0].y);
}

void TInterpretZM::ProcessElement(TElement* element) {
    auto* zm = dynamic_cast<TMapsZM*>(element);
    TDevice* device = GetDevice();
    if (!zm || !device || !device->Projection()) return;
    const double view = device->Projection()->GetScale();
    if (view > 8000000) return;
    if (gfx::Pen* pen = device->Pen()) {
        pen->style = zm->PenStyle;
        pen->color = zm->Color;
        pen->mode = gfx::pmCopy;
    }
    device->SetPenWidth(zm->PenWidth);
    // The sheets are walked with the element's own levels; its current
    // sheet is put back afterwards.
    const TMapsZM::State saved = zm->SaveState();
    const std::int32_t scale = zm->Scale;
    for (std::int32_t sheet = 1; sheet <= 35; ++sheet) {
        if (!TMapsZM::IsValidSheet(sheet)) continue;
        zm->SetMap200(sheet);
        DrawSheet(zm->Level(0));
        // A level needs both an element Scale that reaches it and a view scale under its limit.
        // With Scale 50000 and a view at 3000000 the 1:100000 quarters are drawn, but the 1:50000
        // ones are not.
        if (scale > 100000 || view >= 4000000) continue;
        for (int q100 = 1; q100 <= 4; ++q100) {
            zm->SetMap100(q100);
            DrawSheet(zm->Level(1));
            if (scale > 50000 || view >= 2000000) continue;
            for (int q50 = 1; q50 <= 4; ++q50) {
                zm->SetMap50(q50);
                DrawSheet(zm->Level(2));
                if (scale == 25000 && view < 1000000) {
                    for (int q25 = 1; q25 <= 4; ++q25) {
                        zm->SetMap25(q25);
                        DrawSheet(zm->Level(3));
                    }
                }
                // A full walk computes 18 * 16 * 25 = 7200 cells, so this level has the lowest
                // view limit, and DrawSheet drops the cells outside the view.
                if (scale == 10000 && view < 400000) {
                    for (int cell = 1; cell <= 25; ++cell) {
                        zm->SetMap10(cell);
                        DrawSheet(zm->Level(4));
                    }
                }
            }
        }
    }
    zm->RestoreState(saved);
}

namespace map {
void registerBaseMapSheets() {
    RegisterElementClass(TMapsZM::staticClass());
    RegisterElementClass(TInterpretZM::staticClass());
}
}  // namespace map
