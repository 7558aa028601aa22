/*
 * Puts the program's element classes into the framework's class registry, with the map engine's
 * classes first and the forest map panel last.
 */
#include "programs/quellan/QuellanRegistrace.h"

#include "framework/E_Class.h"
#include "map/MapTools.h"
#include "programs/quellan/T_BlkLay.h"
#include "programs/quellan/T_Main.h"
#include "programs/quellan/T_VostSel.h"
#include "programs/quellan/T_Vosthie.h"
#include "programs/quellan/VostrakPanel.h"
#include "programs/quellan/e_LHCModel.h"

namespace quellan {

void registerQuellan() {
    // The initialiser of a local static runs once, on the first call, and other threads calling
    // meanwhile wait for it. Later calls do nothing. If a registration throws, the static stays
    // uninitialised and the next call starts again from the top.
    static const bool registered = [] {
        map::registerMapTools();
        for (const fw::ClassInfo* cls :
             {&TGeometryElement::staticClass(), &TForestUnit::staticClass(), &e_LHCModel::TLHC::staticClass(),
              &e_LHCModel::TOddeleni::staticClass(), &e_LHCModel::TDilec::staticClass(),
              &e_LHCModel::TPorost::staticClass(), &e_LHCModel::TPorostniSkupina::staticClass(),
              &e_LHCModel::TEtaz::staticClass(), &TVostBasic::staticClass(), &TVostNacti::staticClass(),
              &TBlockLayersTool::staticClass(), &TFindBlockLayer::staticClass(), &TVostHier::staticClass(),
              &TVostSkupina::staticClass(), &TPSKSelector::staticClass(), &TBaseOptions::staticClass(), &TOptions::staticClass(),
              &TMainTool::staticClass()})
            RegisterElementClass(*cls);
        registerVostrakPanel();
        return true;
    }();
    (void)registered;
}

}  // namespace quellan
