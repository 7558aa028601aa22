#pragma once
// Writes stroked vector fonts in the BGI format: a 128-byte header, then the
// font block (16-byte head, character offsets, widths, strokes).  Used to
// make the fonts shipped with the suite, the test fixtures and fuzz seeds.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontwriter {

struct Stroke {
    int x = 0;
    int y = 0;
    bool draw = false;  // false: move to the point
};

struct Glyph {
    int width = 0;
    std::vector<Stroke> strokes;
};

struct Font {
    int first = 32;
    int count = 224;
    int capital = 8;
    std::map<int, Glyph> glyphs;  // by code; codes without a glyph are empty
};

// A polyline as strokes: a move to the first point, lines to the rest.
void AddPolyline(Glyph& glyph, std::initializer_list<std::pair<int, int>> points);

// The whole font file.  Coordinates must lie in -64 .. 63.
std::string Write(const Font& font);

// Code pages of the text fonts.
enum class CodePage { IBM, Latin2, Kamenicky };
// The plain stroke font "Simp": letters, digits, a few signs, and (Latin 2,
// Kamenický) the Czech and Slovak letters as base letters with accents.
Font Simple(CodePage codePage);
// The symbol font shipped with the suite: 0 circle, 1 triangle, 2 square,
// 3 cross, 44 star, 65 tree; capital height 10, symbols centred on the origin.
Font Symbols();

}  // namespace fontwriter
