/*
 * Declares one base and four renderers that share its layer settings. The base keeps the property
 * holder of the latest layer string and turns its text values into flags and numbers. The derived
 * classes override the same hooks: class tests that steer the walk, attaching and detaching of the
 * device, and the drawing of one element. Their fonts and libraries live from AttachDevice to
 * DetachDevice.
 */
#pragma once
// The renderers of imported GIS layers (the symbology): texts in stroked
// fonts, points as symbols, lines as plain or patterned lines, areas filled
// or hatched.  Each remembers the attribute holder of the layer string it
// passes, whose USECOLOR / COLOR and USESYMBOL / SYMBOL override the colour
// and the symbol of the layer's objects.
#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/Interpret.h"
#include "map/E_bgi.h"
#include "map/E_linzn.h"
#include "map/E_plzn.h"
#include "map/E_psymb.h"

// The holder stays in force until another string replaces it, so elements met outside a string are
// drawn with the settings of the last one.
class TInterpretFerObject : public TRectInterpret {
    FP_CLASS(TInterpretFerObject, TRectInterpret)
public:
    using TRectInterpret::TRectInterpret;

    TElement* LayerProperties() const { return layer_.get(); }
    void SetLayerProperties(TElement* properties) { layer_ = properties; }
    // A layer property by name: false and 0 without a holder or the name.
    bool LayerBool(std::string_view name);
    // A value that is not a number also gives 0, so a caller cannot tell it from a real 0; the
    // drawing code asks the matching USE flag first.
    std::int32_t LayerInt(std::string_view name);

    // The text renderer keeps this default and walks into everything; the other three narrow it.
    bool ShouldGoInside(TElement*) override { return true; }

private:
    // Does not own the holder. It is checked for null at each read, which then gives false or 0.
    fw::Weak<TElement> layer_;
};

class TInterpretFerTextu : public TInterpretFerObject {
    FP_CLASS(TInterpretFerTextu, TInterpretFerObject)
public:
    using TInterpretFerObject::TInterpretFerObject;
    ~TInterpretFerTextu() override;

    bool IsItsClass(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    void AttachDevice(TDevice* device) override;
    void DetachDevice() override;
    void OnRedraw(TVamirMessage*& message, bool& handled) override;
    void ProcessElement(TElement* element) override;

    // Both are null until a device is attached and again after it is detached.
    TBGIFont* Font() const { return font_.get(); }
    TBGIText* Text() const { return text_.get(); }

private:
    std::unique_ptr<TBGIFont> font_;
    std::unique_ptr<TBGIText> text_;
};

class TInterpretFerBodu : public TInterpretFerObject {
    FP_CLASS(TInterpretFerBodu, TInterpretFerObject)
public:
    using TInterpretFerObject::TInterpretFerObject;
    ~TInterpretFerBodu() override;

    bool IsItsClass(TElement* element) override;
    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    void AttachDevice(TDevice* device) override;
    void DetachDevice() override;
    void ProcessElement(TElement* element) override;

    // Null also when Fonty.txt is missing or fails to load.
    TFerumSymbols* Library() const { return library_.get(); }

private:
    std::unique_ptr<TFerumSymbols> library_;
};

// Needs two libraries: one for the patterns along a line, one for the point symbol that may be
// added to it.
class TInterpretFerLinii : public TInterpretFerObject {
    FP_CLASS(TInterpretFerLinii, TInterpretFerObject)
public:
    using TInterpretFerObject::TInterpretFerObject;
    ~TInterpretFerLinii() override;

    bool IsItsClass(TElement* element) override;
    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    void AttachDevice(TDevice* device) override;
    void DetachDevice() override;
    void ProcessElement(TElement* element) override;

    TLinioveZnacky* Library() const { return library_.get(); }
    TFerumSymbols* PointLibrary() const { return points_.get(); }
    int ThinWidth() const { return thin_; }
    int ThickWidth() const { return thick_; }

private:
    // Also the fallback for a pattern that cannot be found.
    void PlainLine(TElement* line, platform::gfx::TColor color, int width);
    std::unique_ptr<TLinioveZnacky> library_;
    std::unique_ptr<TFerumSymbols> points_;
    // Pixel widths, worked out in AttachDevice from the projection of that moment; they do not
    // follow a later change of scale by themselves.
    int thin_ = 1;
    int thick_ = 1;
};

class TInterpretFerPloch : public TInterpretFerObject {
    FP_CLASS(TInterpretFerPloch, TInterpretFerObject)
public:
    using TInterpretFerObject::TInterpretFerObject;
    ~TInterpretFerPloch() override;

    bool IsItsClass(TElement* element) override;
    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
    void AttachDevice(TDevice* device) override;
    void DetachDevice() override;
    void ProcessElement(TElement* element) override;

    TPlosneZnacky* Library() const { return library_.get(); }

private:
    // Holds the hatch patterns. Plain fills go straight to the device and do not need it.
    std::unique_ptr<TPlosneZnacky> library_;
};

namespace map {
void registerSymbologyRenderers();
}  // namespace map
