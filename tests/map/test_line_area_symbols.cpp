// Line symbols (chains of links along lines) and area hatches, drawn on a
// recording canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "map/E_Ferum.h"
#include "map/E_Space.h"
#include "map/E_linzn.h"
#include "map/E_plzn.h"
#include "map/I_fer.h"
#include "tests/map/symbology_fixture.h"

namespace {

using devtest::Op;
using symtest::SymbologyTest;
namespace gfx = platform::gfx;
using Lines = std::vector<std::array<int, 4>>;

// The reader hands out one item per call of Next. Comments and lines without an equals sign yield
// no item, names come back trimmed and in upper case, and a section name runs to the last bracket
// of its line, so inner brackets stay part of it.
TEST(KeywordReader, ItemsAndValues) {
    ferum::KeywordReader reader(
        "; comment\r\n  [ retez ]  \r\nno equals sign\r\n sila = 0,5 mm \r\n[A[B]C]\nKOD=" + std::string(300, '7') + "\n");
    ferum::KeywordItem item = reader.Next();
    EXPECT_EQ(item.kind, ferum::KeywordItem::Section);
    EXPECT_EQ(item.name, "RETEZ");
    item = reader.Next();
    EXPECT_EQ(item.kind, ferum::KeywordItem::Keyword);
    EXPECT_EQ(item.name, "SILA");
    EXPECT_EQ(item.value, "0,5 mm");
    EXPECT_EQ(reader.Next().name, "A[B]C");
    item = reader.Next();
    // The value was written with 300 digits; the reader cuts it at 250 characters.
    EXPECT_EQ(item.value.size(), 250u);
    EXPECT_EQ(reader.Next().kind, ferum::KeywordItem::End);

    // The number readers skip leading text and stop at the first character that no longer fits, so
    // "x-12y" still gives -12 without an error. Error is raised only when no number is found at
    // all, and the result is then 0.
    EXPECT_EQ(reader.Integer("x-12y"), -12);
    EXPECT_DOUBLE_EQ(reader.Real("ab.5"), 0.5);
    EXPECT_TRUE(reader.Boolean("  ano"));
    EXPECT_FALSE(reader.Boolean("ne"));
    EXPECT_FALSE(reader.Error);
    EXPECT_EQ(reader.Integer("none"), 0);
    EXPECT_TRUE(reader.Error);
}

// The last argument picks the side: false is left of the direction of travel, true is right. The
// path goes east and then north, so at distance 1 the left corner is where y = 1 meets x = 9, and
// the right one where y = -1 meets x = 11.
TEST(ParallelLine, MitreCorners) {
    const auto left = ferum::ParallelLine({{0, 0}, {10, 0}, {10, 10}}, 1, false);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_NEAR(left[0].x, 0, 1e-12);
    EXPECT_NEAR(left[0].y, 1, 1e-12);
    EXPECT_NEAR(left[1].x, 9, 1e-12);
    EXPECT_NEAR(left[1].y, 1, 1e-12);
    EXPECT_NEAR(left[2].x, 9, 1e-12);
    EXPECT_NEAR(left[2].y, 10, 1e-12);
    const auto right = ferum::ParallelLine({{0, 0}, {10, 0}, {10, 10}}, 1, true);
    EXPECT_NEAR(right[1].x, 11, 1e-12);
    EXPECT_NEAR(right[1].y, -1, 1e-12);
    // A line that turns back moves its vertex square to the segment before it.
    const auto back = ferum::ParallelLine({{0, 0}, {10, 0}, {0, 0}}, 1, false);
    EXPECT_NEAR(back[1].x, 10, 1e-12);
    EXPECT_NEAR(back[1].y, 1, 1e-12);
}

TEST(ParallelLine, RoundedOuterCorners) {
    // Tolerance 1 %: steps of at most 2 acos(0.99) = 16.3 degrees, six of them around the right
    // angle.
    const auto round = ferum::ParallelLine({{0, 0}, {10, 0}, {10, 10}}, 1, true, 1);
    // Nine points: the two ends of the line plus the seven points that bound six arc steps of 15
    // degrees each. The arc runs around the original corner (10, 0), from straight below it to
    // straight right of it.
    ASSERT_EQ(round.size(), 9u);
    EXPECT_NEAR(round[1].x, 10, 1e-12);
    EXPECT_NEAR(round[1].y, -1, 1e-12);
    EXPECT_NEAR(round[7].x, 11, 1e-12);
    EXPECT_NEAR(round[7].y, 0, 1e-12);
    for (std::size_t i = 1; i <= 7; ++i) {
        EXPECT_NEAR(std::hypot(round[i].x - 10, round[i].y), 1, 1e-12);
        // Each chord strays from the arc by at most 1 % of the radius.
        const double chord = std::hypot(round[i].x - round[i - 1].x, round[i].y - round[i - 1].y);
        // At i = 1 the distance is the straight side from (0, -1) to (10, -1), 10 long, and the
        // arcsine of 5 does not exist. From i = 2 on, half the chord is the sine of half the step:
        // 7.5 degrees strays by 1 - cos 7.5 = 0.0086, under the 0.01 allowed.
        if (i > 1) {
            EXPECT_LE(1 - std::cos(std::asin(chord / 2)), 0.01 + 1e-12);
        }
    }
    // The inner corner keeps its mitre point; the tolerance is held below 100 %.
    const auto inner = ferum::ParallelLine({{0, 0}, {10, 0}, {10, 10}}, 1, false, 1);
    ASSERT_EQ(inner.size(), 3u);
    EXPECT_NEAR(inner[1].x, 9, 1e-12);
    // A tolerance of 500 % would ask for the arccosine of -4, which has no value. Held below 100
    // %, one step covers the whole right angle, so the result is the two line ends and the two
    // ends of the arc.
    EXPECT_EQ(ferum::ParallelLine({{0, 0}, {10, 0}, {10, 10}}, 1, true, 500).size(), 4u);
}

class LineSymbolTest : public SymbologyTest {
protected:
    // A device at 1:1000 where a pixel is 0.1 m and 1 mm at map scale is 1 m:
    // world (15, 30) is pixel (400, 300).
    std::unique_ptr<TCanvasDevice> TenthDevice(gfx::RecordingCanvas& canvas) {
        // 254 dpi is 10 pixels per millimetre, and at 1:1000 a millimetre is a metre, which gives
        // the pixel of 0.1 m. The pixel numbers expected below depend on this, on the centre (15,
        // 30) and on y growing downwards on the canvas.
        canvas.setDpi(254);
        auto device = std::make_unique<TCanvasDevice>();
        device->Projection()->Setup({15, 30}, nullptr, 1000);
        device->Projection()->SetVirtualScale(1000);
        device->SetCanvas(&canvas);
        return device;
    }
    static std::string Symbol(int code, const std::string& chains) {
        return "[LINIOVAZNACKA]\r\nKOD=" + std::to_string(code) + "\r\n" + chains + "[END]\r\n";
    }
    // One chain with one link: a stroke of 2 m and a gap of 1 m, so the pattern repeats every 30
    // pixels. The extra lines go inside the link section, before its [END].
    static std::string Dash(const std::string& extra) {
        return "[RETEZ]\r\nSILA=0\r\n[CLANEK]\r\nVELIKOST=2\r\nVZDALENOST=1\r\n" + extra + "[END]\r\n[END]\r\n";
    }
    Lines DrawLine(const std::string& file, int code, const std::vector<TWorldPoint>& points) {
        gfx::RecordingCanvas canvas;
        auto device = TenthDevice(canvas);
        // The library is created before its file is written, so the new text counts only because
        // the file is read when a symbol is asked for. A second DrawLine in the same test
        // overwrites the file and gets a library of its own.
        TLinioveZnacky library(dir / "linzn.txt", device.get(), device->Projection()->VisiblePageRect());
        writeFile("linzn.txt", file);
        TLiniovaZnacka* symbol = library.Symbol(code);
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // lines. A missing symbol is therefore reported here and the function left by hand, before
        // the pointer is used.
        EXPECT_TRUE(symbol);
        if (!symbol) return {};
        TPolyLineElement line;
        for (const TWorldPoint& p : points) line.AddAndExtend(new T2DCoordinate(p.x, p.y));
        library.Draw(*symbol, line, -1, 13);
        return lines(canvas);
    }
};

// The line is 10 m long and covers pixels 350 to 450. Three periods of 3 m use 9 m, and the last
// metre has room for only half of a 2 m stroke: it is drawn cut off at 450, or left out when
// KRESLITZBYTEK is 0.
TEST_F(LineSymbolTest, WholePeriodsAndTheRestOfTheLastStroke) {
    const Lines withRest = DrawLine(Symbol(1001, Dash("")), 1001, {{10, 30}, {20, 30}});
    EXPECT_EQ(withRest, (Lines{{350, 300, 370, 300}, {380, 300, 400, 300}, {410, 300, 430, 300}, {440, 300, 450, 300}}));
    const Lines withoutRest = DrawLine(Symbol(1001, Dash("KRESLITZBYTEK=0\r\n")), 1001, {{10, 30}, {20, 30}});
    EXPECT_EQ(withoutRest, (Lines{{350, 300, 370, 300}, {380, 300, 400, 300}, {410, 300, 430, 300}}));
}

// The corner (14, 30) is pixel (390, 300). The second stroke would start at 380 with only 1 m of
// its 2 m left before the corner, so it starts at the corner instead and runs up the next segment.
// The fourth stroke up there would go from 210 to 190, past the end at 200, and is dropped as a
// remainder.
TEST_F(LineSymbolTest, LinkMeetingAVertexMovesToTheNextSegment) {
    const Lines drawn = DrawLine(Symbol(1001, Dash("LAMATZNACKU=0\r\nKRESLITZBYTEK=0\r\n")), 1001,
                                 {{10, 30}, {14, 30}, {14, 40}});
    EXPECT_EQ(drawn, (Lines{{350, 300, 370, 300}, {390, 300, 390, 280}, {390, 270, 390, 250}, {390, 240, 390, 220}}));
    // Drawn whole beyond the vertex: the stroke goes on past it in the old direction.
    const Lines beyond = DrawLine(Symbol(1001, Dash("LAMATZNACKU=0\r\nKRESLITPOSLEDNI=1\r\n")), 1001,
                                  {{10, 30}, {14, 30}, {14, 40}});
    // The number of later strokes is not pinned down here; only the second one shows the effect,
    // running 1 m past the corner at 390.
    ASSERT_GE(beyond.size(), 2u);
    EXPECT_EQ(beyond[1], (std::array<int, 4>{380, 300, 400, 300}));
}

TEST_F(LineSymbolTest, BrokenCharacterBendsAroundTheVertex) {
    // A character 2 m wide: a stroke 0.5 m left of the line along its whole width.
    fontwriter::Font font;
    // The glyph is 20 units wide and drawn 2 m wide, so a unit is 0.1 m and the height of 5 units
    // becomes the 0.5 m offset, or 5 pixels.
    fontwriter::AddPolyline(font.glyphs[65], {{0, 5}, {20, 5}});
    fontwriter::AddPolyline(font.glyphs[65], {{20, 0}});
    font.glyphs[65].width = 20;
    writeFont("BEND.CHR", font);
    const std::string symbol = Symbol(1007,
                                      "[RETEZ]\r\nSILA=0\r\n[PETRKLIC]\r\nSOUBOR=BEND.CHR\r\nKOD="
                                      "65\r\nVELIKOST=2\r\nVZDALENOST=1\r\n"
                                      "[END]\r\n[END]\r\n");
    // Broken 1 m before the corner, the two parts meet on its bisector 0.5 m from the line, inside
    // a left turn and outside a right one.
    struct Case {
        TWorldPoint corner;
        std::array<int, 4> first, second;
    } cases[] = {{{11, 40}, {350, 295, 355, 295}, {355, 295, 355, 290}},
                 {{11, 20}, {350, 295, 365, 295}, {365, 295, 365, 310}}};
    // The corner is pixel (360, 300). On the left turn the first part stops short of it at 355, on
    // the right turn it runs on to 365, and the second part continues from the same point up or
    // down to 1 m beyond the corner. Further characters follow on the 10 m segment, so only the
    // first two strokes are compared.
    for (const Case& c : cases) {
        const Lines drawn = DrawLine(symbol, 1007, {{10, 30}, {11, 30}, c.corner});
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(drawn[0], c.first);
        EXPECT_EQ(drawn[1], c.second);
    }
}

// In the chain section VZDALENOST shifts the whole chain sideways, while in a link it is the gap
// after the link. Here 2 m are 20 pixels: for a line running east, left is 280 and right is 320.
// The side is accepted both as a full word and as a single letter, and a chain without links is
// drawn as a solid line.
TEST_F(LineSymbolTest, ParallelChainOnTheLeft) {
    const std::string chain = "[RETEZ]\r\nVZDALENOST=2\r\nSTRANA=Levá\r\nZAKLADNIZNACKA=0\r\nSILA=0\r\n[END]\r\n";
    EXPECT_EQ(DrawLine(Symbol(1003, chain), 1003, {{10, 30}, {20, 30}}), (Lines{{350, 280, 450, 280}}));
    const std::string right = "[RETEZ]\r\nVZDALENOST=2\r\nSTRANA=P\r\nZAKLADNIZNACKA=0\r\n[END]\r\n";
    EXPECT_EQ(DrawLine(Symbol(1003, right), 1003, {{10, 30}, {20, 30}}), (Lines{{350, 320, 450, 320}}));
}

// Stroke and gap are 0.1 m each, a single pixel, so the pattern could not be told apart on the
// canvas; one stroke over the full length replaces it.
TEST_F(LineSymbolTest, TinyLinksDrawThePlainLine) {
    const std::string tiny = "[RETEZ]\r\n[CLANEK]\r\nVELIKOST=0.1\r\nVZDALENOST=0.1\r\n[END]\r\n[END]\r\n";
    EXPECT_EQ(DrawLine(Symbol(1006, tiny), 1006, {{10, 30}, {20, 30}}), (Lines{{350, 300, 450, 300}}));
}

TEST_F(LineSymbolTest, FirstSymbolOfACodeWinsAndUnknownCodesAreNone) {
    writeFile("linzn.txt", Symbol(1001, "[RETEZ]\r\nBARVA=4\r\nZAKLADNIZNACKA=0\r\n[END]\r\n") +
                               Symbol(1001, "[RETEZ]\r\nBARVA=2\r\nZAKLADNIZNACKA=0\r\n[END]\r\n"));
    // Looking up symbols needs neither a device nor a visible box; both matter only once something
    // is drawn.
    TLinioveZnacky library(dir / "linzn.txt", nullptr, {});
    ASSERT_TRUE(library.Symbol(1001));
    ASSERT_EQ(library.Symbol(1001)->Chains.size(), 1u);
    EXPECT_EQ(library.Symbol(1001)->Chains[0].Color, 4);
    EXPECT_FALSE(library.Symbol(1002));
}

// A period here is 4 + 1 + 2 + 1.5 = 8.5 m, while the line is about 40 km long and the page shows
// 80 m of it. Periods off the page may be skipped, but the pattern must come back onto the page in
// the same phase, or the strokes would differ from those of a full walk.
TEST_F(LineSymbolTest, ALongLineDrawsWhatAFullWalkDraws) {
    writeFile("SYMBOLY.CHR", fontwriter::Write(fontwriter::Symbols()));
    const std::string file = Symbol(1002,
                                    "[RETEZ]\r\nSILA=0.2\r\n[CLANEK]\r\nVELIKOST=4\r\nVZDALENOST=1\r\nUHEL=30\r\n[END]\r\n"
                                    "[PETRKLIC]\r\nSOUBOR=SYMBOLY.CHR\r\nKOD=65\r\nVELIKOST=2\r\nVZDALENOST=1.5\r\n[END]\r\n"
                                    "[END]\r\n");
    writeFile("linzn.txt", file);
    const std::vector<TWorldPoint> line{{-20000, 10}, {3, 31}, {17, 27}, {20000, 40}};
    // The strokes that reach the page (the device leaves strokes elsewhere to the canvas).
    auto draw = [&](const TWorldBox& visible) {
        gfx::RecordingCanvas canvas;
        auto device = TenthDevice(canvas);
        TLinioveZnacky library(dir / "linzn.txt", device.get(), visible);
        TLiniovaZnacka* symbol = library.Symbol(1002);
        EXPECT_TRUE(symbol);
        if (symbol) library.DrawChain(symbol->Chains[0], line, 0);
        Lines onPage;
        for (const auto& l : lines(canvas))
            if (std::max(l[0], l[2]) >= 0 && std::min(l[0], l[2]) <= 800 && std::max(l[1], l[3]) >= 0 &&
                std::min(l[1], l[3]) <= 600)
                onPage.push_back(l);
        return onPage;
    };
    gfx::RecordingCanvas probe;
    const TWorldBox page = TenthDevice(probe)->Projection()->VisiblePageRect();
    const Lines skipped = draw(page);
    // A box this large contains the whole line, so nothing can be skipped and the result serves as
    // the reference.
    const Lines walked = draw({-1e9, -1e9, 1e9, 1e9});
    // Two empty lists would also be equal; this makes sure that strokes did reach the page.
    EXPECT_GT(skipped.size(), 20u);
    EXPECT_EQ(skipped, walked);
}

TEST_F(LineSymbolTest, LineRendererColoursAndWidths) {
    // A negative size drops its link, and the symbol left without chains is none: the plain line.
    writeFile("linzn.txt", Symbol(1001, Dash("")) +
                               Symbol(1005, "[RETEZ]\r\n[CLANEK]\r\nVELIKOST=-2\r\nVZDALENOST=2\r\n[END]\r\n[END]\r\n"));
    gfx::RecordingCanvas canvas;
    auto device = TenthDevice(canvas);
    auto line = [](int barva, int znacka) {
        auto* l = new TPolyLineElement();
        l->AddAndExtend(new T2DCoordinate(10, 30));
        l->AddAndExtend(new T2DCoordinate(20, 30));
        auto* props = new TFerumLineProps();
        props->Barva = static_cast<std::int16_t>(barva);
        props->Znacka = static_cast<std::int16_t>(znacka);
        l->SetProperties(props);
        return l;
    };
    TPolyLineString layer;
    layer.AddElement(line(0, 0));     // colour 0: not drawn
    layer.AddElement(line(4, 500));   // plain, thick
    layer.AddElement(line(2, 2));     // plain, thin
    layer.AddElement(line(1, 1001));  // the dashes
    layer.AddElement(line(1, 1999));  // unknown symbol: the plain line
    layer.AddElement(line(1, 1005));  // no usable chain: the plain line
    layer.UpdateRectFromMembers();
    TInterpretFerLinii renderer;
    renderer.AttachDevice(device.get());
    renderer.SetInput(&layer);
    renderer.Execute();
    EXPECT_EQ(renderer.ThickWidth(), 4);  // 0.7 mm = 7 pixels, capped
    renderer.DetachDevice();
    const auto polylines = canvas.callsOf(Op::Polyline);
    // Of the six lines one is not drawn and one is dashed. The other four are plain, and each
    // makes a single polyline call, in layer order: the thick one, the thin one and the two
    // fallbacks.
    ASSERT_EQ(polylines.size(), 4u);
    EXPECT_EQ(polylines[0]->pen.color, ferum::GisColor(4));
    EXPECT_EQ(polylines[0]->pen.width, 4);
    EXPECT_EQ(polylines[1]->pen.width, 1);
    // The dashes come as separate line calls: 10 m at a period of 3 m gives three whole strokes
    // and a cut one.
    EXPECT_EQ(lines(canvas).size(), 4u);
    EXPECT_EQ(canvas.callsOf(Op::Line)[0]->pen.color, ferum::GisColor(1));
}

// --- area hatches --------------------------------------------------------------------------------

class HatchTest : public SymbologyTest {
protected:
    std::unique_ptr<TCanvasDevice> MmDevice(gfx::RecordingCanvas& canvas) {
        auto device = metreDevice(canvas);  // a pixel is a metre
        device->Projection()->SetVirtualScale(1000);  // and 1 mm at map scale is a metre
        return device;
    }
    static std::string Symbol(int code, const std::string& body) {
        return "[PLOSNAZNACKA]\r\nKOD=" + std::to_string(code) + "\r\n" + body + "[END]\r\n";
    }
    static std::string Layer(const std::string& angle, const std::string& lines) {
        return "[VRSTVASRAF]\r\nUHEL=" + angle + "\r\n" + lines + "[END]\r\n";
    }
    // The order of the keys is fixed, and extra is where a test adds the dash keys D1, DELKAVZORU
    // and D2. Width and gap are in millimetres at map scale, which is also pixels on this device.
    static std::string Line(const std::string& width, int colour, const std::string& gap, const std::string& extra = "") {
        return "[SRAFA]\r\nSIRKA=" + width + "\r\nBARVA=" + std::to_string(colour) + "\r\nVZDALENOST=" + gap + "\r\n" +
               extra + "[END]\r\n";
    }
    // The ring starts at the lower left corner and goes round counter-clockwise: bottom, right,
    // top, left. The order in which the tests expect the edges to be drawn follows from this.
    static TAreaElement* Square(double x, double y, double size, int znacka, int barva = 5) {
        auto* area = new TAreaElement();
        for (auto [dx, dy] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}})
            area->AddAndExtend(new T2DCoordinate(x + dx, y + dy));
        auto* props = new TFerumAreaProps();
        props->Znacka = static_cast<std::int16_t>(znacka);
        props->Barva = static_cast<std::int16_t>(barva);
        area->SetProperties(props);
        return area;
    }
    // The canvas belongs to the caller, so that a test can look at pens, brushes and polygons as
    // well as at the returned lines. The device is detached from the renderer before either goes
    // out of scope.
    Lines Hatch(const std::string& file, TAreaElement* area, gfx::RecordingCanvas& canvas) {
        writeFile("Srafy.txt", file);
        auto device = MmDevice(canvas);
        TAreaString layer;
        layer.AddAndExtend(area);
        TInterpretFerPloch renderer;
        renderer.AttachDevice(device.get());
        renderer.SetInput(&layer);
        renderer.Execute();
        renderer.DetachDevice();
        return lines(canvas);
    }
};

