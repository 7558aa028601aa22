#pragma once
// The default symbology: an interpret script binding the GIS layers to the
// symbology renderers (texts, points, areas, lines), drawing pages to the
// page renderer, map sheets and coordinate grids to theirs.
#include "framework/Tools.h"
#include "graphics/InterpretScript.h"

class TUniversalFerumScriptCreator : public TTool {
    FP_CLASS(TUniversalFerumScriptCreator, TTool)
public:
    using TTool::TTool;
    ~TUniversalFerumScriptCreator() override;
    // The script made by the last run (also the output); the caller takes it.
    TInterpretScript* TakeScript();

protected:
    void DoExecute() override;

private:
    TInterpretScript* script_ = nullptr;
};

namespace map {
void registerScriptCreator();
}  // namespace map
