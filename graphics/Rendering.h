#pragma once
// Start-up registration of the rendering classes.

namespace graphics {
// Registers the classes of the library (registerGraphics), then the interprets, map layers, interpret scripts and drawable
// elements that scripts and model files name: TInterpret, TInterpretLayer,
// TInterpretContainer, TISInstance, TISClass, TInterpretScript,
// TUniversalInterpret, TTextBlock, TDrawRectInterpret, TGraphicFileElement
// and TBMPFileElement.
void registerRendering();
}  // namespace graphics
