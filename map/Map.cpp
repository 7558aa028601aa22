#include "map/Map.h"

#include "framework/Framework.h"
#include "graphics/Graphics.h"
#include "map/E_Ferum.h"
#include "map/E_Register.h"
#include "map/E_Space.h"

namespace map {
void registerMap() {
    static const bool registered = [] {
        fw::registerFramework();
        graphics::registerGraphics();
        registerSpaceEntities();
        registerRegisters();
        registerFerumProps();
        return true;
    }();
    (void)registered;
}
}  // namespace map