TEST_F(HatchTest, Directions) {
    gfx::RecordingCanvas canvas;
    auto device = MmDevice(canvas);
    TPlosneZnacky library(dir / "Srafy.txt", device.get());
    struct Case {
        const char* angle;
        int direction;
    } cases[] = {{"0", 0}, {"90", 2}, {"135", 3}, {"360", 0}, {"180", 0}, {"-45", 1}, {"45", 1}};
    for (const Case& c : cases) {
        // Read takes the text of the symbol file directly, so this test writes no file. Directions
        // count steps of 45 degrees within a half turn: 180 and 360 fall back to 0, and -45 gives
        // the same direction as 45.
        const auto symbol = library.Read(Symbol(1001, Layer(c.angle, Line("1", 1, "1"))), 1001);
        ASSERT_TRUE(symbol) << c.angle;
        ASSERT_EQ(symbol->Layers.size(), 1u);
        EXPECT_EQ(symbol->Layers[0].Direction, c.direction) << c.angle;
    }
    // Widths below half a pixel are one pixel; a width of 0 drops the line, an empty layer and symbol go too.
    const auto thin = library.Read(Symbol(1001, Layer("0", Line("0.3", 1, "0.2") + Line("0", 2, "1"))), 1001);
    ASSERT_TRUE(thin);
    ASSERT_EQ(thin->Layers[0].Lines.size(), 1u);
    EXPECT_EQ(thin->Layers[0].Lines[0].Width, 1);
    EXPECT_EQ(thin->Layers[0].Lines[0].Gap, 1);
    EXPECT_FALSE(library.Read(Symbol(1001, Layer("0", Line("0", 2, "1"))), 1001));
    // Diagonal widths and gaps: times the square root of 2, the width less 1 and the gap more 1.
    const auto diagonal = library.Read(Symbol(1001, Layer("45", Line("3", 1, "2"))), 1001);
    EXPECT_EQ(diagonal->Layers[0].Lines[0].Width, 3);
    EXPECT_EQ(diagonal->Layers[0].Lines[0].Gap, 4);
}

