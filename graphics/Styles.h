#pragma once
// The colour and style types of platform/gfx as types of published
// properties: TColor is an integer ("$0000FF" or 255 in text), the styles are
// enumerations written by name ("psDash"), TFontStyles a set.
#include "framework/TypInfo.h"
#include "platform/gfx/types.h"

namespace platform::gfx {
FP_ENUM(TPenStyle, "TPenStyle", "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
        "psInsideFrame")
FP_ENUM(TBrushStyle, "TBrushStyle", "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
        "bsBDiagonal", "bsCross", "bsDiagCross")
FP_ENUM(TFontStyle, "TFontStyle", "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
}  // namespace platform::gfx

namespace graphics {
using platform::gfx::TColor;
using TFontStyleSet = fw::SetOf<platform::gfx::TFontStyle>;

// The type descriptor of TColor properties.
const fw::TypeInfo& ColorType();
// The type descriptor of TFontCharset properties (a byte).
const fw::TypeInfo& CharsetType();
}  // namespace graphics
