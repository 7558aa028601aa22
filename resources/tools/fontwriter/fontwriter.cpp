/*
 * Builds stroke fonts as byte strings in the BGI format from shapes held in code. A glyph is a
 * list of pen movements, and a stroke with draw false moves without a line. Simple() makes a text
 * font by combining base letters with accents, Symbols() makes a font of geometric signs, and
 * Write() turns a font into a header, a block with offsets and widths, and the stroke data.
 * Coordinates are checked only in Write(), so a point out of range throws there and not where the
 * glyph is built.
 */
#include "fontwriter.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace fontwriter {

namespace {

using Points = std::initializer_list<std::pair<int, int>>;

// Packs a coordinate into seven bits as two's complement, leaving bit 7 free for the operation
// flag: 63 becomes 0x3F, -1 becomes 0x7F and -5 becomes 0x7B. A value outside the range would wrap
// to another position, so it throws.
std::uint8_t Coordinate(int v) {
    if (v < -64 || v > 63) throw std::out_of_range("stroke coordinate outside -64 .. 63");
    return static_cast<std::uint8_t>(v & 0x7F);
}

// Stores the low byte first: 688, or 0x02B0, is written as B0 02. Higher bits are dropped without
// notice, so the caller has to check the range.
void Put16(std::string& out, std::size_t at, int value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Upper-case shapes on a grid 6 wide and 8 high.
const std::map<char, std::vector<std::vector<std::pair<int, int>>>>& Shapes() {
    // Each character holds a list of polylines, and the pen lifts between them. A few signs leave
    // the grid, such as the brackets, which run from -1 to 9.
    static const std::map<char, std::vector<std::vector<std::pair<int, int>>>> shapes = {
        {'A', {{{0, 0}, {3, 8}, {6, 0}}, {{1, 3}, {5, 3}}}},
        {'B', {{{0, 0}, {0, 8}, {4, 8}, {5, 7}, {5, 5}, {4, 4}, {0, 4}}, {{4, 4}, {6, 3}, {6, 1}, {5, 0}, {0, 0}}}},
        {'C', {{{6, 1}, {5, 0}, {1, 0}, {0, 1}, {0, 7}, {1, 8}, {5, 8}, {6, 7}}}},
        {'D', {{{0, 0}, {0, 8}, {4, 8}, {6, 6}, {6, 2}, {4, 0}, {0, 0}}}},
        {'E', {{{6, 0}, {0, 0}, {0, 8}, {6, 8}}, {{0, 4}, {4, 4}}}},
        {'F', {{{0, 0}, {0, 8}, {6, 8}}, {{0, 4}, {4, 4}}}},
        {'G', {{{6, 7}, {5, 8}, {1, 8}, {0, 7}, {0, 1}, {1, 0}, {5, 0}, {6, 1}, {6, 4}, {3, 4}}}},
        {'H', {{{0, 0}, {0, 8}}, {{6, 0}, {6, 8}}, {{0, 4}, {6, 4}}}},
        {'I', {{{3, 0}, {3, 8}}, {{1, 0}, {5, 0}}, {{1, 8}, {5, 8}}}},
        {'J', {{{0, 1}, {1, 0}, {4, 0}, {5, 1}, {5, 8}}}},
        {'K', {{{0, 0}, {0, 8}}, {{6, 8}, {0, 3}}, {{2, 5}, {6, 0}}}},
        {'L', {{{0, 8}, {0, 0}, {6, 0}}}},
        {'M', {{{0, 0}, {0, 8}, {3, 4}, {6, 8}, {6, 0}}}},
        {'N', {{{0, 0}, {0, 8}, {6, 0}, {6, 8}}}},
        {'O', {{{1, 0}, {0, 1}, {0, 7}, {1, 8}, {5, 8}, {6, 7}, {6, 1}, {5, 0}, {1, 0}}}},
        {'P', {{{0, 0}, {0, 8}, {5, 8}, {6, 7}, {6, 5}, {5, 4}, {0, 4}}}},
        {'Q', {{{1, 0}, {0, 1}, {0, 7}, {1, 8}, {5, 8}, {6, 7}, {6, 1}, {5, 0}, {1, 0}}, {{4, 2}, {6, 0}}}},
        {'R', {{{0, 0}, {0, 8}, {5, 8}, {6, 7}, {6, 5}, {5, 4}, {0, 4}}, {{3, 4}, {6, 0}}}},
        {'S', {{{0, 1}, {1, 0}, {5, 0}, {6, 1}, {6, 3}, {5, 4}, {1, 4}, {0, 5}, {0, 7}, {1, 8}, {5, 8}, {6, 7}}}},
        {'T', {{{0, 8}, {6, 8}}, {{3, 8}, {3, 0}}}},
        {'U', {{{0, 8}, {0, 1}, {1, 0}, {5, 0}, {6, 1}, {6, 8}}}},
        {'V', {{{0, 8}, {3, 0}, {6, 8}}}},
        {'W', {{{0, 8}, {1, 0}, {3, 4}, {5, 0}, {6, 8}}}},
        {'X', {{{0, 0}, {6, 8}}, {{0, 8}, {6, 0}}}},
        {'Y', {{{0, 8}, {3, 4}, {6, 8}}, {{3, 4}, {3, 0}}}},
        {'Z', {{{0, 8}, {6, 8}, {0, 0}, {6, 0}}}},
        {'0', {{{1, 0}, {0, 1}, {0, 7}, {1, 8}, {5, 8}, {6, 7}, {6, 1}, {5, 0}, {1, 0}}, {{1, 1}, {5, 7}}}},
        {'1', {{{1, 6}, {3, 8}, {3, 0}}, {{1, 0}, {5, 0}}}},
        {'2', {{{0, 7}, {1, 8}, {5, 8}, {6, 7}, {6, 5}, {0, 0}, {6, 0}}}},
        {'3', {{{0, 7}, {1, 8}, {5, 8}, {6, 7}, {6, 5}, {5, 4}, {2, 4}}, {{5, 4}, {6, 3}, {6, 1}, {5, 0}, {1, 0}, {0, 1}}}},
        {'4', {{{5, 0}, {5, 8}, {0, 2}, {6, 2}}}},
        {'5', {{{6, 8}, {0, 8}, {0, 4}, {5, 4}, {6, 3}, {6, 1}, {5, 0}, {1, 0}, {0, 1}}}},
        {'6', {{{6, 7}, {5, 8}, {1, 8}, {0, 7}, {0, 1}, {1, 0}, {5, 0}, {6, 1}, {6, 3}, {5, 4}, {0, 4}}}},
        {'7', {{{0, 8}, {6, 8}, {2, 0}}}},
        {'8', {{{1, 4}, {0, 5}, {0, 7}, {1, 8}, {5, 8}, {6, 7}, {6, 5}, {5, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}, {5, 0},
                {6, 1}, {6, 3}, {5, 4}}}},
        {'9', {{{0, 1}, {1, 0}, {5, 0}, {6, 1}, {6, 7}, {5, 8}, {1, 8}, {0, 7}, {0, 5}, {1, 4}, {6, 4}}}},
        {'.', {{{3, 0}, {3, 1}}}},
        {',', {{{3, 1}, {2, -1}}}},
        {'-', {{{1, 4}, {5, 4}}}},
        {':', {{{3, 1}, {3, 2}}, {{3, 5}, {3, 6}}}},
        {'/', {{{0, 0}, {6, 8}}}},
        {'(', {{{4, 9}, {2, 7}, {2, 1}, {4, -1}}}},
        {')', {{{2, 9}, {4, 7}, {4, 1}, {2, -1}}}},
        {' ', {}},
    };
    return shapes;
}

enum class Accent { Acute, Caron, Ring, Umlaut };

// The Czech and Slovak letters: base letter, accent, code in 852 and in the Kamenický code page.
struct Accented {
    char base;
    Accent accent;
    int latin2;
    int kamenicky;
};
const std::vector<Accented>& CzechLetters() {
    static const std::vector<Accented> letters = {
        {'A', Accent::Acute, 0xB5, 0x8F}, {'E', Accent::Acute, 0x90, 0x90}, {'I', Accent::Acute, 0xD6, 0x8B},
        {'L', Accent::Acute, 0x91, 0x8A}, {'O', Accent::Acute, 0xE0, 0x95}, {'R', Accent::Acute, 0xE8, 0xAB},
        {'U', Accent::Acute, 0xE9, 0x97}, {'Y', Accent::Acute, 0xED, 0x9D}, {'a', Accent::Acute, 0xA0, 0xA0},
        {'e', Accent::Acute, 0x82, 0x82}, {'i', Accent::Acute, 0xA1, 0xA1}, {'l', Accent::Acute, 0x92, 0x8D},
        {'o', Accent::Acute, 0xA2, 0xA2}, {'r', Accent::Acute, 0xEA, 0xAA}, {'u', Accent::Acute, 0xA3, 0xA3},
        {'y', Accent::Acute, 0xEC, 0x98}, {'C', Accent::Caron, 0xAC, 0x80}, {'D', Accent::Caron, 0xD2, 0x85},
        {'E', Accent::Caron, 0xB7, 0x89}, {'L', Accent::Caron, 0x95, 0x9C}, {'N', Accent::Caron, 0xD5, 0xA5},
        {'O', Accent::Umlaut, 0x99, 0x99}, {'R', Accent::Caron, 0xFC, 0x9E}, {'S', Accent::Caron, 0xE6, 0x9B},
        {'T', Accent::Caron, 0x9B, 0x86}, {'U', Accent::Ring, 0xDE, 0xA6}, {'Z', Accent::Caron, 0xA6, 0x92},
        {'c', Accent::Caron, 0x9F, 0x87}, {'d', Accent::Caron, 0xD4, 0x83}, {'e', Accent::Caron, 0xD8, 0x88},
        {'l', Accent::Caron, 0x96, 0x8C}, {'n', Accent::Caron, 0xE5, 0xA4}, {'o', Accent::Umlaut, 0x94, 0x94},
        {'r', Accent::Caron, 0xFD, 0xA9}, {'s', Accent::Caron, 0xE7, 0xA8}, {'t', Accent::Caron, 0x9C, 0x9F},
        {'u', Accent::Ring, 0x85, 0x96}, {'z', Accent::Caron, 0xA7, 0x91},
    };
    return letters;
}

// The glyph of a letter, digit or sign: lower case letters are the upper
// case shapes 6 high instead of 8.
Glyph Letter(char c, int& top) {
    const bool lower = c >= 'a' && c <= 'z';
    const char key = lower ? static_cast<char>(c - 'a' + 'A') : c;
    Glyph glyph;
    glyph.width = 8;
    // Tells the caller where the letter ends, so that AddAccent can place the mark above it.
    top = lower ? 6 : 8;
    const auto found = Shapes().find(key);
    // A character without a shape, such as '!', still has width 8 and so becomes a blank.
    if (found == Shapes().end()) return glyph;
    for (const auto& line : found->second) {
        bool first = true;
        for (auto [x, y] : line) {
            // Scales the height only and rounds to the grid: 8 becomes 6, 7 becomes 5 (from 5.25)
            // and 3 becomes 2 (from 2.25).
            if (lower) y = static_cast<int>(std::lround(y * 6.0 / 8.0));
            glyph.strokes.push_back({x, y, !first});
            first = false;
        }
    }
    return glyph;
}

// The marks lie within the three rows above the letter: 9 to 11 over a capital with top 8, and 7
// to 9 over a small letter with top 6.
void AddAccent(Glyph& glyph, Accent accent, int top) {
    switch (accent) {
    case Accent::Acute: AddPolyline(glyph, {{3, top + 1}, {5, top + 3}}); break;
    case Accent::Caron: AddPolyline(glyph, {{1, top + 3}, {3, top + 1}, {5, top + 3}}); break;
    case Accent::Ring:
        AddPolyline(glyph, {{2, top + 1}, {4, top + 1}, {4, top + 3}, {2, top + 3}, {2, top + 1}});
        break;
    case Accent::Umlaut:
        AddPolyline(glyph, {{1, top + 2}, {1, top + 3}});
        AddPolyline(glyph, {{5, top + 2}, {5, top + 3}});
        break;
    }
}

}  // namespace

// Appends one connected line. The first point is a move with the pen up, so the line is not joined
// to the strokes before it. A closed figure has to repeat its first point at the end.
void AddPolyline(Glyph& glyph, Points points) {
    bool first = true;
    for (auto [x, y] : points) {
        glyph.strokes.push_back({x, y, !first});
        first = false;
    }
}

std::string Write(const Font& font) {
    std::string header(128, '\0');
    // The literal is split before BGI because B is a hex digit and would be read as part of the
    // escape.
    const std::string title = "PK\x08\x08" "BGI Stroked Font (forest-plan suite)\r\n\x1A";
    header.replace(0, title.size(), title);

    const int n = font.count;
    std::string strokes;
    std::vector<int> offsets(static_cast<std::size_t>(n), 0);
    std::vector<int> widths(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        // Offsets count from the start of the stroke data. In a font from Simple() the space takes
        // 4 bytes, one move and the end mark, so code 33 starts at 4.
        offsets[static_cast<std::size_t>(i)] = static_cast<int>(strokes.size());
        const auto found = font.glyphs.find(font.first + i);
        // A code without a glyph keeps width 0 and gets just the end mark, so every code in the
        // range has an offset.
        if (found != font.glyphs.end()) {
            widths[static_cast<std::size_t>(i)] = found->second.width;
            for (const Stroke& s : found->second.strokes) {
                // Bit 7 of the first byte is set as in the op codes of the format, so a move to (0, 0) is not
                // read as the end of the character.
                strokes.push_back(static_cast<char>(0x80 | Coordinate(s.x)));
                // Bit 7 here tells drawing from moving: the point (3, 8) becomes 83 88 when drawn
                // to and 83 08 when only moved to.
                strokes.push_back(static_cast<char>((s.draw ? 0x80 : 0) | Coordinate(s.y)));
            }
        }
        strokes.push_back('\0');
        strokes.push_back('\0');
    }
    // Offsets are stored in 16 bits and Put16 would cut larger ones silently, so this check comes
    // before the block is filled.
    if (strokes.size() > 0xFFFF) throw std::length_error("stroke data over 64 KiB");
    // 16 fixed bytes, then n offsets of two bytes, then n widths of one byte. With n = 224 the
    // block is 688 bytes long and the widths start at 464.
    std::string block(16 + 3 * static_cast<std::size_t>(n), '\0');
    block[0] = '+';
    Put16(block, 1, n);
    block[4] = static_cast<char>(font.first);
    // The stroke data follow the block directly, so its size is also their distance from its
    // start.
    Put16(block, 5, static_cast<int>(block.size()));
    block[8] = static_cast<char>(font.capital);
    for (int i = 0; i < n; ++i) {
        Put16(block, 16 + 2 * static_cast<std::size_t>(i), offsets[static_cast<std::size_t>(i)]);
        block[16 + 2 * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] =
            static_cast<char>(widths[static_cast<std::size_t>(i)]);
    }
    return header + block + strokes;
}

Font Simple(CodePage codePage) {
    Font font;
    font.first = 32;
    font.count = 224;
    font.capital = 8;
    int top = 8;
    for (int c = 32; c < 127; ++c) {
        Glyph glyph = Letter(static_cast<char>(c), top);
        glyph.strokes.push_back({glyph.width, 0, false});  // the next character starts here
        font.glyphs[c] = std::move(glyph);
    }
    // The IBM variant gets no accented letters. The codes in the table all lie at 128 or above, so
    // none replaces a character made by the loop.
    if (codePage != CodePage::IBM) {
        for (const Accented& letter : CzechLetters()) {
            Glyph glyph = Letter(letter.base, top);
            AddAccent(glyph, letter.accent, top);
            glyph.strokes.push_back({glyph.width, 0, false});
            font.glyphs[codePage == CodePage::Latin2 ? letter.latin2 : letter.kamenicky] = std::move(glyph);
        }
    }
    return font;
}

Font Symbols() {
    Font font;
    font.first = 0;
    font.count = 256;
    font.capital = 10;
    // The signs are drawn around (0, 0), not from a lower left corner, and unlike the letters they
    // end without a move to the next character.
    Glyph circle;
    // A closed figure of twelve sides whose corners all lie exactly 5 from the centre, since 3, 4
    // and 5 form a right triangle.
    AddPolyline(circle, {{5, 0}, {4, 3}, {3, 4}, {0, 5}, {-3, 4}, {-4, 3}, {-5, 0}, {-4, -3}, {-3, -4}, {0, -5},
                         {3, -4}, {4, -3}, {5, 0}});
    Glyph triangle;
    AddPolyline(triangle, {{-5, -4}, {5, -4}, {0, 5}, {-5, -4}});
    Glyph square;
    AddPolyline(square, {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}, {-4, -4}});
    Glyph cross;
    AddPolyline(cross, {{-5, 0}, {5, 0}});
    AddPolyline(cross, {{0, -5}, {0, 5}});
    Glyph star;
    AddPolyline(star, {{0, 5}, {0, -5}});
    AddPolyline(star, {{-5, 0}, {5, 0}});
    AddPolyline(star, {{-4, -4}, {4, 4}});
    AddPolyline(star, {{-4, 4}, {4, -4}});
    Glyph tree;
    AddPolyline(tree, {{0, -5}, {0, 0}});
    AddPolyline(tree, {{-4, 0}, {0, 5}, {4, 0}, {-4, 0}});
    // Has to run before the glyphs are copied into the map, as a width set later would not reach
    // the copies. 10 is the span from -5 to 5.
    for (Glyph* g : {&circle, &triangle, &square, &cross, &star, &tree}) g->width = 10;
    font.glyphs[0] = circle;
    font.glyphs[1] = triangle;
    font.glyphs[2] = square;
    font.glyphs[3] = cross;
    font.glyphs[44] = star;
    font.glyphs[65] = tree;
    return font;
}

}  // namespace fontwriter
