#pragma once
// Stroked vector fonts (the BGI "CHR" format) and the text styles of the
// symbol directory.  Map texts, point symbols and the characters of line
// symbols are drawn with these fonts: every character is a list of pen moves
// and lines, scaled, slanted and rotated into world coordinates and sent to
// the device as lines, so texts zoom and print like any other line.
//
// Font files are outside input: a file is refused unless its header, its
// character table, its width table and the strokes of every character lie
// inside the file, and every stroke read is bounds-checked again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/Devices.h"
#include "graphics/Geometry.h"
#include "platform/gfx/types.h"

namespace ferum {

// --- the symbol directory and the font directory -----------------------------------------------

// The folder of the symbol fonts and the symbol files, a Windows path
// ("C:\TBRIMEL" until the main tool's options set another one).
std::string SymbolDirectory();
void SetSymbolDirectory(std::string directory);
// A file of the symbol directory as a native path (found case-insensitively);
// empty when the directory cannot be mapped.
std::filesystem::path SymbolFile(std::string_view name);
// The folder of the text fonts: the program directory unless set.
std::filesystem::path FontDirectory();
void SetFontDirectory(std::filesystem::path directory);

// Font names by font number ("Simp" for any number without its own font) and
// file extensions by code page.
std::string FontName(int number);
std::string FontExtension(int codePage);

// The colour of a GIS colour number: the 16-colour palette, negative numbers
// as packed 5-bit components, black above 15.
platform::gfx::TColor GisColor(int number);

// Millimetres at map scale in world units: x / 1000 * VirtualScale.
double MapMillimetres(TDevice* device, double mm);

// A real number with "." or "," as decimal separator; 0 when it does not parse.
double ParseDecimal(std::string_view text);

// A 7-bit coordinate of a stroke (bit 6 is the sign): 0x41 is -63, 0x3F is 63.
inline int Signed7(std::uint8_t byte) {
    const int v = byte & 0x7F;
    return (v & 0x40) ? v - 128 : v;
}

// The font block of a font file: everything after its 128-byte header.
class FontBlock {
public:
    static constexpr std::size_t kHeaderSize = 128;
    static constexpr std::size_t kBlockHead = 16;
    static constexpr std::size_t kMaxFileSize = 1u << 20;

    // The block of a whole font file; nullopt (with the reason) when the file
    // is refused.
    static std::optional<FontBlock> FromFile(std::string_view file, std::string* why = nullptr);

    int First() const { return first_; }
    int Count() const { return count_; }
    int CapitalHeight() const { return capital_; }
    bool HasCode(int code) const { return code >= first_ && code < first_ + count_; }
    // Width in font units; 0 for a code outside the font.
    int Width(int code) const;
    // Calls stroke(x, y, draw) for every stroke of the code, in order, until
    // its two zero bytes (or the end of the block).
    template <class F>
    void Walk(int code, F&& stroke) const {
        if (!HasCode(code)) return;
        std::size_t p = StrokeStart(code);
        while (p + 1 < block_.size()) {
            const auto b1 = static_cast<std::uint8_t>(block_[p]), b2 = static_cast<std::uint8_t>(block_[p + 1]);
            if (b1 == 0 && b2 == 0) return;
            stroke(Signed7(b1), Signed7(b2), (b2 & 0x80) != 0);
            p += 2;
        }
    }

private:
    std::size_t StrokeStart(int code) const;
    std::string block_;
    int first_ = 0;
    int count_ = 0;
    int capital_ = 0;
    std::size_t strokes_ = 0;
};

}  // namespace ferum

// Code pages of GIS texts.
enum TCodePage : std::uint8_t { cpIBM = 0, cpLatin2 = 1, cpKamenickych = 2, cpWindows = 3 };

// Text attribute bits.
namespace txt {
inline constexpr std::uint8_t ZrusenT = 1;
inline constexpr std::uint8_t OkT = 2;
inline constexpr std::uint8_t Zmena = 4;  // own values changed: no style applies
inline constexpr std::uint8_t T30 = 8;    // sized and styled by its kind
}  // namespace txt

// Size modes: 0 typographic points, 1 world units, 2 millimetres at map scale.
enum TSizeMode : std::uint8_t { smPoints = 0, smWorld = 1, smMapMm = 2 };

class TBGIBaseElement : public T2DCoordinate {
    FP_CLASS(TBGIBaseElement, T2DCoordinate)
public:
    using T2DCoordinate::T2DCoordinate;
    std::int32_t Cislo = 0;
    std::int16_t Druh = 0;
    std::int16_t Barva = 0;
    std::int16_t Znacka = 0;
    std::uint8_t Presnost = 0;
};

