#pragma once
// A founded generation-98 data set for a run of the checks, with the models
// and the unit registered and the header of unit 41 "Lhota" written.
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/db/dtbles98.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "tests/forest/db/gen98_fixture.h"

namespace fptest {

class BehFixture : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerLesCisVam();
        forest::registerForestModel();
        forest::VychoziStavModelu();
        forest::registerForestUnit();
        zaloz();
    }
    void TearDown() override {
        forest::VychoziStavModelu();
        Gen98Fixture::TearDown();
    }

    // Writes the unit's header row into the data set of `modul`.
    static void zapisLHC(forest::TOvr98& modul, forest::TLHCMoje& lhc) {
        modul.TB_LHC.open();
        modul.TB_LHC.first();
        if (modul.TB_LHC.eof()) modul.TB_LHC.append();
        lhc.LHC_KOD = 41;
        lhc.LHC_NAZ = "Lhota";
        forest::UlozLHC_DB98(lhc, modul);
    }
};

}  // namespace fptest
