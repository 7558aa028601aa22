/*
 * Fills the login of the customer connection from the suite settings, connects with it on request,
 * and registers the form's element class.
 */
#include "forest/db/SpOraKPV.h"

#include "forest/db/UVybBase.h"
#include "framework/E_Class.h"
#include "platform/fs/settings.h"

namespace forest {

FP_DEFINE_CLASS(TFOraKPV,
    fw::prop<&Self::GetVLHC_ID, &Self::SetVLHC_ID>("VLHC_ID").notStored())

TFOraKPV::TFOraKPV() : ciselniky_(&databaze_.Sezeni()) {
    // ciselniky_ is built with a pointer to the session inside databaze_, so databaze_ must stay
    // declared before it.
    const auto& login = platform::SuiteSettings::current().login;
    databaze_.NastavPrihlaseni(login.customerAlias, login.planUser, login.planPassword);
}

bool TFOraKPV::PripojDatabazi() {
    const auto& login = platform::SuiteSettings::current().login;
    PrihlaseniOra p;
    p.uzivatel = login.customerUser;
    p.alias = login.customerAlias;
    p.heslo = login.customerPassword;
    return PripojDatabaziBezDotazu(databaze_, p);
}

void registerSpOraKPV() { RegisterElementClass(TFOraKPV::staticClass()); }

}  // namespace forest
