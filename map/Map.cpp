/*
 * Registers the element classes of the map library, with the framework and graphics registrations
 * run before them. The work is the initialiser of a local static, so it runs once even if two
 * threads arrive together; if it throws, the next call tries again.
 */
#include "map/Map.h"

#include "framework/Framework.h"
#include "graphics/Graphics.h"
#include "graphics/Rendering.h"
#include "map/E_Ferum.h"
#include "map/E_Register.h"
#include "map/E_MSpace.h"
#include "map/E_Space.h"
#include "map/E_zm.h"
#include "map/I_krizku.h"
#include "map/I_mspace.h"
#include "map/ModelCreator.h"
#include "map/ModelScript.h"
#include "map/Symbology.h"

namespace map {
void registerMap() {
    static const bool registered = [] {
        fw::registerFramework();
        graphics::registerGraphics();
        graphics::registerRendering();
        registerSpaceEntities();
        registerRegisters();
        registerFerumProps();
        registerModelScripts();
        registerModelCreators();
        registerBaseMapSheets();
        registerGridRenderers();
        registerMapSheets();
        registerSheetRenderer();
        registerSymbology();
        return true;
    }();
    (void)registered;
}
}  // namespace map
