/*
 * Turns an area symbol's text description into pixel measures and paints it over an area. Symbol
 * looks for the code among the members and otherwise has Read parse the text. Lengths become
 * pixels there, so a kept symbol stays at the scale it was read at. Hatch fills the background and
 * passes the device's rings to HatchRings, which takes the layers in order: EdgeTable makes edges
 * from the rings, ScanRows turns the edges into spans from the largest row to the smallest, and
 * the pattern state picks the pixels drawn in each span. Without a device nothing is drawn.
 */
#include "map/E_plzn.h"

#include <algorithm>
#include <cmath>

#include "framework/E_Class.h"
#include "map/E_bgi.h"
#include "map/E_linzn.h"
#include "platform/text/text.h"

namespace gfx = platform::gfx;

// Layers, TrueColor and FillOnly are not in this list; FillOnly follows from the hatch lines, so
// Read works it out each time.
FP_DEFINE_CLASS(TPlosnaZnacka,
    fw::field<&Self::Kod>("KOD"),
    fw::field<&Self::Color>("Color"),
    fw::field<&Self::ByTrueColor>("ByTrueColor"),
    fw::field<&Self::FillBackground>("FillBackground"),
    fw::field<&Self::ZakladniZnacka>("ZAKLADNIZNACKA"),
    fw::field<&Self::NahradniZnacka>("NAHRADNIZNACKA"))
FP_DEFINE_CLASS(TPlosneZnacky)

namespace {

// Cap for a converted length. Pixels applies it before rounding, so llround does not get a value
// too large for an integer.
constexpr std::int64_t kMaxPixels = 536870911;

// One edge of the outline as the scan lines cross it; rows are scan lines.
struct Edge {
    std::int64_t top = 0, bottom = 0;  // first and last row crossed (top <= bottom)
    // The anchor is the vertex where the edge starts in ring order, so it may lie on the top or
    // the bottom row.
    double x0 = 0, y0 = 0, slope = 0;  // x = x0 + (row - y0) * slope
    // The crossing in thousandths of a pixel: integers sort exactly, and the fraction is kept
    // until ScanRows rounds the two ends of a span.
    std::int64_t CrossingMilli(std::int64_t row) const {
        return std::llround((x0 + (static_cast<double>(row) - y0) * slope) * 1000.0);
    }
};

// An edge lying along a scan line: its row and its first and last pixel.
struct FlatEdge {
    std::int64_t row = 0, from = 0, to = 0;
};

// The edges of the rings with rows along y; a vertex where the outline
// passes on is counted once (the edge before it loses its last row).  Edges
// lying along a row cross no scan line: they go to `flat`.
std::vector<Edge> EdgeTable(const std::vector<TPoint>& points, const std::vector<int>& counts,
                            bool transpose, std::vector<FlatEdge>& flat) {
    std::vector<Edge> edges;
    flat.clear();
    std::size_t start = 0;
    for (int count : counts) {
        std::vector<std::pair<std::int64_t, std::int64_t>> ring;
        for (int i = 0; i < count && start + static_cast<std::size_t>(i) < points.size(); ++i) {
            const TPoint& p = points[start + static_cast<std::size_t>(i)];
            // Swapping the axes makes columns into rows, so vertical hatching runs through the
            // same scan conversion; HatchRings swaps them back when it draws.
            ring.emplace_back(transpose ? p.Y : p.X, transpose ? p.X : p.Y);
        }
        // The start moves on by the stated count even when the ring is then dropped, or the
        // following rings would begin at the wrong point.
        start += static_cast<std::size_t>(std::max(count, 0));
        // A repeated closing point goes first, so that the test below counts real corners.
        if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
        const std::size_t m = ring.size();
        if (m < 3) continue;
        // Non-horizontal edges in ring order with their direction.
        struct Raw {
            std::size_t from;
            int sign;
        };
        std::vector<Raw> raw;
        for (std::size_t i = 0; i < m; ++i) {
            const auto& a = ring[i];
            const auto& b = ring[(i + 1) % m];
            if (a.second != b.second)
                raw.push_back({i, b.second > a.second ? 1 : -1});
            else if (a.first != b.first)
                flat.push_back({a.second, std::min(a.first, b.first), std::max(a.first, b.first)});
        }
        for (std::size_t k = 0; k < raw.size(); ++k) {
            const auto& a = ring[raw[k].from];
            const auto& b = ring[(raw[k].from + 1) % m];
            // Keeps the number of crossings in a row even. In the ring (0,0), (10,5), (0,10) the
            // first two edges both go down, so the first ends at row 4 and row 5 is crossed by the
            // second and third only. At the turning points, rows 0 and 10, both edges keep the row
            // and give a span one pixel long.
            const bool passesOn = raw[(k + 1) % raw.size()].sign == raw[k].sign;
            Edge e;
            e.x0 = static_cast<double>(a.first);
            e.y0 = static_cast<double>(a.second);
            // The divisor cannot be 0, because raw holds only edges whose two ends lie on
            // different rows.
            e.slope = static_cast<double>(b.first - a.first) / static_cast<double>(b.second - a.second);
            std::int64_t endRow = b.second;
            if (passesOn) endRow += raw[k].sign > 0 ? -1 : 1;
            e.top = std::min(a.second, endRow);
            e.bottom = std::max(a.second, endRow);
            if (e.top <= e.bottom) edges.push_back(e);
        }
    }
    return edges;
}

// Calls span(row, from, to) for every span of every scan line, from the
// largest row to the smallest, and row(row) before the spans of each row.
template <class RowFn, class SpanFn>
void ScanRows(std::vector<Edge> edges, RowFn&& onRow, SpanFn&& onSpan) {
    if (edges.empty()) return;
    // With the largest bottom first, one index is enough to bring in edges as the row number
    // falls. The active list points into this vector, so it must not change after the sort.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.bottom > b.bottom; });
    std::int64_t top = edges.front().top;
    for (const Edge& e : edges) top = std::min(top, e.top);
    std::vector<const Edge*> active;
    std::vector<std::int64_t> crossings;
    std::size_t next = 0;
    for (std::int64_t row = edges.front().bottom; row >= top; --row) {
        while (next < edges.size() && edges[next].bottom >= row) active.push_back(&edges[next++]);
        std::erase_if(active, [row](const Edge* e) { return e->top > row; });
        // Called even for a row without spans, because the callers count rows here to keep the
        // pattern in step.
        onRow(row);
        crossings.clear();
        for (const Edge* e : active) crossings.push_back(e->CrossingMilli(row));
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Rounds to the nearest pixel: 12499 gives 12 and 12500 gives 13. Both ends belong to
            // the span.
            const std::int64_t from = (crossings[i] + 500) / 1000, to = (crossings[i + 1] + 500) / 1000;
            onSpan(row, from, to);
        }
    }
}

