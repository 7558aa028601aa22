#include "map/E_plzn.h"

#include "framework/E_Class.h"

FP_DEFINE_CLASS(TPlosnaZnacka, fw::field<&Self::Kod>("KOD"))
FP_DEFINE_CLASS(TPlosneZnacky)

TPlosneZnacky::TPlosneZnacky(const std::filesystem::path& path, TDevice* device)
    : TNameEntity(path.string()), device_(device) {}

TPlosnaZnacka* TPlosneZnacky::Symbol(int) { return nullptr; }

void TPlosneZnacky::Hatch(TPlosnaZnacka&, TElement*) {}

namespace map {
void registerAreaSymbols() {
    for (const fw::ClassInfo* cls : {&TPlosnaZnacka::staticClass(), &TPlosneZnacky::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
