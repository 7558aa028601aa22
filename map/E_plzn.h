#pragma once
// Area symbols of Srafy.txt: a background colour and hatch layers.
#include <filesystem>

#include "graphics/Devices.h"

class TPlosnaZnacka : public TOwnerElement {
    FP_CLASS(TPlosnaZnacka, TOwnerElement)
public:
    using TOwnerElement::TOwnerElement;
    std::int32_t Kod = -1;
};

// The library of area symbols of one Srafy.txt, read on demand by code.
class TPlosneZnacky : public TNameEntity {
    FP_CLASS(TPlosneZnacky, TNameEntity)
public:
    TPlosneZnacky() = default;
    TPlosneZnacky(const std::filesystem::path& path, TDevice* device);
    // The symbol of the code; null when the file has none.
    TPlosnaZnacka* Symbol(int code);
    // Fills and hatches the area (with its holes) with the symbol.
    void Hatch(TPlosnaZnacka& symbol, TElement* area);

private:
    fw::Weak<TDevice> device_;
};

namespace map {
void registerAreaSymbols();
}  // namespace map