TEST_F(HatchTest, LinesCycleFromTheLowestRowOverTheExactSpans) {
    gfx::RecordingCanvas canvas;
    // World y = 100 is row 500 on this canvas. The right end is given as 111 because a line leaves
    // out its last pixel, so pixel 110 is still covered.
    const Lines drawn =
        Hatch(Symbol(1001, "PODKLAD=0\r\n" + Layer("0", Line("1", 1, "1") + Line("1", 2, "1"))), Square(100, 100, 10, 1001),
              canvas);
    // The edges along the rows first, in the colour of B; then rows 500 (lowest) to 490, every
    // second one, B first: the square spans pixels 100 to 110.
    EXPECT_EQ(drawn, (Lines{{100, 500, 111, 500},
                            {100, 490, 111, 490},
                            {100, 500, 111, 500},
                            {100, 498, 111, 498},
                            {100, 496, 111, 496},
                            {100, 494, 111, 494},
                            {100, 492, 111, 492},
                            {100, 490, 111, 490}}));
    // The coordinates alone do not show which hatch line drew a row. Each is one row wide with a
    // gap of one, so the colours alternate 2, 1, 2 on rows 500, 498 and 496.
    const auto calls = canvas.callsOf(Op::Line);
    EXPECT_EQ(calls[0]->pen.color, ferum::GisColor(2));
    EXPECT_EQ(calls[1]->pen.color, ferum::GisColor(2));
    EXPECT_EQ(calls[2]->pen.color, ferum::GisColor(2));
    EXPECT_EQ(calls[3]->pen.color, ferum::GisColor(1));
    EXPECT_EQ(calls[4]->pen.color, ferum::GisColor(2));
    EXPECT_TRUE(canvas.callsOf(Op::Polygon).empty());
    // A vertical layer scans columns: the square's vertical edges are the ones drawn at once.
    gfx::RecordingCanvas columns;
    const Lines vertical =
        Hatch(Symbol(1001, Layer("90", Line("1", 1, "1"))), Square(100, 100, 10, 1001), columns);
    ASSERT_GE(vertical.size(), 3u);
    // The right edge comes before the left one, in the order of the ring. Both end at 501 so that
    // row 500 is covered.
    EXPECT_EQ(vertical[0], (std::array<int, 4>{110, 490, 110, 501}));
    EXPECT_EQ(vertical[1], (std::array<int, 4>{100, 490, 100, 501}));
}

