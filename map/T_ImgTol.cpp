/*
 * Lets a tool manager draw into a picture control that it does not own, and lets the user pan that
 * picture with the mouse. The device made by Build is pointed at the control's bitmap in SetImage,
 * and image_ then tells the other methods whether there is a control to work with. A pan runs
 * through StartDrag, DragOver, DragDrop and EndDrag: the first copies the bitmap into snapshot_,
 * the moves paint from that copy, the drop shifts the projection's centre, and the end frees the
 * copy.
 */
#include "map/T_ImgTol.h"

#include <algorithm>

#include "map/T_selare.h"
#include "platform/text/text.h"

namespace gfx = platform::gfx;
namespace gmsg = graphics::msg;

FP_DEFINE_CLASS(TImageToolManager)
FP_DEFINE_CLASS(TShiftImage)

namespace map {
PictureControl::~PictureControl() = default;
}  // namespace map

// --- TImageToolManager ------------------------------------------------------------------

TImageToolManager* TImageToolManager::Create(map::PictureControl* image) {
    auto* manager = new TImageToolManager;
    // Build has to come before SetImage, which looks for the device that Build creates. It is
    // called on the finished object, so its virtual steps reach the overrides of this class.
    manager->Build();
    manager->SetImage(image);
    return manager;
}

void TImageToolManager::SetImage(map::PictureControl* image) {
    if (image_ || !image) return;
    image_ = image;
    if (auto* device = dynamic_cast<TBitmapDevice*>(GetDevice())) device->SetBitmap(image->Surface());
}

void TImageToolManager::ReleaseImage() {
    // The bitmap is taken off only while it is still the one of this control; a different bitmap
    // on the device stays.
    if (auto* device = dynamic_cast<TBitmapDevice*>(GetDevice()); device && image_ && device->Bitmap() == image_->Surface())
        device->SetBitmap(nullptr);
    image_ = nullptr;
}

void TImageToolManager::CreateDefaultTool() {
    // SetNextTool makes each added tool the active one, so the order matters: the pan tool comes
    // last and stays active.
    auto* point = new TPointSelector("Vybírání bodů");
    SetNextTool(point);
    SetNextTool(new TLineSelector("Vybírání linií"));
    SetNextTool(new TAreaSelector("Vybírání ploch"));
    auto* viewer = new TViewer;
    viewer->SetName("VIEWER");
    SetNextTool(viewer);
    SetNextTool(new TShiftImage);
    ToolAt(ToolCount() - 1)->SetName("Posun");
}

TTool* TImageToolManager::AddTool(TTool* tool) { return TTechnology::AddTool(tool); }

void TImageToolManager::SetActiveTool(TTool* tool) {
    if (!tool) {
        SetActiveIndex(-1);
        return;
    }
    // The input is passed on before the switch, so the tool has its data when it becomes active.
    tool->SetInput(GetInput());
    // A lookup that throws leaves -1, the same index that a null tool gives.
    int index = -1;
    try {
        index = Tools()->IndexOf(tool);
    } catch (...) {
    }
    SetActiveIndex(index);
}

void TImageToolManager::MouseDown(TVamirMouseEvent&, bool&) {}

void TImageToolManager::MouseMove(TVamirMouseEvent& event, bool& handled) {
    TFormToolManager::MouseMove(event, handled);
    // The request is repeated on each move with the left button down; the control's threshold of 2
    // pixels keeps a plain click from becoming a drag.
    if (image_ && (event.Shift & shiftBit(TShiftFlag::ssLeft))) image_->BeginDrag(2);
}

bool TImageToolManager::GetVisible() {
    // A control that throws counts as hidden.
    try {
        return image_ && image_->Visible();
    } catch (...) {
        return false;
    }
}

void TImageToolManager::SetVisible(bool visible) {
    try {
        if (image_) image_->SetVisible(visible);
        if (TDevice* device = GetDevice()) device->UpdatePage();
    } catch (...) {
    }
}

int TImageToolManager::GetImageCursor() { return image_ ? image_->Cursor() : 0; }

void TImageToolManager::SetImageCursor(int cursor) {
    if (image_) image_->SetCursor(cursor);
}

void TImageToolManager::RefreshImage(TVamirMessage*&, bool& handled) {
    handled = true;
    if (image_) image_->Repaint();
}

