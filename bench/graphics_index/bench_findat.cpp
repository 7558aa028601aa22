// The spatial index of rectangle entities against a linear scan with the same
// test (the first child whose X and Y ranges hold the point strictly), on a
// square grid of map-sheet rectangles of 2,500, 10,000 and 40,000 children.
// Each iteration asks for the sheets at 1,000 points spread over the grid.
//   - BM_FindAt/n and BM_LinearScan/n: time per query at each size (the
//     index's growth from 2,500 to 40,000 is the ratio of its times);
//   - BM_IndexVersusScan/10000: both over the same points in one run; the
//     counter "index/scan" is their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "graphics/E_sptree.h"
#include "graphics/Graphics.h"

namespace {

constexpr double kSheetW = 5000;  // a 1:10000 sheet's extent in metres, roughly
constexpr double kSheetH = 3000;
constexpr int kQueries = 1000;

struct Grid {
    std::unique_ptr<TSpaceTree> tree;
    std::vector<TRectEntity*> children;  // in column order, as a scan meets them
    std::vector<TWorldPoint> points;
};

const Grid& grid(int count) {
    static std::vector<std::pair<int, std::unique_ptr<Grid>>> made;
    for (auto& [n, g] : made)
        if (n == count) return *g;
    fw::registerFramework();
    graphics::registerGraphics();
    auto g = std::make_unique<Grid>();
    g->tree = std::make_unique<TSpaceTree>("grid");
    const int side = static_cast<int>(std::lround(std::sqrt(count)));
    // S-JTSK-like world coordinates (negative, large).
    const double x0 = -900000, y0 = -1200000;
    for (int col = 0; col < side; ++col)
        for (int row = 0; row < side; ++row) {
            auto* sheet = new TRectEntity;
            sheet->Rectangle()->SetBox({x0 + col * kSheetW, y0 + row * kSheetH, x0 + (col + 1) * kSheetW,
                                        y0 + (row + 1) * kSheetH});
            g->tree->Insert(sheet);
        }
    for (int i = 0; i < g->tree->ColumnCount(); ++i)
        for (TElement* m : g->tree->Column(i)->Members()) g->children.push_back(static_cast<TRectEntity*>(m));
    std::uint32_t s = 2463534242u;
    for (int i = 0; i < kQueries; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const double fx = (s % 1000003) / 1000003.0;
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const double fy = (s % 999983) / 999983.0;
        g->points.push_back({x0 + fx * side * kSheetW, y0 + fy * side * kSheetH});
    }
    made.emplace_back(count, std::move(g));
    return *made.back().second;
}

TRectEntity* scan(const Grid& g, double x, double y) {
    for (TRectEntity* c : g.children)
        if (c->GetMinX() < x && x < c->GetMaxX() && c->GetMinY() < y && y < c->GetMaxY()) return c;
    return nullptr;
}

std::int64_t queryIndex(const Grid& g) {
    std::int64_t found = 0;
    for (const TWorldPoint& p : g.points) found += g.tree->FindAt(p.x, p.y) != nullptr;
    return found;
}

std::int64_t queryScan(const Grid& g) {
    std::int64_t found = 0;
    for (const TWorldPoint& p : g.points) found += scan(g, p.x, p.y) != nullptr;
    return found;
}

void check(const Grid& g) {
    for (const TWorldPoint& p : g.points)
        if (g.tree->FindAt(p.x, p.y) != scan(g, p.x, p.y)) throw std::logic_error("the index and the scan differ");
}

void BM_FindAt(benchmark::State& state) {
    const Grid& g = grid(static_cast<int>(state.range(0)));
    check(g);
    for (auto _ : state) benchmark::DoNotOptimize(queryIndex(g));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kQueries);
}
BENCHMARK(BM_FindAt)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

void BM_LinearScan(benchmark::State& state) {
    const Grid& g = grid(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(queryScan(g));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kQueries);
}
BENCHMARK(BM_LinearScan)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

void BM_IndexVersusScan(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Grid& g = grid(static_cast<int>(state.range(0)));
    double indexNs = 0, scanNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(queryIndex(g));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(queryScan(g));
        const auto t2 = Clock::now();
        indexNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        scanNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double per = static_cast<double>(state.iterations()) * kQueries;
    state.counters["index_ns/query"] = indexNs / per;
    state.counters["scan_ns/query"] = scanNs / per;
    state.counters["index/scan"] = scanNs > 0 ? indexNs / scanNs : 0;
}
BENCHMARK(BM_IndexVersusScan)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
