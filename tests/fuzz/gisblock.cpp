// The GIS block readers: one input split into the files of a block, read as
// its point, line, line-symbol, area and text layers.
//
// Input: six 16-bit little-endian lengths (TN.CRD, TN.LIN, TN.ARE, TN.PNT,
// TN.TBX, TN.TTX), the six files one after the other (a length beyond the
// input takes what is left), and INFO.TXT as the rest.
#include <memory>
#include <string>

#include "framework/Worlds.h"
#include "graphics/WCS.h"
#include "map/Map.h"
#include "map/T_FerBlk.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/gisblock.h"

namespace fuzz {

namespace {

const char* const kFiles[] = {"TN.CRD", "TN.LIN", "TN.ARE", "TN.PNT", "TN.TBX", "TN.TTX"};

std::string Pack(const gisfix::BlockWriter& block, const std::string& info) {
    const std::string* parts[] = {&block.Crd(), &block.Lin(), &block.Are(), &block.Pnt(), &block.Tbx(), &block.Ttx()};
    std::string header, body;
    for (const std::string* part : parts) {
        const std::size_t n = std::min<std::size_t>(part->size(), 0xFFFF);
        header += static_cast<char>(n & 0xFF);
        header += static_cast<char>(n >> 8);
        body += part->substr(0, n);
    }
    return header + body + info;
}

}  // namespace

bool initMap(const std::vector<std::filesystem::path>& writable) {
    initFramework(writable);
    map::registerMap();
    return true;
}

void runGisBlock(std::string_view bytes) {
    clearScratch();
    const std::filesystem::path block = scratch() / "B.BLK";
    std::filesystem::create_directories(block);
    std::size_t pos = 12;
    for (int i = 0; i < 6; ++i) {
        std::size_t n = 0;
        if (bytes.size() >= static_cast<std::size_t>(2 * i + 2))
            n = static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8;
        const std::string_view part = pos < bytes.size() ? bytes.substr(pos, n) : std::string_view();
        writeFile(block / kFiles[i], part);
        pos += part.size();
    }
    writeFile(block / "INFO.TXT", pos < bytes.size() ? bytes.substr(pos) : std::string_view());

    TWCSWorld world;
    SetWorld(&world);
    {
        TFerumBlokReader reader(block.string());
        std::unique_ptr<TPointString> points(reader.ReadPoints());
        std::unique_ptr<TPolyLineString> lines(reader.ReadLines());
        std::unique_ptr<TPointString> symbols(reader.ReadLineSymbols());
        std::unique_ptr<TAreaString> areas(reader.ReadAreas());
        std::unique_ptr<TTextString> texts(reader.ReadTexts());
        if (!points || !lines || !symbols || !areas || !texts) fail("a layer of a readable block is missing");
        // Every area's outline and holes can be walked.
        for (TElement* m : areas->Members())
            if (auto* area = dynamic_cast<TAreaElement*>(m)) (void)area->Area1();
    }
    SetWorld(nullptr);
    dropPostedMessages();
}

void seedsGisBlock(const std::filesystem::path& folder) {
    gisfix::BlockWriter grid;
    gisfix::AddGrid(grid, {.Nx = 2, .Ny = 2, .Vertices = 3});
    grid.AddPoint({.Cislo = 1, .Druh = 2, .Axis1 = 600010, .Axis2 = 1100010});
    grid.AddText({.Cislo = 1, .Start1 = 600010, .Start2 = 1100010, .Slope = 30, .Bytes = "Les"});
    gisfix::Line symbol;
    symbol.Cislo = 99;
    symbol.Symbol = 1200;
    symbol.Coords = {{600000, 1100000}, {600050, 1100000}};
    grid.AddLine(symbol);
    writeSeed(folder, "grid", Pack(grid, "OPSANYOBDELNIKBLOKU=599800 1100000 600000 1100200\r\nCODEPAGE=852\r\n"));

    // An island: area 2 inside area 1, cut out as a hole.
    gisfix::BlockWriter island;
    for (int i = 1; i <= 2; ++i) {
        gisfix::Line l;
        l.Cislo = i;
        const double h = 10.0 * i;
        l.Coords = {{-h, -h}, {-h, h}, {h, h}, {h, -h}, {-h, -h}};
        for (auto& [a, b] : l.Coords) a += 600000, b += 1100000;
        l.LeftArea = i == 1 ? 2 : 1;
        l.RightArea = i == 1 ? 1 : 0;
        l.NextForward = l.NextReversed = i;
        l.NextForwardDir = true;
        island.AddLine(l);
    }
    island.AddArea({.Cislo = 1, .LineNo = 2, .HasChildren = true, .Ref = {600015, 1100000}, .Bounds = {599980, 1099980, 600020, 1100020}});
    island.AddArea({.Cislo = 2, .LineNo = 1, .PaterNo = 1, .Ref = {600000, 1100000}, .Bounds = {599990, 1099990, 600010, 1100010}});
    writeSeed(folder, "island", Pack(island, ""));
}

}  // namespace fuzz