class TRectBGIElement : public TBGIBaseElement {
    FP_CLASS(TRectBGIElement, TBGIBaseElement)
public:
    using TBGIBaseElement::TBGIBaseElement;
    TWorldBox Box;
    // Touching counts.
    bool Overlaps(const TWorldBox& other) const {
        return Box.MaxX >= other.MinX && Box.MinX <= other.MaxX && Box.MaxY >= other.MinY && Box.MinY <= other.MaxY;
    }
};

// One text with its placement.  Veta holds single-byte font codes.
class TBGIText : public TRectBGIElement {
    FP_CLASS(TBGIText, TRectBGIElement)
public:
    using TRectBGIElement::TRectBGIElement;
    std::uint8_t CodePage = cpIBM;
    std::string Veta;
    TWorldPoint Start;
    std::uint8_t Font = 0;
    double H = 0, W = 1, Direction = 0, Slope = 0, D = 0;
    std::uint8_t Atrib = 0;
    std::uint8_t Mode = smWorld;
};

// A text style of Styly.txt.
class TTextStyle : public TOwnerElement {
    FP_CLASS(TTextStyle, TOwnerElement)
public:
    using TOwnerElement::TOwnerElement;
    std::int32_t Druh = 0;
    std::uint8_t Mode = smWorld;
    std::uint8_t Font = 0;
    double Height = 0, Width = 0, Slope = 0, Spacing = 0, PenWidth = 0;
    std::int32_t Color = 0;
    std::int32_t LineKind = 0;
};

// The styles of a Styly.txt file, in file order.
class TTextStyles : public TOwnerEntity {
    FP_CLASS(TTextStyles, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
    std::string GetFileName() const { return fileName_; }
    // Loads the file: a missing one gives no styles; a conversion error ends
    // the loading with a message naming file and line, keeping what was read.
    void SetFileName(const std::string& path);
    // Reads styles from the file's text (Windows-1250); the error text of a
    // conversion error, empty when there was none.
    std::string Load(std::string_view bytes, const std::string& fileName);
    // The first style of the kind; null when none.
    TTextStyle* Find(int druh);

private:
    std::string fileName_;
};

// The font engine: measures and strokes one text on a device.
class TBGIFont : public TOwnerElement {
    FP_CLASS(TBGIFont, TOwnerElement)
public:
    TBGIFont();
    // With the device; loads Styly.txt of the symbol directory.
    explicit TBGIFont(TDevice* device, bool loadStyles = true);
    ~TBGIFont() override;

    TDevice* GetDevice() const { return device_.get(); }
    void SetDevice(TDevice* device) { device_ = device; }
    // The text worked on; owned when `owns`.
    TBGIText* Text() const { return text_; }
    void SetText(TBGIText* text, bool owns);
    TTextStyles* Styles() { return styles_.get(); }

    // Applies the style of the kind to the current text (nothing without one).
    virtual void ApplyStyle(int druh);
    // The scale number of the device's projection.
    virtual double DrawScale();
    // Error boxes: 2 a font file that cannot be opened (once per font),
    // 3 out of memory, 4 a font refused (once per font).
    virtual void ReportError(int kind, const std::string& text);

    // Loads the text font of the current text's font number and code page
    // when another one is loaded; false when none could be loaded.
    bool LoadTextFont();
    // The bounding rectangle of the current text, stored in it.
    void Measure();
    // Strokes the current text (pen colour set by the caller).
    void Draw();
    // Strokes Veta with the loaded block (no pen or font choice).
    void Stroke();

    bool Loaded() const { return block_.has_value(); }
    bool OpenErrorReported() const { return openReported_; }
    const ferum::FontBlock* Block() const { return block_ ? &*block_ : nullptr; }
    double StylePenWidth = 0;  // pixels

    // Per-text quantities of the current text with the loaded font.
    struct Units {
        double a = 0, b = 0, s = 0, h = 0, width = 0;
    };
    Units ComputeUnits();

protected:
    // Reads and checks the font file; on success the block is replaced.
    // `symbol`: the 4-byte signature must be there (silently not loaded otherwise).
    bool LoadFile(const std::filesystem::path& path, bool symbol);
    void ForgetBlock() { block_.reset(); }
    std::optional<ferum::FontBlock> block_;
    int loadedFont_ = -1;
    int loadedCodePage_ = -1;

private:
    double P(double x);
    double M(double x);
    // Transform of (dx, dy) about the origin.
    TWorldPoint Transform(TWorldPoint origin, double dx, double dy) const;
    fw::Weak<TDevice> device_;
    TBGIText* text_ = nullptr;
    bool ownsText_ = false;
    std::unique_ptr<TTextStyles> styles_;
    bool openReported_ = false;
    bool badReported_ = false;
};

namespace map {
void registerFonts();
}  // namespace map
