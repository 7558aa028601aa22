/*
 * Registers the rendering classes by passing their class descriptions to RegisterElementClass,
 * after registerGraphics has done its own registrations.
 */
#include "graphics/Rendering.h"

#include "framework/E_Class.h"
#include "graphics/Graphics.h"
#include "graphics/RasterFiles.h"
#include "graphics/SimpleInterprets.h"
#include "graphics/UniversalInterpret.h"

namespace graphics {

void registerRendering() {
    registerGraphics();
    // Of the classes in graphics/RasterFiles.h only the two elements are listed here, not
    // TFileInterpret or TBMPFileInterpret.
    for (const fw::ClassInfo* cls :
         {&TInterpret::staticClass(), &TInterpretLayer::staticClass(), &TInterpretContainer::staticClass(),
          &TISInstance::staticClass(), &TISClass::staticClass(), &TInterpretScript::staticClass(),
          &TUniversalInterpret::staticClass(), &TTextBlock::staticClass(), &TDrawRectInterpret::staticClass(),
          &TGraphicFileElement::staticClass(), &TBMPFileElement::staticClass()})
        RegisterElementClass(*cls);
}

}  // namespace graphics