std::int64_t FloorMod(std::int64_t a, std::int64_t p) {
    // The remainder takes the sign of a, so -1 with period 20 gives -1 and becomes 19. The period
    // must be above 0.
    const std::int64_t r = a % p;
    return r < 0 ? r + p : r;
}

}  // namespace

TPlosneZnacky::TPlosneZnacky(const std::filesystem::path& path, TDevice* device)
    : TNameEntity(path.string()), device_(device) {}

TPlosneZnacky::~TPlosneZnacky() = default;

std::int64_t TPlosneZnacky::Pixels(double mm, int direction) const {
    TDevice* device = device_.get();
    TPageProjection* projection = device ? device->Projection() : nullptr;
    if (!projection) return 0;
    // Horizontal lines stack up the page, so their lengths are measured in pixel heights; the
    // other directions use the pixel width.
    const double size = direction == 0 ? projection->PixelHeight() : projection->PixelWidth();
    if (!(size > 0)) return 0;
    const double pixels = ferum::MapMillimetres(device, mm) / size;
    // Written as a negation so that NaN gives 0 as well. A positive length never drops below 1
    // pixel, however small the scale, while 0 means there is none.
    if (!(pixels > 0)) return 0;
    const auto rounded = static_cast<std::int64_t>(std::llround(std::min(pixels, static_cast<double>(kMaxPixels))));
    return std::max<std::int64_t>(rounded, 1);
}

