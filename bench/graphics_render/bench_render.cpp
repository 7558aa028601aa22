// The universal interpret drawing 20,000 outlines of 50 vertices onto a
// 2,000 x 2,000 image, against QPainter drawing the same pixel polygons
// straight.  The ratio of the two is what counts (target: at most 2).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "framework/Framework.h"
#include "graphics/Devices.h"
#include "graphics/Geometry.h"
#include "graphics/Graphics.h"
#include "graphics/InterpretScript.h"
#include "graphics/Projection.h"
#include "graphics/Rendering.h"
#include "graphics/UniversalInterpret.h"
#include "platform/gfx/qt/qt_gfx.h"

namespace gfx = platform::gfx;

namespace {

// Two benchmarks share one lazily built fixture: the interpret draws the model's outlines through
// a bitmap device, while a bare QPainter draws the same outlines already projected to pixels. The
// projection is done once for the baseline, so its cost never enters the baseline's time.
// Whichever benchmark runs first builds the fixture, so main has to create the QGuiApplication
// before it runs them.
constexpr int kOutlines = 20000;
constexpr int kVertices = 50;
constexpr int kSize = 2000;

// Fills areas with the device's brush.
class TAreaInterpret : public TInterpret {
    FP_CLASS(TAreaInterpret, TInterpret)
public:
    // An outline's members are its vertices, and Polygon takes the outline as a whole, so there is
    // nothing to visit inside.
    bool ShouldGoInside(TElement*) override { return false; }
    void ProcessElement(TElement* element) override {
        TDevice* device = GetDevice();
        // Brush and pen are set again for each outline, as the baseline does for each polygon; a
        // device that returns null for either is left as it is.
        if (gfx::Brush* brush = device->Brush()) *brush = {gfx::clGreen, gfx::bsSolid};
        if (gfx::Pen* pen = device->Pen()) *pen = {gfx::clBlack, 1, gfx::psSolid, gfx::pmCopy};
        device->Polygon(element);
    }
};

// World metres on a page where a pixel is one metre (254 dpi at 1:10,000):
// star-shaped outlines of 50 vertices, some crossing the page border.
std::unique_ptr<TOwnerEntity> makeModel() {
    auto model = std::make_unique<TOwnerEntity>("model");
    // The fixed seed gives the same outlines in each run, so times of different runs can be
    // compared.
    std::mt19937 random(42);
    // A centre at -50 with a radius of at most 40 ends at -10, so a few outlines lie wholly off
    // the page.
    std::uniform_real_distribution<double> place(-50, kSize + 50), radius(5, 40);
    for (int i = 0; i < kOutlines; ++i) {
        auto* outline = new TRectEntity;
        const double cx = place(random), cy = place(random), r = radius(random);
        for (int v = 0; v < kVertices; ++v) {
            const double a = 2 * std::numbers::pi * v / kVertices;
            // Odd vertices lie at the full radius and even ones at 0.6 of it: r = 10 alternates 6
            // and 10, a star of 25 points.
            const double rr = v % 2 ? r : r * 0.6;
            outline->AddAndExtend(new T2DCoordinate(cx + rr * std::cos(a), cy + rr * std::sin(a)));
        }
        model->AddElement(outline);
    }
    return model;
}

struct Fixture {
    Fixture() {
        fw::registerFramework();
        graphics::registerGraphics();
        graphics::registerRendering();
        model = makeModel();
        page = std::make_unique<gfx::qt::QtBitmap>(kSize, kSize, QImage::Format_RGB32, 254);
        owner = std::make_unique<TOwnerEntity>("owner");
        universal = new TUniversalInterpret;
        owner->AddElement(universal);
        device = new TBitmapDevice;
        // With one metre per pixel, (1000, 1000) is the middle of the 0 to 2000 range over which
        // the outlines are spread.
        device->Projection()->Setup({kSize / 2.0, kSize / 2.0}, nullptr, 10000);
        device->SetCanvas(&page->canvas());
        device->Page()->SetColor(gfx::clWhite);
        universal->SetDevice(device);
        auto* script = new TInterpretScript;
        universal->SetScript(script);
        // Must name the class that makeModel creates, as the area interpret is attached under this
        // name.
        script->SetNewClassName("TRectEntity");
        script->SetActualInterpret(new TAreaInterpret);
        universal->SetInput(model.get());
        // The same outlines as pixel polygons, for the baseline.
        TPageProjection* p = device->Projection();
        for (TElement* member : model->Members()) {
            QPolygon polygon;
            for (TElement* c : static_cast<TEntity*>(member)->Members())
                if (auto* point = dynamic_cast<T2DCoordinate*>(c))
                    polygon << QPoint(p->WorldToPixelX(point->GetX()), p->WorldToPixelY(point->GetY()));
            polygons.push_back(polygon);
        }
    }
    // Members are destroyed in reverse order, so the owner goes before the page and the model that
    // its interpret draws with.
    std::unique_ptr<TOwnerEntity> model;
    std::unique_ptr<gfx::qt::QtBitmap> page;
    std::unique_ptr<TOwnerEntity> owner;
    TUniversalInterpret* universal = nullptr;
    TBitmapDevice* device = nullptr;
    std::vector<QPolygon> polygons;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void UniversalInterpret(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // BeginDraw is part of the measured time, as the baseline's clearing of its image is.
        f.device->BeginDraw();
        f.universal->Execute();
    }
    state.SetItemsProcessed(state.iterations() * kOutlines);
}

void QPainterAlone(benchmark::State& state) {
    Fixture& f = fixture();
    // A new QImage holds undefined pixels until fillRect paints it.
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        for (const QPolygon& polygon : f.polygons) {
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(QColor(0, 128, 0));
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOutlines);
}

}  // namespace

FP_DEFINE_CLASS(TAreaInterpret)

BENCHMARK(QPainterAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(UniversalInterpret)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform already chosen in the environment; otherwise no display
    // is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
