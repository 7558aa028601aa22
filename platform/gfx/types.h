#pragma once
// Colours, drawing styles and pixel rectangles shared by every folder that
// draws or stores drawing settings (the canvas, the devices, the map, the
// forest elements).
//
// A colour is kept as the window system kept it: $00BBGGRR (red in the low
// byte), or a system colour (high bit set, the system colour's number in the
// low byte).  The ordinals of the style enumerations are stored in model files
// and scripts: never reorder them.  Text forms are the names scripts use
// ("clRed", "psDash", "bsCross", "fsBold").
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::gfx {

// A point and a rectangle in pixels (rows grow downwards, so Top is the
// smaller row); the borders belong to the rectangle.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
// System colours.
inline constexpr TColor cl3DLight = static_cast<TColor>(0x80000016u);
inline constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);  // info-tip background

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}
constexpr std::uint8_t RedOf(TColor c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(TColor c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(TColor c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
constexpr bool IsSystemColor(TColor c) { return c < 0; }

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// A set of font styles: bit n for the style of ordinal n.
using TFontStyles = std::uint8_t;
constexpr TFontStyles StyleBit(TFontStyle s) { return static_cast<TFontStyles>(1u << s); }

// The character set of a font (the window system's numbers).
using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset EASTEUROPE_CHARSET = 238;
inline constexpr TFontCharset OEM_CHARSET = 255;

inline constexpr std::array<std::string_view, 7> kPenStyleNames = {
    "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"};
inline constexpr std::array<std::string_view, 8> kBrushStyleNames = {
    "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
inline constexpr std::array<std::string_view, 4> kFontStyleNames = {"fsBold", "fsItalic", "fsUnderline",
                                                                    "fsStrikeOut"};

namespace detail {
struct NamedColor {
    TColor color;
    std::string_view name;
};
inline constexpr std::array<NamedColor, 20> kColorNames = {{
    {clBlack, "clBlack"},     {clMaroon, "clMaroon"}, {clGreen, "clGreen"},     {clOlive, "clOlive"},
    {clNavy, "clNavy"},       {clPurple, "clPurple"}, {clTeal, "clTeal"},       {clGray, "clGray"},
    {clSilver, "clSilver"},   {clRed, "clRed"},       {clLime, "clLime"},       {clYellow, "clYellow"},
    {clBlue, "clBlue"},       {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"},     {clWhite, "clWhite"},
    {clNone, "clNone"},       {clDefault, "clDefault"}, {cl3DLight, "cl3DLight"}, {clInfoBk, "clInfoBk"},
}};
constexpr bool equalAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}
template <std::size_t N>
constexpr int ordinalOf(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (equalAsciiNoCase(names[i], text)) return static_cast<int>(i);
    return -1;
}
}  // namespace detail

// "clRed" for a named colour, else "$00BBGGRR" (eight hexadecimal digits).
inline std::string ColorToString(TColor color) {
    for (const auto& n : detail::kColorNames)
        if (n.color == color) return std::string(n.name);
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "$00000000";
    auto v = static_cast<std::uint32_t>(color);
    for (int i = 8; i >= 1; --i, v >>= 4) text[static_cast<std::size_t>(i)] = digits[v & 0xF];
    return text;
}

// A colour name (any case), "$" or "0x" followed by up to eight hexadecimal
// digits, or a decimal integer (with an optional sign); nothing for other text.
inline std::optional<TColor> StringToColor(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    for (const auto& n : detail::kColorNames)
        if (detail::equalAsciiNoCase(n.name, text)) return n.color;
    std::uint64_t value = 0;
    std::size_t i = 0;
    unsigned base = 10;
    bool negative = false;
    if (text.starts_with('$')) {
        base = 16;
        i = 1;
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        i = 2;
    } else if (text.starts_with('-') || text.starts_with('+')) {
        negative = text.front() == '-';
        i = 1;
    }
    if (i >= text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        value = value * base + d;
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    if (base == 10) {
        if (negative ? value > 0x80000000u : value > 0x7FFFFFFFu) return std::nullopt;
        return negative ? static_cast<TColor>(-static_cast<std::int64_t>(value)) : static_cast<TColor>(value);
    }
    return static_cast<TColor>(static_cast<std::uint32_t>(value));
}

inline std::string_view PenStyleToString(TPenStyle s) {
    return s < kPenStyleNames.size() ? kPenStyleNames[s] : std::string_view();
}
inline std::string_view BrushStyleToString(TBrushStyle s) {
    return s < kBrushStyleNames.size() ? kBrushStyleNames[s] : std::string_view();
}
inline std::optional<TPenStyle> StringToPenStyle(std::string_view text) {
    const int i = detail::ordinalOf(kPenStyleNames, text);
    return i < 0 ? std::nullopt : std::optional<TPenStyle>(static_cast<TPenStyle>(i));
}
inline std::optional<TBrushStyle> StringToBrushStyle(std::string_view text) {
    const int i = detail::ordinalOf(kBrushStyleNames, text);
    return i < 0 ? std::nullopt : std::optional<TBrushStyle>(static_cast<TBrushStyle>(i));
}

// "[fsBold,fsItalic]" (the set's text form; "[]" when empty), and back.
inline std::string FontStylesToString(TFontStyles styles) {
    std::string text = "[";
    for (std::size_t i = 0; i < kFontStyleNames.size(); ++i)
        if (styles & (1u << i)) {
            if (text.size() > 1) text += ',';
            text += kFontStyleNames[i];
        }
    return text + "]";
}
inline std::optional<TFontStyles> StringToFontStyles(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.starts_with('[') && text.ends_with(']')) text = text.substr(1, text.size() - 2);
    TFontStyles styles = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (!item.empty()) {
            const int i = detail::ordinalOf(kFontStyleNames, item);
            if (i < 0) return std::nullopt;
            styles = static_cast<TFontStyles>(styles | (1u << i));
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return styles;
}

}  // namespace platform::gfx