TEST_F(HatchTest, TriangleSpansAndDashes) {
    gfx::RecordingCanvas canvas;
    auto* triangle = new TAreaElement();
    for (auto [x, y] : {std::pair{100.0, 100.0}, {120.0, 100.0}, {100.0, 120.0}})
        triangle->AddAndExtend(new T2DCoordinate(x, y));
    auto* props = new TFerumAreaProps();
    props->Znacka = 1001;
    triangle->SetProperties(props);
    // Width 1 and gap 9 hatch every tenth row. Within a row the pattern is 2 blank, 3 drawn and 5
    // blank, so row 500 has room for dashes at 102 and 112, row 490 ends at 110 before its second
    // dash, and row 480 is only the tip at 100.
    const Lines drawn = Hatch(Symbol(1001, Layer("0", Line("1", 1, "9", "D1=2\r\nDELKAVZORU=3\r\nD2=5\r\n"))), triangle, canvas);
    // The bottom edge is drawn whole; row 500 spans 100 .. 120, row 490 spans 100 .. 110; dashes at
    // 102-104, 112-114, ... of every period of 10.
    EXPECT_EQ(drawn, (Lines{{100, 500, 121, 500},
                            {102, 500, 105, 500},
                            {112, 500, 115, 500},
                            {102, 490, 105, 490}}));
}