void TImageToolManager::ActivateByClassName(const std::string& name) {
    const std::string wanted = platform::text::upper(name);
    for (int i = 0; i < ToolCount(); ++i) {
        TTool* tool = ToolAt(i);
        if (tool && platform::text::upper(tool->ClassName()) == wanted) {
            // The switch is only requested here; the manager's SwitchTool carries it out when it
            // handles the message. A name that matches no tool changes nothing.
            tool->PostToOwners(gmsg::SwitchTool, tool);
            return;
        }
    }
}

void TImageToolManager::HandleMessage(TVamirMessage*& message, bool& handled) {
    TFormToolManager::HandleMessage(message, handled);
    // The base takes the message by reference and may leave it null.
    if (!message) return;
    if (message->GetMessage() == gmsg::ActivateViewer)
        ActivateByClassName("TViewer");
    else if (message->GetMessage() == gmsg::ActivateStandGroupSelector)
        ActivateByClassName("TPSkSelector");
}

// --- TShiftImage ----------------------------------------------------------------------

TShiftImage::~TShiftImage() = default;

TImageCanvasDevice* TShiftImage::ImageDevice() const { return dynamic_cast<TImageCanvasDevice*>(GetDevice()); }

void TShiftImage::StartDrag(TVamirMouseEvent&, bool&) {
    TImageCanvasDevice* device = ImageDevice();
    if (!device || !device->Bitmap() || !device->Page()) return;
    snapshot_.reset();
    const T_Page* page = device->Page();
    snapshot_ = gfx::factory().createBitmap(page->GetWidth(), page->GetHeight());
    if (snapshot_) snapshot_->canvas().draw(0, 0, *device->Bitmap());
    // The origin is taken from the first DragOver point, not from this event.
    firstMove_ = true;
}

void TShiftImage::DragOver(TVamirMouseEvent& event, bool&) {
    TImageCanvasDevice* device = ImageDevice();
    gfx::Canvas* canvas = device ? device->Canvas() : nullptr;
    if (!canvas || !snapshot_) return;
    const int x = event.X;
    const int y = event.Y;
    if (firstMove_) {
        firstMove_ = false;
        start_ = {x, y};
    } else {
        const TRect clip = canvas->clipRect();
        canvas->brush = {device->Page() ? device->Page()->Color() : gfx::clWhite, gfx::bsSolid};
        const int dx = x - start_.X;
        const int dy = y - start_.Y;
        // The strips uncovered since the last point: a column over the full
        // height, then a row over the full width.
        TRect column{0, 0, 0, clip.Bottom};
        // Only the strip uncovered since the last point is filled. With start 100, last 130 and x
        // 150, dx is 50 and the column runs from 30 to 50. To the left, with start 100, last 80, x
        // 60 and a clip width of 400, it runs from 360 to 380. Moving back towards the start gives
        // a zero width, since the picture itself covers that strip again.
        if (x > start_.X) {
            column.Left = dx - std::max(x - last_.X, 0);
            column.Right = dx;
        } else {
            column.Left = clip.Right + dx;
            column.Right = column.Left + std::max(last_.X - x, 0);
        }
        TRect row{0, 0, clip.Right, 0};
        if (y > start_.Y) {
            row.Top = dy - std::max(y - last_.Y, 0);
            row.Bottom = dy;
        } else {
            row.Top = clip.Bottom + dy;
            row.Bottom = row.Top + std::max(last_.Y - y, 0);
        }
        if (!gfx::IsEmptyRect(column)) canvas->fillRect(column);
        if (!gfx::IsEmptyRect(row)) canvas->fillRect(row);
        // The untouched copy is drawn at the whole offset from the start, so the steps of a drag
        // do not add up errors.
        canvas->draw(dx, dy, *snapshot_);
    }
    last_ = {x, y};
}

void TShiftImage::DragDrop(TVamirMouseEvent& event, bool&) {
    TImageCanvasDevice* device = ImageDevice();
    TPageProjection* projection = device ? device->Projection() : nullptr;
    if (!projection || !snapshot_) return;
    const double dx = projection->PixelsToWorldLength(event.X - start_.X);
    const double dy = projection->PixelsToWorldLength(event.Y - start_.Y);
    // The centre moves against the drag so that the picture seems to follow the mouse. The y part
    // is added because pixel rows grow downwards while world y grows upwards: a drag of 20 pixels
    // down raises the centre by the world length of 20 pixels.
    projection->SetCenter({projection->GetCenterX() - dx, projection->GetCenterY() + dy});
    PostToOwners(gmsg::RedrawRequest);
}

void TShiftImage::EndDrag(TVamirMouseEvent&, bool&) { snapshot_.reset(); }
