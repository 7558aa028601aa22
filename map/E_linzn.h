#pragma once
// Line symbols of linzn.txt: chains of links repeated along a line.
#include <filesystem>

#include "graphics/Devices.h"
#include "graphics/Geometry.h"

class TPolyElement;

// A line symbol (its chains).
class TLiniovaZnacka : public TElement {
    FP_CLASS(TLiniovaZnacka, TElement)
public:
    std::int32_t Kod = -1;
};

// The library of line symbols of one linzn.txt, read on demand by code.
class TLinioveZnacky : public TEntity {
    FP_CLASS(TLinioveZnacky, TEntity)
public:
    TLinioveZnacky() = default;
    TLinioveZnacky(std::filesystem::path path, TDevice* device, const TWorldBox& visible);
    // The symbol of the code; null when the file has none.
    TLiniovaZnacka* Symbol(int code);
    // Draws the symbol along the line: `given` is the layer's colour (-1 for
    // none), `colorNumber` the line's own colour number.
    void Draw(TLiniovaZnacka& symbol, TPolyElement& line, int given, int colorNumber);

private:
    std::filesystem::path path_;
    fw::Weak<TDevice> device_;
    TWorldBox visible_;
};

namespace map {
void registerLineSymbols();
}  // namespace map