TPlosnaZnacka* TPlosneZnacky::Symbol(int code) {
    if (code < 1000) return nullptr;
    for (TElement* member : Members())
        if (auto* symbol = dynamic_cast<TPlosnaZnacka*>(member); symbol && symbol->Kod == code) return symbol;
    // An unreadable file leaves an empty text here, so the file is tried only once.
    if (!text_) text_ = ferum::ReadWholeFile(GetName());
    if (text_->empty()) return nullptr;
    std::unique_ptr<TPlosnaZnacka> read = Read(*text_, code);
    if (!read) return nullptr;
    TPlosnaZnacka* symbol = read.release();
    // The pointer has just been released and has no other holder, so it must go straight into the
    // members, where the next request finds it.
    AddElement(symbol);
    return symbol;
}

std::unique_ptr<TPlosnaZnacka> TPlosneZnacky::Read(std::string_view bytes, int code) {
    ferum::KeywordReader reader(bytes);
    if (!reader.SeekSymbol("PLOSNAZNACKA", code)) return nullptr;
    ferum::KeywordItem item;
    auto symbol = std::make_unique<TPlosnaZnacka>();
    symbol->Kod = code;
    // Stays unset until PODKLAD is met, so a hatch line that comes before it counts as differing
    // from the background.
    std::optional<std::int32_t> background;  // PODKLAD as read so far
    bool differs = false;
    auto readLine = [&](int direction) {
        TSrafa line;
        double w = 0, g = 0, d1 = 0, dl = 0, d2 = 0;
        // The item is shared by all three nested loops. Each loop stops on its own END, and the
        // enclosing loop then reads on from the item after it.
        for (item = reader.Next(); item.kind != ferum::KeywordItem::End; item = reader.Next()) {
            if (item.kind == ferum::KeywordItem::Section) {
                if (item.name == "END") break;
                continue;
            }
            const std::string& k = item.name;
            if (k == "SIRKA") w = reader.Real(item.value);
            else if (k == "BARVA") line.Color = reader.Integer(item.value);
            else if (k == "VZDALENOST") g = reader.Real(item.value);
            else if (k == "D1") d1 = reader.Real(item.value);
            else if (k == "DELKAVZORU") dl = reader.Real(item.value);
            else if (k == "D2") d2 = reader.Real(item.value);
        }
        line.Width = Pixels(w, direction);
        line.Gap = Pixels(g, direction);
        line.D1 = Pixels(d1, direction);
        line.DL = Pixels(dl, direction);
        line.D2 = Pixels(d2, direction);
        // A pattern length with no space on either side is a solid line. The test also keeps
        // Period above 0 for the division in HatchRings.
        line.Dashed = line.DL > 0 && (line.D1 != 0 || line.D2 != 0);
        const bool kept = line.Width > 0;
        if (direction == 1 || direction == 3) {
            auto diagonal = [](std::int64_t v) {
                // A row cuts a band at 45 degrees over a length the square root of 2 times its
                // width. Width 4 and gap 10 become 6 and 14, then 5 and 15 after the shift of one
                // pixel below, which leaves their sum at 20.
                const auto r = static_cast<std::int64_t>(std::llround(static_cast<double>(v) * std::sqrt(2.0)));
                return r == 0 ? std::int64_t{1} : std::min(r, kMaxPixels);
            };
            line.Width = diagonal(line.Width) - 1;
            line.Gap = diagonal(line.Gap) + 1;
        }
        if (!background || line.Color != *background) differs = true;
        return std::pair{line, kept};
    };
    auto readLayer = [&]() {
        TVrstvaSraf layer;
        for (item = reader.Next(); item.kind != ferum::KeywordItem::End; item = reader.Next()) {
            if (item.kind == ferum::KeywordItem::Section) {
                if (item.name == "END") break;
                if (item.name == "SRAFA") {
                    // The line is converted with the direction known so far, so UHEL has to stand
                    // before the SRAFA sections of its layer.
                    auto [line, kept] = readLine(layer.Direction);
                    // Inserting at the front reverses the file order, so the last line kept from
                    // the file starts the cycle.
                    if (kept) layer.Lines.insert(layer.Lines.begin(), line);
                }
                continue;
            }
            if (item.name == "UHEL") {
                const double angle = reader.Real(item.value);
                // Eighths of a turn without sign; above 3 only the two low bits count.
                const double eighths = std::fabs(std::round(angle / 45));
                // So 225 gives 5 and then 1, and -45 gives 1 just as 45 does.
                layer.Direction = static_cast<int>(eighths > 3 ? std::fmod(eighths, 4.0) : eighths);
            }
        }
        return layer;
    };
    for (item = reader.Next(); item.kind != ferum::KeywordItem::End; item = reader.Next()) {
        if (item.kind == ferum::KeywordItem::Section) {
            if (item.name == "END") break;
            if (item.name == "VRSTVASRAF") {
                TVrstvaSraf layer = readLayer();
                if (!layer.Lines.empty()) symbol->Layers.insert(symbol->Layers.begin(), std::move(layer));
            }
            continue;
        }
        const std::string& k = item.name;
        if (k == "NAZEV") {
            std::u32string name = platform::text::toUtf32(item.value);
            // Cut as UTF-32, so that no character is split in the middle of its bytes.
            if (name.size() > 30) name.resize(30);
            symbol->SetName(platform::text::fromUtf32(name));
        } else if (k == "NAHRADNIZNACKA") {
            symbol->NahradniZnacka = reader.Integer(item.value);
        } else if (k == "PODKLAD") {
            symbol->Color = reader.Integer(item.value);
            background = symbol->Color;
        } else if (k == "ZAKLADNIZNACKA") {
            symbol->ZakladniZnacka = reader.Integer(item.value);
        }
    }
    // A symbol needs a base symbol or at least one layer with lines; a background colour alone
    // gives null.
    if (symbol->Kod < 0 || (symbol->ZakladniZnacka <= 0 && symbol->Layers.empty())) return nullptr;
    // When all hatch lines have the background's colour, hatching would not show, and Hatch stops
    // after the fill.
    symbol->FillOnly = !differs;
    return symbol;
}

