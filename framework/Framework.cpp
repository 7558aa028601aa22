#include "framework/Framework.h"

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/E_type.h"
#include "framework/Elements.h"

namespace fw {
void registerFramework() {
    static const bool registered = [] {
        registerClassRegistry();
        registerElements();
        registerTypeElements();
        registerPropertyContainers();
        return true;
    }();
    (void)registered;
}
}  // namespace fw