TEST_F(HatchTest, FillOnlyBackgroundAndSmallAreas) {
    gfx::RecordingCanvas canvas;
    // With PODKLAD=2 the area is only filled, although the symbol also has a hatch layer;
    // PODKLAD=0 in the earlier test gives the hatch without a fill.
    const Lines drawn = Hatch(Symbol(1003, "PODKLAD=2\r\n" + Layer("0", Line("1", 2, "1"))), Square(100, 100, 10, 1003), canvas);
    EXPECT_TRUE(drawn.empty());
    const auto polygons = canvas.callsOf(Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->brush.color, 0x008000u);
    EXPECT_EQ(polygons[0]->pen.style, gfx::psClear);

    gfx::RecordingCanvas small;
    // A square of 2 pixels is too small to be drawn at all: neither edges nor hatch nor fill reach
    // the canvas.
    EXPECT_TRUE(Hatch(Symbol(1001, Layer("0", Line("1", 1, "1"))), Square(100, 100, 2, 1001), small).empty());
    EXPECT_TRUE(small.calls.empty());

    // A plain colour below 1000 fills with a black outline; an unknown code leaves the area empty.
    gfx::RecordingCanvas plain;
    Hatch("", Square(100, 100, 10, 7, 4), plain);
    ASSERT_EQ(plain.callsOf(Op::Polygon).size(), 1u);
    EXPECT_EQ(plain.callsOf(Op::Polygon)[0]->brush.color, ferum::GisColor(4));
    EXPECT_EQ(plain.callsOf(Op::Polygon)[0]->pen.style, gfx::psSolid);
    gfx::RecordingCanvas unknown;
    Hatch("", Square(100, 100, 10, 1500), unknown);
    EXPECT_TRUE(unknown.calls.empty());
}

