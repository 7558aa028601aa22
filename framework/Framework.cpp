/*
 * Runs the framework's registration functions in a fixed order, once per process, and refers to
 * the build's version information so that it is linked in.
 */
#include "framework/Framework.h"

#include "framework/E_Class.h"
#include "framework/E_files.h"
#include "framework/E_props.h"
#include "framework/E_type.h"
#include "framework/Elements.h"
#include "framework/E_time.h"
#include "framework/SelectDir.h"
#include "framework/FileVer.h"
#include "framework/T_Recurs.h"
#include "framework/T_cmdln.h"
#include "framework/T_grp.h"
#include "framework/T_saver.h"
#include "framework/T_select.h"
#include "framework/Tools.h"
#include "framework/Worlds.h"
#include "framework/e_ElementModel.h"

namespace fw {
void registerFramework() {
    // The static's initialiser gives the once-only behaviour, also when threads call at the same
    // time. None of the functions called inside may call registerFramework again, because
    // re-entering the initialisation is undefined.
    static const bool registered = [] {
        registerClassRegistry();
        registerElements();
        registerTypeElements();
        registerPropertyContainers();
        registerGrouping();
        registerElementModels();
        registerTools();
        registerWorlds();
        registerTimeElements();
        registerModelFiles();
        registerRecursors();
        registerSelectors();
        registerFileElements();
        registerCommandLine();
        registerSelectDir();
        // Keeps the version information in every program.
        return !buildVersionResource().empty();
    }();
    (void)registered;
}
}  // namespace fw
