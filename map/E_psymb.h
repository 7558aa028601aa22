#pragma once
// Point symbols: characters of symbol fonts.  A symbol code is the font
// number times 1000 plus the character code; Fonty.txt in the symbol
// directory names the file, size mode, size and pen width of each symbol font.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "map/E_bgi.h"

// One line of Fonty.txt.
class TBGIFontFile : public TOwnerElement {
    FP_CLASS(TBGIFontFile, TOwnerElement)
public:
    using TOwnerElement::TOwnerElement;
    std::int32_t FontNumber = 0;
    std::uint8_t Mode = smPoints;
    double Size = 0;
    double PenWidth = 0;  // millimetres at map scale
};

// A font whose block comes from a symbol font file (with its 4-byte signature).
class TBGISymbol : public TBGIFont {
    FP_CLASS(TBGISymbol, TBGIFont)
public:
    TBGISymbol() = default;
    explicit TBGISymbol(TDevice* device) : TBGIFont(device, false) {}
    // Loads the file for the font number unless that number or that path is
    // the one loaded; false when no block is loaded.
    bool Load(int number, const std::filesystem::path& path);
    // Loads the file unless it is the one loaded (the font number is forgotten).
    bool LoadPath(const std::filesystem::path& path);
    int LoadedNumber() const { return number_; }

private:
    int number_ = -1;
    std::filesystem::path path_;
};

// The symbol library: the entries of Fonty.txt, the symbol font and its text.
class TFerumSymbols : public TOwnerEntity {
    FP_CLASS(TFerumSymbols, TOwnerEntity)
public:
    TFerumSymbols();
    // Reads the file when it exists; the library stays empty otherwise.
    explicit TFerumSymbols(const std::filesystem::path& fonty);
    // Reads entries from the text of a Fonty.txt file (Windows-1250).
    void Load(std::string_view bytes);

    TDevice* GetDevice() const { return device_.get(); }
    void SetDevice(TDevice* device);
    TBGIFontFile* Entry(int fontNumber);
    TBGISymbol* Symbol() const { return symbol_.get(); }
    int EntryCount();

    // Draws symbol `code` at (x, y) turned by the angle: nothing when its
    // font has no entry.  With a colour number the pen takes its palette
    // colour; without one the caller's colour stays.
    void DrawSymbol(int code, double x, double y, double angle, std::optional<int> colorNumber = std::nullopt);

private:
    fw::Weak<TDevice> device_;
    fw::Weak<TBGISymbol> symbol_;
    fw::Weak<TBGIText> text_;
};

namespace map {
void registerPointSymbols();
}  // namespace map
