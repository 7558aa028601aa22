#pragma once
// Synthetic compartments of a forest unit, built in memory the way a loader
// builds them (sets through their getters, labels and values through the
// property names): for benchmarks and for generating test units.
#include <cstdint>

#include "forest/model/E_LesOdd.h"

namespace forest {

struct TvarSynteze {
    int porostuVOddeleni = 100;
    int porostuVDilci = 10;
    int skupinVPorostu = 1;
    int etaziVeSkupine = 2;
    int drevinVEtazi = 3;
};

// Builds compartment `cislo` as the unit's only compartment (the one before
// it is freed) and positions it as after loading; the values follow from the
// number, so one number always gives the same compartment.
TOddeleni* NactiSyntetickeOddeleni(TLHC& lhc, std::int32_t cislo, const TvarSynteze& tvar = {});

}  // namespace forest
