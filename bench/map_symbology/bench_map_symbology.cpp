// The symbology drawing a map onto a 2,000 x 2,000 image.
//
// Areas: a block of 20,000 areas built from shared boundary lines (the
// fixture writer's grid), read as line-built areas and drawn through the
// default symbology script, against QPainter filling and outlining the same
// pixel polygons straight (target: at most 3 times); the same areas as rings
// are reported beside them.
//
// Lines: a patterned line 500 km long at 1:100 across the page, against the
// same line cut to the page (target: at most 2 times).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "framework/Worlds.h"
#include "graphics/Devices.h"
#include "graphics/UniversalInterpret.h"
#include "graphics/WCS.h"
#include "map/E_Ferum.h"
#include "map/E_Space.h"
#include "map/E_linzn.h"
#include "map/Map.h"
#include "map/T_FerBlk.h"
#include "map/T_tiscre.h"
#include "platform/gfx/qt/qt_gfx.h"
#include "platform/ui/scripted.h"
#include "tests/support/gisblock.h"

namespace gfx = platform::gfx;
namespace stdfs = std::filesystem;

namespace {

// Each half of the program has a fixture built at first use and kept until exit. For the areas, a
// block is written to a temporary folder and read back as line-built areas; rings are made from
// these, and pixel polygons from the rings, so the three area benchmarks draw the same shapes. For
// the lines, a symbol is loaded from a small definition file and its chains are drawn along a long
// line and along its visible part. The fixtures are fetched before the timed loops, so building
// them is not measured.
constexpr int kSize = 2000;

struct AreaFixture {
    AreaFixture() {
        map::registerMap();
        ui = platform::ui::installScripted();
        SetWorld(&world);
        dir = stdfs::temp_directory_path() / ("bench_map_symbology_" + std::to_string(::getpid()) + ".BLK");
        gisfix::BlockWriter block;
        // 200 x 100 cells give the 20,000 areas.
        gisfix::AddGrid(block, {.Nx = 200, .Ny = 100, .Vertices = 10, .Cell = 100});
        block.Write(dir);
        TFerumBlokReader reader(dir.string());
        lineBuilt.reset(reader.ReadAreas());
        // Every area a filled colour of its own kind.
        int i = 0;
        // Areas whose properties are of another class are passed over and do not advance the
        // colour counter.
        for (TElement* member : lineBuilt->Members())
            if (auto* props = dynamic_cast<TFerumAreaProps*>(static_cast<TSpaceEntity*>(member)->GetProperties())) {
                props->Znacka = 1;
                // The colours run from 1 to 14 and start again: i = 0 gives 1, i = 13 gives 14, i
                // = 14 gives 1.
                props->Barva = static_cast<std::int16_t>(1 + i++ % 14);
            }
        lineBuilt->ResetRect();
        // The same areas as rings.
        rings = std::make_unique<TAreaString>();
        for (TElement* member : lineBuilt->Members()) {
            auto* area = static_cast<TPolyLineAreaElement*>(member);
            TAreaElement* ring = area->MakeArea();
            // The ring gets a properties object of its own with the same two values, so both
            // layers ask the script for the same symbols.
            auto* props = new TFerumAreaProps();
            props->Znacka = 1;
            // The cast is unchecked, so each area of the block has to carry TFerumAreaProps.
            props->Barva = static_cast<TFerumAreaProps*>(area->GetProperties())->Barva;
            ring->SetProperties(props);
            ring->ResetRect();
            rings->AddAndExtend(ring);
        }
        page = std::make_unique<gfx::qt::QtBitmap>(kSize, kSize, QImage::Format_RGB32, 254);
        owner = std::make_unique<TOwnerEntity>("owner");
        universal = new TUniversalInterpret;
        owner->AddElement(universal);
        device = new TBitmapDevice;
        device->SetCanvas(&page->canvas());
        device->Page()->SetColor(gfx::clWhite);
        // The zoom has to be final before the pixel polygons are computed below; a later change
        // would leave the baseline drawing other pixels than the interpret.
        device->Projection()->ZoomToRect(lineBuilt->Box());
        universal->SetDevice(device);
        TUniversalFerumScriptCreator creator;
        creator.Execute();
        universal->SetScript(creator.TakeScript());
        TPageProjection* p = device->Projection();
        // The rings serve as the source because their points come as one list, while a line-built
        // area is made of shared lines.
        for (TElement* member : rings->Members()) {
            QPolygon polygon;
            for (const TWorldPoint& point : static_cast<TAreaElement*>(member)->Points())
                polygon << QPoint(p->WorldToPixelX(point.x), p->WorldToPixelY(point.y));
            polygons.push_back(polygon);
        }
    }
    // The order matters: the owner goes first because its interpret still points at one of the
    // layers, then the layers, and the world is unset only when they are gone. The world member
    // itself is destroyed after this body. A failed removal of the folder is ignored.
    ~AreaFixture() {
        owner.reset();
        rings.reset();
        lineBuilt.reset();
        SetWorld(nullptr);
        std::error_code ec;
        stdfs::remove_all(dir, ec);
    }
    std::shared_ptr<platform::ui::ScriptedBackend> ui;
    TWCSWorld world;
    stdfs::path dir;
    std::unique_ptr<TAreaString> lineBuilt;
    std::unique_ptr<TAreaString> rings;
    std::unique_ptr<gfx::qt::QtBitmap> page;
    std::unique_ptr<TOwnerEntity> owner;
    // Plain pointers for reaching the interpret and the device; the interpret was added to the
    // owner, and the device was given to the interpret.
    TUniversalInterpret* universal = nullptr;
    TBitmapDevice* device = nullptr;
    std::vector<QPolygon> polygons;
};

AreaFixture& areas() {
    // The library may call a benchmark several times to settle the number of iterations; the
    // static keeps the fixture from being built again.
    static AreaFixture f;
    return f;
}

// Both layers go through the same interpret, device and script, and only the input changes, so
// their times differ by the kind of area alone.
void DrawLayer(benchmark::State& state, TAreaString* layer) {
    AreaFixture& f = areas();
    f.universal->SetInput(layer);
    for (auto _ : state) {
        f.device->BeginDraw();
        f.universal->Execute();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(layer->MemberCount()));
}

void BM_SymbologyLineBuiltAreas(benchmark::State& state) { DrawLayer(state, areas().lineBuilt.get()); }
void BM_SymbologyRingAreas(benchmark::State& state) { DrawLayer(state, areas().rings.get()); }

void BM_QPainterAreas(benchmark::State& state) {
    AreaFixture& f = areas();
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        for (const QPolygon& polygon : f.polygons) {
            // Pen and brush are set for each polygon although they do not change, because the
            // symbology also has to choose them area by area.
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(QColor(0, 128, 0));
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.polygons.size()));
}

