/*
 * Calls the nine registration functions of the symbology one after another, from fonts to the
 * script creator, so that a program needs just this one call.
 */
#include "map/Symbology.h"

#include "framework/E_Class.h"
#include "map/E_bgi.h"
#include "map/E_desktp.h"
#include "map/E_linzn.h"
#include "map/E_plzn.h"
#include "map/E_psymb.h"
#include "map/E_view.h"
#include "map/I_fer.h"
#include "map/I_view.h"
#include "map/T_tiscre.h"

namespace map {
void registerSymbology() {
    registerFonts();
    registerPointSymbols();
    registerLineSymbols();
    registerAreaSymbols();
    registerSymbologyRenderers();
    registerDesktops();
    registerViews();
    registerPageRenderers();
    registerScriptCreator();
}
}  // namespace map
