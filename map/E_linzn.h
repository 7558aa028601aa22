#pragma once
// Line symbols of linzn.txt.  A line symbol is one or more chains; a chain
// repeats a pattern of links — a straight stroke, or a character of a symbol
// font, each followed by a gap — along the line, optionally on a line offset
// parallel to it.  The pattern runs on across the vertices, and each link's
// flags say what happens when it meets one.  Also here: the keyword reader
// shared by linzn.txt and Srafy.txt.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Devices.h"
#include "graphics/Geometry.h"
#include "map/E_psymb.h"

class TPolyElement;

namespace ferum {

// One item of a keyword file: a section mark, a keyword with its value, or
// the end of the file.
struct KeywordItem {
    enum Kind { End, Section, Keyword } kind = End;
    std::string name;   // section name or keyword, upper case
    std::string value;  // keyword value, case kept
    int line = 0;
};

// Reads a keyword file (Windows-1250, CR LF or LF) item by item: ";" starts
// a comment line, "[NAME]" a section, "KEY = value" a keyword; other lines
// give nothing.
class KeywordReader {
public:
    explicit KeywordReader(std::string_view bytes);
    KeywordItem Next();
    // Values: the last one that did not read set Error and gave 0 / false.
    std::int32_t Integer(std::string_view value);
    double Real(std::string_view value);
    bool Boolean(std::string_view value);
    // Skips to the section `section` whose first item is KOD = code; false
    // when the text ends first.  The next item read is the one after KOD.
    bool SeekSymbol(std::string_view section, int code);
    bool Error = false;

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// The text of a file, empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The line offset by r to the right of the direction of travel (`right`) or
// to the left, corners joined at their mitre points.  With a tolerance m above
// 0 (percent of r, at most 99) outer corners are rounded by arcs of radius r
// around the vertex, drawn as chords that stray from the arc by at most m % of r.
std::vector<TWorldPoint> ParallelLine(const std::vector<TWorldPoint>& line, double r, bool right,
                                      double tolerance = 0);

}  // namespace ferum

// Link flags.
namespace lz {
inline constexpr std::uint16_t Natacet = 1;
inline constexpr std::uint16_t LamatZnacku = 2;     // a link meeting a vertex is broken there
inline constexpr std::uint16_t Ohybat = 4;          // a broken character bends around the vertex
inline constexpr std::uint16_t LamatMezeru = 8;
inline constexpr std::uint16_t Centrovat = 16;
inline constexpr std::uint16_t KreslitPosledni = 32;  // drawn whole beyond the vertex
inline constexpr std::uint16_t KreslitZbytek = 64;    // the broken first part also on the last segment
inline constexpr std::uint16_t PrvniBod = 0x100, PosledniBod = 0x200, LomBod = 0x400, LomBod0 = 0x800;
inline constexpr std::uint16_t LomBod1 = 0x1000;  // the gap runs against the line
// Chain flags.
inline constexpr std::uint16_t KreslitPrvni = 4;
inline constexpr std::uint16_t Harmonika = 8;
}  // namespace lz

// One link: a stroke, or a character of a symbol font, and the gap after it.
struct TLinZnacka {
    struct Node {
        bool draw = false;
        double x = 0, y = 0;  // local: along the line, to the left
    };
    bool character = false;
    double Size = 0;  // world units
    double Gap = 0;
    double Sila = 1;
    std::int32_t Color = -1;
    double Angle = 0;  // radians in [0, 2 pi)
    std::uint16_t Flags = 75;
    std::string FontFile;
    std::int32_t Code = 0;
    std::vector<Node> Nodes;  // strokes, ending at (Size, 0)
    bool tooSmall = false;
    bool error = false;
    bool NoSize() const { return Size < 0.001; }
    // The strokes of a stroke link: to its end in its angle, then back onto the line.
    void BuildStrokes();
};

// A chain of links along the line or a parallel of it.
struct TRetezovaZnacka {
    std::int32_t ZakladniZnacka = -1;
    bool Strana = false;     // true: left
    double Vzdalenost = 0;   // offset of the parallel, world units
    double Sila = 0;         // millimetres at map scale
    std::int32_t Color = -1;
    std::uint16_t Flags = lz::KreslitPrvni;
    std::vector<TLinZnacka> Links;
    bool tooSmall = false;
    double Period() const;
};

// A line symbol: its chains (drawn in the reverse of file order).
class TLiniovaZnacka : public TElement {
    FP_CLASS(TLiniovaZnacka, TElement)
public:
    std::int32_t Kod = -1;
    std::string Nazev;
    std::int32_t NahradniZnacka = 0;
    bool ByTrueColor = false;
    std::vector<TRetezovaZnacka> Chains;
};

// The library of line symbols of one linzn.txt, read on demand by code and
// kept for the drawing run (sizes belong to the scale of the run).
class TLinioveZnacky : public TEntity {
    FP_CLASS(TLinioveZnacky, TEntity)
public:
    TLinioveZnacky() = default;
    TLinioveZnacky(std::filesystem::path path, TDevice* device, const TWorldBox& visible);
    ~TLinioveZnacky() override;

    // The symbol of the code (read from the file on first request); null
    // when the file has none.
    TLiniovaZnacka* Symbol(int code);
    // Reads the symbol of the code from the text of a linzn.txt file.
    std::unique_ptr<TLiniovaZnacka> Read(std::string_view bytes, int code);
    // Draws the symbol along the line: `given` is the layer's colour (-1 for
    // none), `colorNumber` the line's own colour number.
    void Draw(TLiniovaZnacka& symbol, TPolyElement& line, int given, int colorNumber);
    // Draws one chain along the points (world), clipped to the visible rectangle.
    void DrawChain(TRetezovaZnacka& chain, const std::vector<TWorldPoint>& points, platform::gfx::TColor color);
    const TWorldBox& Visible() const { return visible_; }

private:
    double M(double mm) const;
    // Turns a character link into strokes; false when its font cannot be loaded.
    bool LoadCharacter(TLinZnacka& link);

    std::filesystem::path path_;
    std::optional<std::string> text_;
    fw::Weak<TDevice> device_;
    TWorldBox visible_;
    std::vector<std::unique_ptr<TLiniovaZnacka>> symbols_;
    std::unique_ptr<TBGISymbol> font_;
};

namespace map {
void registerLineSymbols();
}  // namespace map