void TPlosneZnacky::Hatch(TPlosnaZnacka& symbol, TElement* area) {
    TDevice* device = device_.get();
    if (!device || !area) return;
    // Colour number 0 means no background unless FillBackground asks for it.
    if (symbol.Color != 0 || symbol.FillBackground) {
        if (gfx::Brush* brush = device->Brush()) {
            brush->style = gfx::bsSolid;
            brush->color = symbol.Color != 0 && symbol.ByTrueColor ? symbol.TrueColor : ferum::GisColor(symbol.Color);
        }
        // The fill is drawn without an outline; HatchRings sets the pen back to solid before it
        // draws lines.
        if (gfx::Pen* pen = device->Pen()) pen->style = gfx::psClear;
        device->PolygonWithHoles(area);
    }
    if (symbol.FillOnly) return;
    const TDevice::PolyPolygonRings rings = device->BuildPolyPolygon(area);
    HatchRings(symbol, rings.points, rings.counts);
}

void TPlosneZnacky::HatchRings(const TPlosnaZnacka& symbol, const std::vector<TPoint>& points,
                               const std::vector<int>& counts) {
    TDevice* device = device_.get();
    if (!device || symbol.FillOnly) return;
    gfx::Pen* pen = device->Pen();
    if (pen) {
        pen->style = gfx::psSolid;
        pen->mode = gfx::pmCopy;
        pen->width = 1;
    }
    auto colorOf = [](const TSrafa& line) { return line.ByTrueColor ? line.TrueColor : ferum::GisColor(line.Color); };
    for (const TVrstvaSraf& layer : symbol.Layers) {
        if (layer.Lines.empty()) continue;
        const bool vertical = layer.Direction == 2;
        // Both from and to are drawn pixels. The end point passed on is one further, so a span of
        // one pixel still has a length.
        auto run = [&](std::int64_t row, std::int64_t from, std::int64_t to, gfx::TColor color) {
            if (pen) pen->color = color;
            const auto r = static_cast<std::int32_t>(row);
            if (vertical) {
                device->MoveToPx(r, static_cast<std::int32_t>(from));
                device->LineToPx(r, static_cast<std::int32_t>(to + 1));
            } else {
                device->MoveToPx(static_cast<std::int32_t>(from), r);
                device->LineToPx(static_cast<std::int32_t>(to + 1), r);
            }
        };
        std::vector<FlatEdge> flat;
        const std::vector<Edge> edges = EdgeTable(points, counts, vertical, flat);
        // Edges along the scan lines fall between the crossings: each is drawn at once as a line
        // one pixel wide, in the colour of the line the ring begins with.
        for (const FlatEdge& e : flat) run(e.row, e.from, e.to, colorOf(layer.Lines[0]));
        if (layer.Direction == 0 || vertical) {
            // The ring of lines from the lowest scan line upwards: w lines drawn, g skipped, the next line.
            std::size_t current = 0;
            // Counts the rows left in the current stretch, line or gap. Width 2 and gap 3 draw two
            // rows, skip three and then go to the next line, and the count runs on over rows
            // without spans.
            std::int64_t left = layer.Lines[0].Width;
            bool drawing = true;
            bool drawRow = true;
            ScanRows(
                edges,
                [&](std::int64_t) {
                    // A gap of 0 leads straight to the next line. The guard ends the search when
                    // no line in the ring has a width, which would otherwise loop for ever.
                    for (int guard = 0; left <= 0 && guard < 2 * static_cast<int>(layer.Lines.size()) + 2; ++guard) {
                        if (drawing && layer.Lines[current].Gap > 0) {
                            drawing = false;
                            left = layer.Lines[current].Gap;
                        } else {
                            current = (current + 1) % layer.Lines.size();
                            drawing = true;
                            left = layer.Lines[current].Width;
                        }
                    }
                    drawRow = drawing;
                    --left;
                },
                [&](std::int64_t row, std::int64_t from, std::int64_t to) {
                    if (!drawRow) return;
                    const TSrafa& line = layer.Lines[current];
                    if (!line.Dashed) {
                        run(row, from, to, colorOf(line));
                        return;
                    }
                    const std::int64_t period = line.Period();
                    // Dashes are counted from pixel 0, not from the start of the span, so they
                    // line up from row to row. With D1 2, DL 5, D2 3 and the span 20 to 40, k
                    // starts at 0; the dashes 2-6 and 12-16 fail the test below, and 22-26 and
                    // 32-36 are drawn.
                    for (std::int64_t k = (from - line.D1 - line.DL) / period - 1; k * period + line.D1 <= to; ++k) {
                        const std::int64_t a = std::max(from, k * period + line.D1);
                        const std::int64_t b = std::min(to, k * period + line.D1 + line.DL - 1);
                        if (a <= b) run(row, a, b, colorOf(line));
                    }
                });
        } else {
            // Diagonal layers: the ring as dashes along each scan line, shifted by one pixel per line.
            std::int64_t period = 0;
            for (const TSrafa& line : layer.Lines) period += line.Width + line.Gap;
            // FloorMod divides by the period, so an empty ring has to be left out here.
            if (period <= 0) continue;
            std::int64_t phase = 15000;
            bool first = true;
            // Rows come with falling numbers. Lowering the phase moves the pattern one pixel to
            // the right per row, raising it one pixel to the left, and that gives the two slants.
            const std::int64_t step = layer.Direction == 1 ? -1 : 1;
            ScanRows(
                edges,
                [&](std::int64_t) {
                    if (!first) phase += step;
                    first = false;
                },
                [&](std::int64_t row, std::int64_t from, std::int64_t to) {
                    std::int64_t x = from;
                    std::int64_t pos = FloorMod(from + phase, period);
                    std::size_t i = 0;
                    // Finds the line that holds pos and makes pos relative to it. It ends within
                    // the ring, since pos is less than the sum of all widths and gaps.
                    while (pos >= layer.Lines[i].Width + layer.Lines[i].Gap) {
                        pos -= layer.Lines[i].Width + layer.Lines[i].Gap;
                        ++i;
                    }
                    // With width 5, gap 15, phase 15000 and a span from 103, pos is 3: pixels 103
                    // and 104 are drawn, then 15 are skipped, and the next line starts at 120 with
                    // pos 0.
                    while (x <= to) {
                        const TSrafa& line = layer.Lines[i];
                        if (pos < line.Width) {
                            const std::int64_t end = std::min(to, x + (line.Width - pos) - 1);
                            run(row, x, end, colorOf(line));
                            x = end + 1;
                            pos = line.Width;
                        } else {
                            x += line.Width + line.Gap - pos;
                            pos = 0;
                            i = (i + 1) % layer.Lines.size();
                        }
                    }
                });
        }
    }
}

namespace map {
void registerAreaSymbols() {
    for (const fw::ClassInfo* cls : {&TPlosnaZnacka::staticClass(), &TPlosneZnacky::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
