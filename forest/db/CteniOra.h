#pragma once
// Reading the plan tree back from the plan database (VIZ): the unit header,
// and one compartment at a time from the unit's stand rows with everything
// below each stand.  Rows are matched to elements by their designation; two
// rows of one name under one parent become one element (the later row's
// values win).  Errors of the server reach the caller.
#include <string>
#include <string_view>

#include "forest/db/PrikazOra.h"

namespace forest {

class TLHC;
class TOddeleni;

// Fills the unit from its LHC row (LHP_OD and LHP_DO as "d.m.yyyy", ETAT_TV
// = ETAT_TC − ETAT_TO); a unit without a row keeps zeros and empty texts.
void NactiLHC_Ora(TLHC& lhc, TDatabazeOra& databaze, std::string_view lhcKod, std::string_view lhcKodId);

// The stand rows of the unit, ordered so that each compartment's rows come
// together (ODD, ODD_ID, DIL, POR); open, for NactiOddeleni_Ora.
void OtevriPorostyLHC(platform::db::ServerQuery& quPorost, std::string_view lhcKod, std::string_view lhcKodId);

// A new compartment (the caller owns it) filled from the consecutive rows of
// one compartment (ODD, ODD_ID) of `quPorost`, which is left on the first
// row of the next compartment or at its end.  At the end of the query the
// compartment has ODD 0 and no children.
TOddeleni* NactiOddeleni_Ora(platform::db::ServerQuery& quPorost, TDatabazeOra& databaze,
                             std::string_view lhcKod, std::string_view lhcKodId, const PrubehOra& prubeh = {});

}  // namespace forest
