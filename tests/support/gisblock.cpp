/*
 * Builds the files of a GIS block as byte strings in memory and writes them to a folder in one go.
 * Each kind of record has a fixed length and its own buffer, so a record's index is simply its
 * position divided by that length, with the header as index 0. Adding a line also appends its
 * coordinates to the coordinate buffer, and adding a text also appends a line to the text buffer,
 * so these pairs must stay in step. The grid builder sits on top of the writer and computes the
 * links between lines from index formulas before the lines exist. Attribute tables bypass the
 * buffers and go straight to disk.
 */
#include "tests/support/gisblock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace gisfix {

namespace {

// Stores the low byte first, whatever the machine's byte order. The value is made unsigned before
// shifting, so -2 gives FE FF FF FF. The record must already be long enough, as nothing here
// extends it.
void PutI32(std::string& rec, int offset, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) rec[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

void PutI16(std::string& rec, int offset, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    rec[offset] = static_cast<char>(u & 0xFF);
    rec[offset + 1] = static_cast<char>(u >> 8);
}

void PutR48(std::string& rec, int offset, double v) {
    EncodeReal48(v, reinterpret_cast<unsigned char*>(rec.data() + offset));
}

void PutBox(std::string& rec, int offset, const Box& b) {
    PutR48(rec, offset, b.Min1);
    PutR48(rec, offset + 6, b.Min2);
    PutR48(rec, offset + 12, b.Max1);
    PutR48(rec, offset + 18, b.Max2);
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps: a stream that failed to open stays failed through the write.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Record lengths in bytes. In the line, area and point records the last Real48 ends exactly at the
// record's end: 97 + 6 = 103, 65 + 6 = 71, 29 + 6 = 35. A field added or moved must stay inside.
constexpr int kCrd = 12, kLin = 103, kAre = 71, kPnt = 35, kTbx = 85;

}  // namespace

// Byte 0 is the exponent plus 128, bytes 1 to 5 the mantissa without its leading 1, lowest byte
// first, with the sign in the top bit of byte 5. For -3, frexp gives 0.75 and e = 2, so the
// exponent is 130 and m is 2^38: 82 00 00 00 00 C0. Infinity and NaN become zero bytes.
void EncodeReal48(double value, unsigned char* out) {
    std::memset(out, 0, 6);
    if (value == 0 || !std::isfinite(value)) return;
    const bool negative = value < 0;
    int e = 0;
    const double f = std::frexp(std::fabs(value), &e);  // f in [0.5, 1)
    auto m = static_cast<std::uint64_t>(std::llround((2 * f - 1) * std::ldexp(1.0, 39)));
    int exponent = e + 128;
    // Just below a power of two the mantissa can round up to 2^39, which would run into the sign
    // bit. The value is then the next power of two: mantissa 0, exponent one higher.
    if (m == (std::uint64_t(1) << 39)) {
        m = 0;
        ++exponent;
    }
    if (exponent < 1) return;
    // Too large a value is held at the greatest magnitude the format has, and keeps its sign.
    if (exponent > 255) {
        exponent = 255;
        m = (std::uint64_t(1) << 39) - 1;
    }
    out[0] = static_cast<unsigned char>(exponent);
    for (int i = 1; i <= 5; ++i) out[i] = static_cast<unsigned char>((m >> (8 * (i - 1))) & 0xFF);
    if (negative) out[5] |= 0x80;
}

Box BoxOf(const std::vector<XY>& coords) {
    if (coords.empty()) return {};
    // Starts from the first coordinate, not from zeros: with coordinates around 600000 a zero
    // would remain the minimum.
    Box b{coords[0].first, coords[0].second, coords[0].first, coords[0].second};
    for (const auto& [a1, a2] : coords) {
        b.Min1 = std::min(b.Min1, a1);
        b.Min2 = std::min(b.Min2, a2);
        b.Max1 = std::max(b.Max1, a1);
        b.Max2 = std::max(b.Max2, a2);
    }
    return b;
}

BlockWriter::BlockWriter()
    : crd_(kCrd, '\0'), lin_(kLin, '\0'), are_(kAre, '\0'), pnt_(kPnt, '\0'), tbx_(kTbx, '\0'),
      ttx_("\r\n") {
    // This is the byte where AddText puts TextAtrib.
    tbx_[11] = 1;  // the header record is marked deleted
}

int BlockWriter::AddCoord(double axis1, double axis2) {
    std::string rec(kCrd, '\0');
    PutR48(rec, 0, axis1);
    PutR48(rec, 6, axis2);
    crd_ += rec;
    return CoordCount() - 1;
}

// Not const: packing a line appends its Coords to the coordinate buffer. In a new writer three
// coordinates get the indexes 1 to 3, and these become first and last unless the caller set them.
// Without Coords, unset ends are 0.
std::string BlockWriter::LineBytes(const Line& l) {
    std::int32_t first = l.FirstCoord.value_or(0), last = l.LastCoord.value_or(0);
    if (!l.Coords.empty()) {
        const int start = CoordCount();
        for (const auto& [a1, a2] : l.Coords) AddCoord(a1, a2);
        if (!l.FirstCoord) first = start;
        if (!l.LastCoord) last = CoordCount() - 1;
    }
    std::string rec(kLin, '\0');
    PutI32(rec, 0, l.Cislo);
    PutI16(rec, 4, l.Druh);
    rec[6] = static_cast<char>(l.Presnost);
    rec[7] = static_cast<char>(l.Flags);
    PutI16(rec, 9, l.Barva);
    PutI16(rec, 11, l.Znacka);
    PutI16(rec, 13, l.Symbol);
    PutI32(rec, 19, first);
    PutI32(rec, 23, last);
    PutI32(rec, 32, l.NextForward);
    rec[36] = l.NextForwardDir ? 1 : 0;
    PutI32(rec, 37, l.NextReversed);
    rec[41] = l.NextReversedDir ? 1 : 0;
    PutI32(rec, 47, l.LeftArea);
    PutI32(rec, 51, l.RightArea);
    PutBox(rec, 61, l.BoxOverride.value_or(BoxOf(l.Coords)));
    const XY ref = l.Ref.value_or(l.Coords.empty() ? XY{0, 0} : l.Coords.front());
    PutR48(rec, 85, ref.first);
    PutR48(rec, 91, ref.second);
    PutR48(rec, 97, l.Angle);
    return rec;
}

int BlockWriter::AddLine(const Line& line) {
    lin_ += LineBytes(line);
    return LineCount() - 1;
}

// Coordinates of the new line are appended again, and those of the replaced one stay in the buffer
// unused, so the indexes of other lines do not move. The index must be that of an existing record.
void BlockWriter::SetLine(int index, const Line& line) {
    lin_.replace(static_cast<std::size_t>(index) * kLin, kLin, LineBytes(line));
}

namespace {
std::string AreaBytes(const Area& a) {
    std::string rec(kAre, '\0');
    PutI32(rec, 0, a.Cislo);
    PutI16(rec, 4, a.Druh);
    rec[6] = static_cast<char>(a.Flags);
    PutI16(rec, 8, a.Barva);
    PutI16(rec, 10, a.Znacka);
    PutI32(rec, 16, a.LineNo);
    rec[24] = a.HasChildren ? 1 : 0;
    PutI32(rec, 25, a.PaterNo);
    PutR48(rec, 29, a.Ref.first);
    PutR48(rec, 35, a.Ref.second);
    PutBox(rec, 41, a.Bounds);
    PutR48(rec, 65, a.Value);
    return rec;
}
}  // namespace

int BlockWriter::AddArea(const Area& area) {
    are_ += AreaBytes(area);
    return AreaCount() - 1;
}

void BlockWriter::SetArea(int index, const Area& area) {
    are_.replace(static_cast<std::size_t>(index) * kAre, kAre, AreaBytes(area));
}

int BlockWriter::AddPoint(const Point& p) {
    std::string rec(kPnt, '\0');
    PutI32(rec, 0, p.Cislo);
    PutI16(rec, 4, p.Druh);
    rec[6] = static_cast<char>(p.Presnost);
    rec[7] = static_cast<char>(p.Flags);
    PutI16(rec, 9, p.Barva);
    PutI16(rec, 11, p.Znacka);
    PutR48(rec, 17, p.Axis1);
    PutR48(rec, 23, p.Axis2);
    PutR48(rec, 29, p.Angle);
    pnt_ += rec;
    return static_cast<int>(pnt_.size() / kPnt) - 1;
}

int BlockWriter::AddText(const Text& t) {
    std::string rec(kTbx, '\0');
    PutI32(rec, 0, t.Cislo);
    PutI16(rec, 4, t.Druh);
    rec[11] = static_cast<char>(t.TextAtrib);
    rec[12] = static_cast<char>(t.TextMode);
    rec[13] = static_cast<char>(t.FerumFont);
    PutR48(rec, 14, t.Start1);
    PutR48(rec, 20, t.Start2);
    PutR48(rec, 26, t.Height);
    PutR48(rec, 32, t.WidthCoef);
    PutR48(rec, 38, t.Direction);
    PutR48(rec, 45, t.Slope);
    PutR48(rec, 51, t.Distance);
    PutI16(rec, 57, t.Barva);
    PutI16(rec, 59, t.Znacka);
    tbx_ += rec;
    // Record n belongs to text line n, so Bytes must not contain a line break: it would shift the
    // later texts.
    ttx_ += t.Bytes + "\r\n";
    return static_cast<int>(tbx_.size() / kTbx) - 1;
}

int BlockWriter::LineCount() const { return static_cast<int>(lin_.size() / kLin); }
int BlockWriter::AreaCount() const { return static_cast<int>(are_.size() / kAre); }
int BlockWriter::CoordCount() const { return static_cast<int>(crd_.size() / kCrd); }

void BlockWriter::Write(const std::filesystem::path& dir) const {
    std::filesystem::create_directories(dir);
    WriteBytes(dir / "TN.CRD", crd_);
    WriteBytes(dir / "TN.LIN", lin_);
    WriteBytes(dir / "TN.ARE", are_);
    WriteBytes(dir / "TN.PNT", pnt_);
    WriteBytes(dir / "TN.TBX", tbx_);
    WriteBytes(dir / "TN.TTX", ttx_);
    if (info_) WriteBytes(dir / "INFO.TXT", *info_);
}

// --- grid ------------------------------------------------------------------------

int GridHorizontal(const GridOptions& o, int i, int j) { return 1 + j * o.Nx + i; }

// The vertical lines follow all Nx * (Ny + 1) horizontal ones, Nx + 1 to a row. A 2 by 1 grid has
// horizontals 1 to 4 and verticals 5 to 7.
int GridVertical(const GridOptions& o, int i, int j) {
    return 1 + o.Nx * (o.Ny + 1) + j * (o.Nx + 1) + i;
}

void AddGrid(BlockWriter& block, const GridOptions& o) {
    // Shifts the line numbers past lines already in the block. Area numbers get no such shift, so
    // the block must hold no areas yet.
    const int base = block.LineCount() - 1;  // lines already written (without the header)
    // Outside the grid the answer is 0, the header's index, which marks an outer side without an
    // area.
    auto cell = [&](int i, int j) -> std::int32_t {
        return (i < 0 || j < 0 || i >= o.Nx || j >= o.Ny) ? 0 : j * o.Nx + i + 1;
    };
    auto H = [&](int i, int j) { return base + GridHorizontal(o, i, j); };
    auto V = [&](int i, int j) { return base + GridVertical(o, i, j); };
    auto edge = [&](double a1, double a2, double b1, double b2) {
        std::vector<XY> coords;
        // At least two points, which also keeps n - 1 from being zero. With three, t is 0, 0.5 and
        // 1.
        const int n = std::max(2, o.Vertices);
        for (int k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / (n - 1);
            coords.emplace_back(a1 + (b1 - a1) * t, a2 + (b2 - a2) * t);
        }
        return coords;
    };
    // Axis 1 runs the other way, so that the area left of its lines (as the
    // block's axes are drawn, axis 2 growing downwards) makes a clockwise
    // ring of positive area.
    auto at1 = [&](int i) { return o.Origin1 - i * o.Cell; };
    auto at2 = [&](int j) { return o.Origin2 + j * o.Cell; };
    // Horizontal line (i, j) -> (i+1, j): the cell above lies left of it.
    for (int j = 0; j <= o.Ny; ++j)
        for (int i = 0; i < o.Nx; ++i) {
            // AddLine numbers by position, so both loops must run in the order of the index
            // formulas, j outside and i inside; otherwise the links would point to the wrong
            // lines.
            Line l;
            l.Cislo = H(i, j);
            l.Druh = o.LineDruh;
            l.Coords = edge(at1(i), at2(j), at1(i + 1), at2(j));
            l.LeftArea = cell(i, j);
            l.RightArea = cell(i, j - 1);
            if (l.LeftArea) l.NextForward = V(i + 1, j), l.NextForwardDir = true;
            if (l.RightArea) l.NextReversed = V(i, j - 1), l.NextReversedDir = false;
            block.AddLine(l);
        }
    // Vertical line (i, j) -> (i, j+1): the cell i - 1 lies left of it.
    for (int j = 0; j < o.Ny; ++j)
        for (int i = 0; i <= o.Nx; ++i) {
            Line l;
            l.Cislo = V(i, j);
            l.Druh = o.LineDruh;
            l.Coords = edge(at1(i), at2(j), at1(i), at2(j + 1));
            l.LeftArea = cell(i - 1, j);
            l.RightArea = cell(i, j);
            if (l.LeftArea) l.NextForward = H(i - 1, j + 1), l.NextForwardDir = false;
            if (l.RightArea) l.NextReversed = H(i, j), l.NextReversedDir = true;
            block.AddLine(l);
        }
    for (int j = 0; j < o.Ny; ++j)
        for (int i = 0; i < o.Nx; ++i) {
            Area a;
            a.Cislo = cell(i, j);
            a.Druh = o.AreaDruh;
            // The ring of the area starts at the horizontal line that has this cell on its left.
            a.LineNo = H(i, j);
            a.Ref = {at1(i) + o.Cell / 2, at2(j) + o.Cell / 2};
            // Axis 1 falls as i grows, so i + 1 gives the minimum: for i = 0 the box runs from
            // 599900 to 600000 with the default cell.
            a.Bounds = {at1(i + 1), at2(j), at1(i), at2(j + 1)};
            a.Value = o.Cell * o.Cell;
            block.AddArea(a);
        }
}

void WriteAttributeTable(const std::filesystem::path& file,
                         const std::vector<platform::db::FieldDef>& fields,
                         const std::vector<std::vector<platform::db::Value>>& rows) {
    platform::db::DbfFile::create(file.string(), fields);
    platform::db::DbfFile table;
    table.open(file.string(), false);
    for (const auto& row : rows) {
        table.append();
        // A short row leaves its remaining fields unset, and values beyond the last field are
        // dropped.
        for (std::size_t i = 0; i < row.size() && i < fields.size(); ++i)
            table.setValue(static_cast<int>(i), row[i]);
        table.post();
    }
    table.close();
}

}  // namespace gisfix
