/*
 * Translates GIS block text between Windows-1250 and code page 852, and on to UTF-8. Both
 * directions share one list of letter pairs, from which a 256-entry lookup table is built per
 * direction at its first use. BlockTextToUtf8 chains the steps: 852 to 1250 when needed, then 1250
 * to UTF-8.
 */
#include "map/FerumText.h"

#include <array>
#include <cstdint>

#include "platform/text/text.h"

namespace ferum {

namespace {

// {code page 852, Windows-1250} of each of the 38 letters.
constexpr std::uint8_t kLetters[38][2] = {
    {0xB5, 0xC1}, {0x90, 0xC9}, {0xD6, 0xCD}, {0x91, 0xC5}, {0xE0, 0xD3}, {0xE8, 0xC0},
    {0xE9, 0xDA}, {0xED, 0xDD}, {0xA0, 0xE1}, {0x82, 0xE9}, {0xA1, 0xED}, {0x92, 0xE5},
    {0xA2, 0xF3}, {0xEA, 0xE0}, {0xA3, 0xFA}, {0xEC, 0xFD}, {0xAC, 0xC8}, {0xD2, 0xCF},
    {0xB7, 0xCC}, {0x95, 0xBC}, {0xD5, 0xD2}, {0x99, 0xD6}, {0xFC, 0xD8}, {0xE6, 0x8A},
    {0x9B, 0x8D}, {0xDE, 0xD9}, {0xA6, 0x8E}, {0x9F, 0xE8}, {0xD4, 0xEF}, {0xD8, 0xEC},
    {0x96, 0xBE}, {0xE5, 0xF2}, {0x94, 0xF6}, {0xFD, 0xF8}, {0xE7, 0x9A}, {0x9C, 0x9D},
    {0x85, 0xF9}, {0xA7, 0x9E}};

using Table = std::array<std::uint8_t, 256>;

// The arguments pick columns of kLetters: 0 is 852, 1 is 1250. Starting from the identity keeps
// bytes outside the source column, so MakeTable(1, 0) turns 0xC1 into 0xB5 and leaves 0x41 alone.
Table MakeTable(int from, int to) {
    Table t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<std::uint8_t>(b);
    for (const auto& letter : kLetters) t[letter[from]] = letter[to];
    return t;
}

std::string Translate(std::string_view bytes, const Table& table) {
    std::string out(bytes);
    // Where char is signed, 0xC1 would be a negative index without the cast.
    for (char& c : out) c = static_cast<char>(table[static_cast<std::uint8_t>(c)]);
    return out;
}

}  // namespace

std::string WindowsToLatin2(std::string_view bytes) {
    static const Table table = MakeTable(1, 0);
    return Translate(bytes, table);
}

std::string Latin2ToWindows(std::string_view bytes) {
    static const Table table = MakeTable(0, 1);
    return Translate(bytes, table);
}

std::string BlockTextToUtf8(std::string_view bytes, int codePage) {
    using namespace platform::text;
    if (codePage == cpLatin2)
        return fromCodePage(Latin2ToWindows(bytes), CodePage::Cp1250, Unmapped::C1Control);
    // Codes other than cpLatin2, known or not, come here with their bytes unchanged.
    return fromCodePage(bytes, CodePage::Cp1250, Unmapped::C1Control);
}

}  // namespace ferum
