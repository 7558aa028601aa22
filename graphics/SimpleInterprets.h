#pragma once
// Renderers of the simple drawable elements: texts, text blocks, drawing
// rectangles and selection marks.  Each draws one element class, never walks
// into the element's members, and sets the device's pen, brush and font from
// the element before drawing.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/E_type.h"
#include "graphics/Geometry.h"
#include "graphics/Interpret.h"

// A block of text lines drawn downwards from its upper-left corner.
class TTextBlock : public TText {
    FP_CLASS(TTextBlock, TText)
public:
    using TText::TText;
    ~TTextBlock() override;

    // The lines, created empty on first read; writing replaces them by a
    // copy of the given lines, sorted when Sorted is on.
    TStrings* GetLines();
    void SetLines(TStrings* lines);
    std::int32_t LinesCount() const;
    double LineHeight = 0.015;
    double TextHeight = 0.01;
    // Writing loads the lines of the file when it exists.
    std::string GetFileName() const { return fileName_; }
    void SetFileName(const std::string& name);
    // With as many lines as the block: line i becomes line i + Delimiter + given line i.
    void SetLinesPlus(TStrings* lines);
    std::string Delimiter;
    bool GetSorted() const { return sorted_; }
    void SetSorted(bool sorted);

private:
    std::unique_ptr<TStrings> lines_;
    std::string fileName_;
    bool sorted_ = false;
};

// Draws TText elements.
class TTextInterpret : public TInterpret {
    FP_CLASS(TTextInterpret, TInterpret)
public:
    using TInterpret::TInterpret;
    bool IsItsClass(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override { return IsItsClass(element); }
    bool ShouldGoInside(TElement*) override { return false; }
    void ProcessElement(TElement* element) override;
};

// Draws TTextBlock elements.
class TTextBlockInterpret : public TInterpret {
    FP_CLASS(TTextBlockInterpret, TInterpret)
public:
    using TInterpret::TInterpret;
    bool IsItsClass(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override { return IsItsClass(element); }
    bool ShouldGoInside(TElement*) override { return false; }
    void ProcessElement(TElement* element) override;
};

// Draws TDrawRectangle elements.
class TDrawRectInterpret : public TRectInterpret {
    FP_CLASS(TDrawRectInterpret, TRectInterpret)
public:
    using TRectInterpret::TRectInterpret;
    bool IsItsClass(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override { return IsItsClass(element); }
    bool ShouldGoInside(TElement*) override { return false; }
    void ProcessElement(TElement* element) override;
};

// Draws the eight grab handles of a TSelectedElement.
class TSelectedElementInterpret : public TRectInterpret {
    FP_CLASS(TSelectedElementInterpret, TRectInterpret)
public:
    using TRectInterpret::TRectInterpret;
    bool IsItsClass(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override { return IsItsClass(element); }
    bool ShouldGoInside(TElement*) override { return false; }
    void ProcessElement(TElement* element) override;
};
