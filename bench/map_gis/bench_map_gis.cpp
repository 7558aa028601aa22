// Reading a GIS block as its area, line and point layers against reading the
// same files whole and decoding every record into plain structs, on a block
// of 100,000 objects (20,000 areas built from about 40,000 shared boundary
// lines of 10 vertices, and 40,000 points) and on one twice as large.  The
// program ends by printing the ratios (targets: reading at most 40 times the
// decoding; the doubled block at most 2.2 times the time of the single one).
//
//   build-release/bench/bench_map_gis
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Worlds.h"
#include "graphics/WCS.h"
#include "map/FerumFiles.h"
#include "map/Map.h"
#include "map/T_FerBlk.h"
#include "platform/ui/scripted.h"
#include "tests/support/gisblock.h"

namespace stdfs = std::filesystem;

namespace {

// The block of the size (1: 200 x 100 areas, 40,000 points; 2: twice as many).
const std::string& BlockOfSize(int size) {
    static std::map<int, std::string> blocks;
    auto found = blocks.find(size);
    if (found != blocks.end()) return found->second;
    const stdfs::path dir = stdfs::temp_directory_path() /
                            ("bench_map_gis_" + std::to_string(::getpid()) + "_" + std::to_string(size) + ".BLK");
    gisfix::BlockWriter block;
    gisfix::AddGrid(block, {.Nx = 200, .Ny = 100 * size, .Vertices = 10, .Cell = 100});
    for (int i = 1; i <= 40000 * size; ++i)
        block.AddPoint({.Cislo = i, .Druh = 1, .Axis1 = 600000 - (i % 200) * 100.0 - 50,
                        .Axis2 = 1100000 + (i / 200) * 50.0 + 25});
    block.Write(dir);
    return blocks.emplace(size, dir.string()).first->second;
}

void Cleanup() {
    for (int size : {1, 2}) {
        std::error_code ec;
        stdfs::remove_all(BlockOfSize(size), ec);
    }
}

// The map program's reading: three layers through the block reader.
void BM_ReadLayers(benchmark::State& state) {
    const std::string& block = BlockOfSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TWCSWorld world;
        SetWorld(&world);
        {
            TFerumBlokReader reader(block);
            std::unique_ptr<TAreaString> areas(reader.ReadAreas());
            std::unique_ptr<TPolyLineString> lines(reader.ReadLines());
            std::unique_ptr<TPointString> points(reader.ReadPoints());
            benchmark::DoNotOptimize(areas->MemberCount() + lines->MemberCount() + points->MemberCount());
            if (areas->MemberCount() != 20000u * state.range(0)) state.SkipWithError("areas missing");
            // Objects are freed with the layers and the register.
            points.reset();
            lines.reset();
            areas.reset();
        }
        SetWorld(nullptr);
    }
}

std::string Whole(const stdfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same files read whole and every record decoded into plain structs,
// the coordinates of every line into one vector.
void BM_DecodeBaseline(benchmark::State& state) {
    const stdfs::path block = BlockOfSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::string crd = Whole(block / "TN.CRD"), lin = Whole(block / "TN.LIN"),
                          are = Whole(block / "TN.ARE"), pnt = Whole(block / "TN.PNT");
        auto at = [](const std::string& s, std::size_t i, int size) {
            return reinterpret_cast<const unsigned char*>(s.data()) + i * size;
        };
        std::vector<ferum::LinRecord> lines;
        std::vector<ferum::CrdRecord> coords;
        for (std::size_t i = 1; i < lin.size() / ferum::kLinSize; ++i) {
            lines.push_back(ferum::DecodeLin(at(lin, i, ferum::kLinSize)));
            for (std::int32_t c = lines.back().FirstCoord; c <= lines.back().LastCoord; ++c)
                coords.push_back(ferum::DecodeCrd(at(crd, static_cast<std::size_t>(c), ferum::kCrdSize)));
        }
        std::vector<ferum::AreRecord> areas;
        for (std::size_t i = 1; i < are.size() / ferum::kAreSize; ++i)
            areas.push_back(ferum::DecodeAre(at(are, i, ferum::kAreSize)));
        std::vector<ferum::PntRecord> points;
        for (std::size_t i = 1; i < pnt.size() / ferum::kPntSize; ++i)
            points.push_back(ferum::DecodePnt(at(pnt, i, ferum::kPntSize)));
        benchmark::DoNotOptimize(lines.size() + coords.size() + areas.size() + points.size());
    }
}

BENCHMARK(BM_ReadLayers)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    map::registerMap();
    auto dialogs = platform::ui::installScripted();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const std::string& name) {
        for (const auto& [n, t] : reporter.times)
            if (n.find(name) == 0) return t;
        return 0.0;
    };
    const double read1 = time("BM_ReadLayers/1"), read2 = time("BM_ReadLayers/2");
    const double base1 = time("BM_DecodeBaseline/1"), base2 = time("BM_DecodeBaseline/2");
    if (read1 > 0 && base1 > 0) {
        std::printf("\nLayers / plain decoding (target: at most 40)\n");
        std::printf("  block x1 %8.2f  %s\n", read1 / base1, read1 / base1 <= 40 ? "ok" : "OVER");
        if (base2 > 0) std::printf("  block x2 %8.2f  %s\n", read2 / base2, read2 / base2 <= 40 ? "ok" : "OVER");
    }
    if (read1 > 0 && read2 > 0)
        std::printf("Doubled block / block (target: at most 2.2)\n  %8.2f  %s\n", read2 / read1,
                    read2 / read1 <= 2.2 ? "ok" : "OVER");
    Cleanup();
    platform::ui::installBackend(nullptr);
    benchmark::Shutdown();
    return 0;
}
