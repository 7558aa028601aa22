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
// number, so one number always gives the same compartment.  The labels keep
// the labelling rules of a plan: sub-compartments A, B, ... without I and Q;
// the only stand of a sub-compartment bears its letter in lower case (the
// stands of a sub-compartment of several are numbered); storeys are labelled
// by their age class and a group by its storeys' labels ("2/9").  Ages,
// stocking, shares, site indexes, heights and diameters agree with each
// other.
TOddeleni* NactiSyntetickeOddeleni(TLHC& lhc, std::int32_t cislo, const TvarSynteze& tvar = {});

}  // namespace forest
