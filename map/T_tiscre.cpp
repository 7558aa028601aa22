/*
 * Builds a script that binds element classes to the interprets that draw them. Each run discards a
 * script not yet taken, publishes a new one as Output and then fills it, with the map layers in a
 * nested table under the rectangle entity. The creator owns the script until TakeScript hands it
 * over.
 */
#include "map/T_tiscre.h"

#include "framework/E_Class.h"
#include "map/E_MSpace.h"
#include "map/E_Space.h"
#include "map/E_desktp.h"
#include "map/I_fer.h"
#include "map/I_krizku.h"
#include "map/I_mspace.h"
#include "map/I_view.h"

FP_DEFINE_CLASS(TUniversalFerumScriptCreator)

TUniversalFerumScriptCreator::~TUniversalFerumScriptCreator() { delete TakeScript(); }

TInterpretScript* TUniversalFerumScriptCreator::TakeScript() {
    TInterpretScript* script = script_;
    script_ = nullptr;
    // Output is cleared only if it still points to this script, so it cannot dangle once the new
    // owner deletes it. Null is returned when no script was made or it was already taken.
    if (script && GetOutput() == script) SetOutput(nullptr);
    return script;
}

void TUniversalFerumScriptCreator::DoExecute() {
    TTool::DoExecute();
    delete TakeScript();
    auto* script = new TInterpretScript();
    script_ = script;
    SetOutput(script);
    TISClass* rect = script->AddClassForInterpret(&TRectEntity::staticClass(), nullptr);
    script->AddClassForInterpret(&TCross::staticClass(), new TInterpretKrizku());
    script->AddClassForInterpret(&TLines::staticClass(), new TLinesInterpret());
    auto pair = [&](const fw::ClassInfo& element, const fw::ClassInfo& string, TInterpret* interpret) {
        rect->AddClassForInterpret(&element, interpret);
        // An element class and its string class share one interpret instance.
        rect->AddClassForInterpret(&string, interpret);
    };
    pair(TTextElement::staticClass(), TTextString::staticClass(), new TInterpretFerTextu());
    pair(TPointElement::staticClass(), TPointString::staticClass(), new TInterpretFerBodu());
    pair(TAreaElement::staticClass(), TAreaString::staticClass(), new TInterpretFerPloch());
    pair(TPolyLineElement::staticClass(), TPolyLineString::staticClass(), new TInterpretFerLinii());
    rect->AddClassForInterpret(&TDesktop::staticClass(), new TDesktopInterpret());
    rect->AddClassForInterpret(&TSMO_5::staticClass(), new TSMO_Interpret());
}

namespace map {
void registerScriptCreator() { RegisterElementClass(TUniversalFerumScriptCreator::staticClass()); }
}  // namespace map