TEST_F(HatchTest, HolesAreNotHatchedByThemselves) {
    gfx::RecordingCanvas canvas;
    TAreaElement* hole = Square(100, 100, 10, 1001);
    // Symbol and size are those that do get hatched in the other tests, so only the hole flag can
    // account for the empty result.
    hole->IsHole = true;
    EXPECT_TRUE(Hatch(Symbol(1001, Layer("0", Line("1", 1, "1"))), hole, canvas).empty());
}

TEST_F(HatchTest, DiagonalStripesRiseToTheRight) {
    gfx::RecordingCanvas canvas;
    const Lines drawn = Hatch(Symbol(1001, Layer("45", Line("3", 1, "6"))), Square(100, 100, 20, 1001), canvas);
    ASSERT_FALSE(drawn.empty());
    // Width 3 * 1.41 - 1 = 3, gap 6 * 1.41 + 1 = 9: a period of 12; the next row up starts one pixel further right.
    std::map<int, int> firstDash;
    // A stripe cut by the left edge starts at 100 whatever its phase, so it says nothing about the
    // slant. The first dash that starts inside the square is kept for each row.
    for (const auto& l : drawn)
        if (!firstDash.count(l[1]) && l[0] > 100) firstDash[l[1]] = l[0];
    ASSERT_TRUE(firstDash.count(500) && firstDash.count(499));
    // The two dashes may belong to different stripes, so the shift is taken modulo the period of
    // 12. Adding 12 first keeps a negative difference positive: -11 becomes 1.
    EXPECT_EQ((firstDash[499] - firstDash[500] + 12) % 12, 1);
}

}  // namespace
