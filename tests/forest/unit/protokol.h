#pragma once
// Walks the forest unit's compartment protocol as a consumer does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"

namespace fptest {

// Every compartment the protocol delivers, with a cap on the iterations;
// the walk must reach the end.
inline std::vector<std::int32_t> projdi(forest::TLesniCelek& celek) {
    std::vector<std::int32_t> odd;
    celek.Priprav();
    if (forest::TOddeleni* o = celek.GetLHC()->Oddeleni()) odd.push_back(o->GetODD());
    for (int i = 0; i < 100 && !celek.JeKonec(); ++i) {
        celek.NactiDalsiOddeleni(false);
        odd.push_back(celek.GetLHC()->Oddeleni()->GetODD());
    }
    EXPECT_TRUE(celek.JeKonec());
    return odd;
}

}  // namespace fptest
