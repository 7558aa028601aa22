#pragma once
// The customer-schema form TFOraKPV: a hidden holder of the connection to
// the state forest enterprise's schema (KPV_Database) and of its code-list
// look-ups.  It is a registered element: scripts set the unit ID of the
// customer schema, VLHC_ID, by name.
#include <string>
#include <string_view>

#include "forest/base/LesCisVamKPV.h"
#include "forest/db/PrikazOra.h"
#include "framework/Elements.h"

namespace forest {

class TFOraKPV : public TOwnerEntity {
    FP_CLASS(TFOraKPV, TOwnerEntity)
public:
    TFOraKPV();

    TDatabazeOra& KPV_Database() { return databaze_; }
    // The look-ups over this form's connection (attach them to the code-list
    // container to name codes from the customer's lists).
    TCiselnikyKPV& Ciselniky() { return ciselniky_; }

    const std::string& GetVLHC_ID() const { return ciselniky_.VLHC_ID; }
    void SetVLHC_ID(const std::string& id) { ciselniky_.VLHC_ID = id; }

    // Connects to the customer schema with the login of the suite settings
    // (user, alias and password of the customer schema) without asking;
    // when that fails, the login dialog follows pre-filled with them.
    bool PripojDatabazi();

    std::string JmenoOLH(std::string_view kod) { return ciselniky_.JmenoOLH(kod); }
    std::string NazevMajetku(std::string_view kod, std::string_view druh) {
        return ciselniky_.NazevMajetku(kod, druh);
    }
    std::string PopisOrgUrovne(std::string_view uroven, std::string_view kod) {
        return ciselniky_.PopisOrgUrovne(uroven, kod);
    }
    std::string NazevKatastru(std::string_view kod) { return ciselniky_.NazevKatastru(kod); }

private:
    TDatabazeOra databaze_;
    TCiselnikyKPV ciselniky_;
};

void registerSpOraKPV();

}  // namespace forest
