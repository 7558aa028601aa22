#include "map/E_linzn.h"

#include "framework/E_Class.h"
#include "map/E_Space.h"

FP_DEFINE_CLASS(TLiniovaZnacka, fw::field<&Self::Kod>("KOD"))
FP_DEFINE_CLASS(TLinioveZnacky)

TLinioveZnacky::TLinioveZnacky(std::filesystem::path path, TDevice* device, const TWorldBox& visible)
    : path_(std::move(path)), device_(device), visible_(visible) {}

TLiniovaZnacka* TLinioveZnacky::Symbol(int) { return nullptr; }

void TLinioveZnacky::Draw(TLiniovaZnacka&, TPolyElement&, int, int) {}

namespace map {
void registerLineSymbols() {
    for (const fw::ClassInfo* cls : {&TLiniovaZnacka::staticClass(), &TLinioveZnacky::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
