#pragma once
// Area symbols of Srafy.txt: a background colour and hatch layers.  A hatch
// layer runs in one of four directions (0, 45, 90, 135 degrees) and cycles
// through its hatch lines, each with a width, a colour, a gap after it and
// an optional dash pattern, all in device pixels (converted when the symbol
// is read, at the scale of the drawing run).  Hatching is a scan conversion
// of the area's rings as the device has projected and clipped them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Devices.h"

// A hatch line; lengths in pixels.
struct TSrafa {
    std::int64_t Width = 0;
    std::int32_t Color = 0;
    platform::gfx::TColor TrueColor = 0;
    bool ByTrueColor = false;
    std::int64_t Gap = 0;
    std::int64_t D1 = 0, DL = 0, D2 = 0;
    bool Dashed = false;
    std::int64_t Period() const { return D1 + DL + D2; }
};

// A hatch layer: its direction (0 horizontal, 1 at 45 degrees, 2 vertical,
// 3 at 135 degrees) and its lines in cycle order.
struct TVrstvaSraf {
    int Direction = 0;
    std::vector<TSrafa> Lines;
};

class TPlosnaZnacka : public TOwnerElement {
    FP_CLASS(TPlosnaZnacka, TOwnerElement)
public:
    using TOwnerElement::TOwnerElement;
    std::int32_t Kod = -1;
    std::int32_t Color = 0;  // the background colour number
    platform::gfx::TColor TrueColor = 0;
    bool ByTrueColor = false;
    bool FillBackground = false;
    std::int32_t ZakladniZnacka = 0;
    std::int32_t NahradniZnacka = 0;
    std::vector<TVrstvaSraf> Layers;  // in drawing order (the reverse of the file)
    bool FillOnly = true;
};

// The library of area symbols of one Srafy.txt (its name is the path).
class TPlosneZnacky : public TNameEntity {
    FP_CLASS(TPlosneZnacky, TNameEntity)
public:
    TPlosneZnacky() = default;
    TPlosneZnacky(const std::filesystem::path& path, TDevice* device);
    ~TPlosneZnacky() override;

    // The symbol of the code (1000 or more) read on first request; null when none.
    TPlosnaZnacka* Symbol(int code);
    // Reads the symbol of the code from the text of a Srafy.txt file.
    std::unique_ptr<TPlosnaZnacka> Read(std::string_view bytes, int code);
    // Fills and hatches the area (with its holes) with the symbol.
    void Hatch(TPlosnaZnacka& symbol, TElement* area);
    // Hatches pixel rings (outer rings and holes alike, even-odd).
    void HatchRings(const TPlosnaZnacka& symbol, const std::vector<TPoint>& points, const std::vector<int>& counts);

private:
    std::int64_t Pixels(double mm, int direction) const;
    fw::Weak<TDevice> device_;
    std::optional<std::string> text_;
};

namespace map {
void registerAreaSymbols();
}  // namespace map