// --- the patterned line ------------------------------------------------------------------------

struct LineFixture {
    LineFixture() {
        // The pattern benchmarks do not use AreaFixture, so the registration is needed here too.
        map::registerMap();
        dir = stdfs::temp_directory_path() / ("bench_map_symbology_lines_" + std::to_string(::getpid()));
        stdfs::create_directories(dir);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the library reads it below. Its KOD is the number passed to Symbol.
        std::ofstream(dir / "linzn.txt") << "[LINIOVAZNACKA]\nKOD=1001\n[RETEZ]\nSILA=0.25\n[CLANEK]\nVELIKOST=2\n"
                                            "VZDALENOST=1\n[END]\n[CLANEK]\nVELIKOST=0.5\nVZDALENOST=1\nUHEL=90\n[END]\n"
                                            "[END]\n[END]\n";
        page = std::make_unique<gfx::qt::QtBitmap>(kSize, kSize, QImage::Format_RGB32, 254);
        device = std::make_unique<TBitmapDevice>();
        device->Projection()->Setup({0, 0}, nullptr, 100);  // 1:100, a pixel is a millimetre
        device->Projection()->SetVirtualScale(100);
        device->SetCanvas(&page->canvas());
        // Taken after the scale is set, since the library and the cut line both depend on this
        // box.
        const TWorldBox visible = device->Projection()->VisiblePageRect();
        library = std::make_unique<TLinioveZnacky>(dir / "linzn.txt", device.get(), visible);
        symbol = library->Symbol(1001);
        // 500 km through the page, slightly slanted; and its part on the page.
        longLine = {{-250000, -1.5}, {250000, 1.5}};
        // t is the share of the long line's length at the page's edges; y follows as -1.5 + 3t. At
        // x = 0, t is 0.5 and y is 0, so the cut line lies exactly on the long one.
        const double t0 = (visible.MinX + 250000) / 500000, t1 = (visible.MaxX + 250000) / 500000;
        cutLine = {{visible.MinX, -1.5 + 3 * t0}, {visible.MaxX, -1.5 + 3 * t1}};
    }
    ~LineFixture() {
        std::error_code ec;
        stdfs::remove_all(dir, ec);
    }
    stdfs::path dir;
    std::unique_ptr<gfx::qt::QtBitmap> page;
    // Declared before the library, which holds its address, and so destroyed after it.
    std::unique_ptr<TBitmapDevice> device;
    std::unique_ptr<TLinioveZnacky> library;
    TLiniovaZnacka* symbol = nullptr;
    std::vector<TWorldPoint> longLine, cutLine;
};

LineFixture& lines() {
    static LineFixture f;
    return f;
}

void DrawPattern(benchmark::State& state, const std::vector<TWorldPoint>& line) {
    LineFixture& f = lines();
    // The lookup in the fixture can leave the symbol null; the benchmark then reports an error
    // instead of a time.
    if (!f.symbol) {
        state.SkipWithError("no symbol");
        return;
    }
    for (auto _ : state) {
        f.device->BeginDraw();
        // Both benchmarks show the same stretch of pattern on the page, so their ratio tells how
        // much the parts outside the page cost.
        for (TRetezovaZnacka& chain : f.symbol->Chains) f.library->DrawChain(chain, line, gfx::clBlack);
    }
}

void BM_PatternLong500km(benchmark::State& state) { DrawPattern(state, lines().longLine); }
void BM_PatternCutToPage(benchmark::State& state) { DrawPattern(state, lines().cutLine); }

}  // namespace

// Benchmarks run in the order of registration, so in a full run this one builds the area fixture.
BENCHMARK(BM_QPainterAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbologyLineBuiltAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbologyRingAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternCutToPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternLong500km)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
