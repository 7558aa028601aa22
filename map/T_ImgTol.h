#pragma once
// A tool manager without a window of its own: it draws into a picture
// control that its caller owns (the map panel), with five tools — the point,
// line and area selectors, the viewer and the pan tool "Posun", which is
// active at first.  TShiftImage pans the picture by dragging.
#include <memory>

#include "map/T_InterA.h"

namespace map {

// The picture control an image tool manager draws into (not owned).
class PictureControl {
public:
    virtual ~PictureControl();
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual int Cursor() const = 0;
    virtual void SetCursor(int cursor) = 0;
    virtual void Repaint() = 0;
    // Starts a drag that begins once the mouse has moved `threshold` pixels.
    virtual void BeginDrag(int threshold) = 0;
    // The picture's bitmap (its canvas is what is drawn on).
    virtual platform::gfx::Bitmap* Surface() = 0;
};

}  // namespace map

class TImageToolManager : public TFormToolManager {
    FP_CLASS(TImageToolManager, TFormToolManager)
public:
    TImageToolManager() = default;
    // A built manager bound to the picture control.
    static TImageToolManager* Create(map::PictureControl* image);

    map::PictureControl* Image() const { return image_; }
    // Only the first non-null control counts: the device draws on its bitmap.
    void SetImage(map::PictureControl* image);
    // The control went away: the device stops drawing on it.
    void ReleaseImage();

    TTool* AddTool(TTool* tool) override;
    void SetActiveTool(TTool* tool) override;
    void MouseDown(TVamirMouseEvent& event, bool& handled) override;
    void MouseMove(TVamirMouseEvent& event, bool& handled) override;
    bool GetVisible() override;
    void SetVisible(bool visible) override;
    int GetImageCursor() override;
    void SetImageCursor(int cursor) override;
    void RefreshImage(TVamirMessage*& message, bool& handled) override;
    void HandleMessage(TVamirMessage*& message, bool& handled) override;

protected:
    void CreateForm() override {}
    void BindBitmap() override {}
    void CreateDefaultTool() override;

private:
    void ActivateByClassName(const std::string& name);

    map::PictureControl* image_ = nullptr;
};

// Pans the picture: while dragging, the picture taken at the drag start
// follows the mouse and the uncovered strips are filled with the page
// colour; the drop moves the projection's centre and asks for a redraw.
class TShiftImage : public TInteractiveTool {
    FP_CLASS(TShiftImage, TInteractiveTool)
public:
    TShiftImage() = default;
    ~TShiftImage() override;
    int Cursor() override { return -21; }

    void StartDrag(TVamirMouseEvent& event, bool& handled) override;
    void DragOver(TVamirMouseEvent& event, bool& handled) override;
    void DragDrop(TVamirMouseEvent& event, bool& handled) override;
    void EndDrag(TVamirMouseEvent& event, bool& handled) override;

    bool Dragging() const { return snapshot_ != nullptr; }

private:
    TImageCanvasDevice* ImageDevice() const;

    std::unique_ptr<platform::gfx::Bitmap> snapshot_;
    TPoint start_;
    TPoint last_;
    bool firstMove_ = false;
};
