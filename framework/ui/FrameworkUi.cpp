/*
 * Start-up glue that registers the element classes of the UI layer and, through a separate call,
 * plugs the Qt windows into the framework.
 */
#include "framework/ui/FrameworkUi.h"

#include "framework/E_Class.h"
#include "framework/Framework.h"
#include "framework/ui/AnoNeDlg.h"
#include "framework/ui/Explorer.h"
#include "framework/ui/F_seldir.h"
#include "framework/ui/ProgressForms.h"
#include "framework/ui/PropEditor.h"

namespace fw {

void registerFrameworkUi() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const bool registered = [] {
        registerFramework();
        RegisterElementClass(TExplorer::staticClass());
        RegisterElementClass(TObjectPropertyEditor::staticClass());
        return true;
    }();
    (void)registered;
}

void installQtWindows() {
    installQtYesNo();
    installQtProgressMonitor();
    installQtGaugeForm();
    installQtSelectDir();
}

}  // namespace fw
