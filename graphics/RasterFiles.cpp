/*
 * Keeps the path of a picture file in an element and draws that picture on a canvas device.
 * GetPath and SetPath split the one stored path at its last separator. TBMPFileInterpret loads the
 * file in ProcessElement and remembers failed names, so that a bad file does not post a message at
 * every drawing.
 */
#include "graphics/RasterFiles.h"

#include <memory>

#include "graphics/Devices.h"
#include "graphics/MsgCodes.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;

FP_DEFINE_CLASS(TGraphicFileElement,
    fw::prop<[](TGraphicFileElement& e) { return e.GetFileName(); },
             [](TGraphicFileElement& e, const std::string& v) { e.SetFileName(v); }>("FileName"),
    fw::prop<[](TGraphicFileElement& e) { return e.GetPath(); },
             [](TGraphicFileElement& e, const std::string& v) { e.SetPath(v); }>("Path").notStored())
FP_DEFINE_CLASS(TBMPFileElement)
FP_DEFINE_CLASS(TFileInterpret)
FP_DEFINE_CLASS(TBMPFileInterpret)

namespace {
// The position after the last separator of a Windows or native path.
std::size_t nameStart(const std::string& path) {
    // C:\maps\a.bmp gives 8, the index of the a. Without a separator the result is 0: the whole
    // string is the name and the directory part is empty.
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? 0 : at + 1;
}
}  // namespace

std::string TGraphicFileElement::GetPath() const { return fileName_.substr(0, nameStart(fileName_)); }

void TGraphicFileElement::SetPath(const std::string& directory) {
    std::string path = directory;
    // An empty directory also gets the backslash, so it yields a path that starts with one.
    if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
    fileName_ = path + fileName_.substr(nameStart(fileName_));
}

bool TBMPFileInterpret::IsItsClass(TElement* element) {
    if (!element) return false;
    const fw::ClassInfo* cls = &element->classInfo();
    // Comparing class descriptions excludes derived classes, which the dynamic_cast in
    // ProcessElement would let through.
    return cls == &TGraphicFileElement::staticClass() || cls == &TBMPFileElement::staticClass();
}

void TBMPFileInterpret::AttachDevice(TDevice* device) {
    TFileInterpret::AttachDevice(device);
    // A new attachment starts afresh, so files that still fail are reported again.
    reported_.clear();
}

void TBMPFileInterpret::ProcessElement(TElement* element) {
    auto* file = dynamic_cast<TGraphicFileElement*>(element);
    TCanvasDevice* device = CanvasDevice();
    if (!file || !device || !device->Canvas()) return;
    std::unique_ptr<gfx::Picture> picture;
    try {
        picture = gfx::factory().loadPicture(platform::fs::toNative(file->GetFileName()));
    } catch (const std::exception& e) {
        // Reported once; the rest of the page is still drawn.
        if (reported_.insert(file->GetFileName()).second)
            PostTextMessage(graphics::msg::ErrorText, e.what());
        return;
    }
    platform::ui::processEvents();
    // Without a positive width and height there is nothing to stretch into, so only the top left
    // corner (MinX, MaxY) is passed on.
    if (file->GetWidth() > 0 && file->GetHeight() > 0)
        device->StretchDraw(*picture, TRect{}, file->GetMinX(), file->GetMaxY(), file->GetWidth(), file->GetHeight());
    else
        device->Draw(*picture, file->GetMinX(), file->GetMaxY());
}
