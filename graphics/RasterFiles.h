#pragma once
// Pictures stored in files, placed on a drawing page: the element names its
// file and occupies a rectangle; the renderer loads the file at every drawing
// and stretches the picture into the rectangle.
#include <set>
#include <string>

#include "graphics/Geometry.h"
#include "graphics/Interpret.h"

class TGraphicFileElement : public TRectEntity {
    FP_CLASS(TGraphicFileElement, TRectEntity)
public:
    using TRectEntity::TRectEntity;

    // The full path of the picture file, as stored.
    virtual std::string GetFileName() const { return fileName_; }
    // The directory part of the path, with its trailing backslash.
    virtual std::string GetPath() const;
    virtual void SetFileName(const std::string& name) { fileName_ = name; }
    // The directory (a backslash added when missing) followed by the file
    // name of the stored path.
    virtual void SetPath(const std::string& directory);

private:
    std::string fileName_;
};

class TBMPFileElement : public TGraphicFileElement {
    FP_CLASS(TBMPFileElement, TGraphicFileElement)
public:
    using TGraphicFileElement::TGraphicFileElement;
};

class TFileInterpret : public TInterpret {
    FP_CLASS(TFileInterpret, TInterpret)
public:
    using TInterpret::TInterpret;
};

// Draws TGraphicFileElement and TBMPFileElement elements (exactly these
// classes) on canvas devices.  A file that is missing or cannot be read is
// reported once per attachment as text message 8 naming the file, and the
// drawing goes on.
class TBMPFileInterpret : public TFileInterpret {
    FP_CLASS(TBMPFileInterpret, TFileInterpret)
public:
    using TFileInterpret::TFileInterpret;
    bool IsItsClass(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override { return IsItsClass(element); }
    bool ShouldGoInside(TElement*) override { return false; }
    void AttachDevice(TDevice* device) override;
    void ProcessElement(TElement* element) override;

private:
    std::set<std::string> reported_;
};
