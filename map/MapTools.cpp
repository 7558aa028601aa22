/*
 * Registers the classes of the interactive tools with the element registry, after the map library
 * and the rendering classes have been registered. The initialiser of a local static does the work,
 * so later calls pass straight through, and an exception leaves it to be tried again.
 */
#include "map/MapTools.h"

#include "framework/E_Class.h"
#include "graphics/Rendering.h"
#include "map/Map.h"
#include "map/T_ImgTol.h"
#include "map/T_SpPick.h"
#include "map/T_selare.h"

namespace map {
void registerMapTools() {
    static const bool registered = [] {
        registerMap();
        graphics::registerRendering();
        for (const fw::ClassInfo* cls :
             {&TDeviceTool::staticClass(), &TFormToolManager::staticClass(), &TShiftImage::staticClass(),
              &TPickUper::staticClass(), &TPickUpPoint::staticClass(), &TPickUpPolyLine::staticClass(),
              &TPickUpArea::staticClass(), &TObjectSelector::staticClass(), &TPointSelector::staticClass(),
              &TLineSelector::staticClass(), &TAreaSelector::staticClass(), &TPointCollector::staticClass()})
            RegisterElementClass(*cls);
        return true;
    }();
    (void)registered;
}
}  // namespace map
