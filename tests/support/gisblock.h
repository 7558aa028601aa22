#pragma once
// Writes GIS block directories for tests, fuzz seeds, benchmarks and the
// sample-unit generator: the record files TN.CRD, TN.LIN, TN.ARE, TN.PNT,
// TN.TBX, the text file TN.TTX, INFO.TXT and attribute tables.  Every file
// starts with a header record 0 of zero bytes (the TN.TBX header is marked
// deleted, with an empty line 0 in TN.TTX); bytes no field names are zero.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/dbf.h"

namespace gisfix {

// value as a 6-byte Real48 (0, and values too small for it, give six zero
// bytes; the mantissa is rounded to 39 bits).
void EncodeReal48(double value, unsigned char* out);

struct Box {
    double Min1 = 0, Min2 = 0, Max1 = 0, Max2 = 0;
};
using XY = std::pair<double, double>;  // axis 1, axis 2 (S-JTSK values)
Box BoxOf(const std::vector<XY>& coords);

struct Line {
    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::uint8_t Presnost = 0, Flags = 0;
    std::int16_t Barva = 0, Znacka = 0, Symbol = 0;
    // Appended to TN.CRD; FirstCoord and LastCoord point at them unless set.
    std::vector<XY> Coords;
    std::optional<std::int32_t> FirstCoord, LastCoord;
    std::int32_t NextForward = 0;
    bool NextForwardDir = false;
    std::int32_t NextReversed = 0;
    bool NextReversedDir = false;
    std::int32_t LeftArea = 0, RightArea = 0;
    std::optional<Box> BoxOverride;          // default: the box of Coords
    std::optional<XY> Ref;                   // default: the first coordinate
    double Angle = 0;
};

struct Area {
    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::uint8_t Flags = 0;
    std::int16_t Barva = 0, Znacka = 0;
    std::int32_t LineNo = 0;
    bool HasChildren = false;
    std::int32_t PaterNo = 0;
    XY Ref{0, 0};
    Box Bounds;
    double Value = 1;  // the area value; 0.001 or less marks the record invalid
};

struct Point {
    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::uint8_t Presnost = 0, Flags = 0;
    std::int16_t Barva = 0, Znacka = 0;
    double Axis1 = 0, Axis2 = 0, Angle = 0;
};

struct Text {
    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::uint8_t TextAtrib = 0, TextMode = 0, FerumFont = 0;
    double Start1 = 0, Start2 = 0;
    double Height = 1, WidthCoef = 1, Direction = 0, Slope = 0, Distance = 0;
    std::int16_t Barva = 0, Znacka = 0;
    std::string Bytes;  // the line in TN.TTX, as stored
};

class BlockWriter {
public:
    BlockWriter();

    // Record indexes of what was added (1 for the first after the header).
    int AddCoord(double axis1, double axis2);
    int AddLine(const Line& line);
    int AddArea(const Area& area);
    int AddPoint(const Point& point);
    int AddText(const Text& text);
    // Replaces a record written before.
    void SetLine(int index, const Line& line);
    void SetArea(int index, const Area& area);

    int LineCount() const;  // records, header included
    int AreaCount() const;
    int CoordCount() const;

    // INFO.TXT as given (nothing is written while it is unset).
    void SetInfo(std::string text) { info_ = std::move(text); }
    // Writes the files into the folder (created when missing).
    void Write(const std::filesystem::path& dir) const;

    // The bytes each file would get.
    const std::string& Crd() const { return crd_; }
    const std::string& Lin() const { return lin_; }
    const std::string& Are() const { return are_; }
    const std::string& Pnt() const { return pnt_; }
    const std::string& Tbx() const { return tbx_; }
    const std::string& Ttx() const { return ttx_; }

private:
    std::string LineBytes(const Line& line);

    std::string crd_, lin_, are_, pnt_, tbx_, ttx_;
    std::optional<std::string> info_;
};

// A grid of nx by ny square areas (numbers and TN.ARE indexes 1 .. nx*ny,
// row by row from the origin), built from shared boundary lines of
// `vertices` coordinates each: horizontal lines first, then vertical ones,
// each bordering the cells on its two sides, with the next-line links of a
// consistent block (an area lies left of the lines walked forwards around
// it).  Line numbers are their TN.LIN indexes.
struct GridOptions {
    int Nx = 2, Ny = 1;
    int Vertices = 2;
    double Cell = 100;
    double Origin1 = 600000, Origin2 = 1100000;
    std::int16_t AreaDruh = 1, LineDruh = 1;
};
void AddGrid(BlockWriter& block, const GridOptions& options);
// TN.LIN index of the horizontal line of the grid from (i, j) to (i+1, j),
// and of the vertical one from (i, j) to (i, j+1).
int GridHorizontal(const GridOptions& options, int i, int j);
int GridVertical(const GridOptions& options, int i, int j);

// An attribute table: the fields and rows given (row values by field order).
void WriteAttributeTable(const std::filesystem::path& file,
                         const std::vector<platform::db::FieldDef>& fields,
                         const std::vector<std::vector<platform::db::Value>>& rows);

}  // namespace gisfix
