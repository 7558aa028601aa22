/*
 * Keeps a map picture in memory, shows it in a widget and turns Qt input into the plain numbers
 * the drawing tools use. A canvas is open on the image for the life of the bitmap, so resize and
 * assign end it, swap the image and begin it again on the new one. The widget paints that image
 * over white and hands mouse events to whichever callbacks are set. Cursor numbers above zero are
 * looked up in a table that RegisterCursor fills.
 */
#include "map/ui/ImageSurface.h"

#include <QMouseEvent>
#include <QPainter>

#include <map>

#include "framework/InputEvents.h"

namespace map::ui {

// --- SurfaceBitmap --------------------------------------------------------------------

SurfaceBitmap::SurfaceBitmap(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
    // A new QImage holds uninitialised pixels, so it is filled before the canvas opens on it.
    image_.fill(Qt::white);
    canvas_.begin(&image_, &image_);
}

// Ends the canvas while image_, its target, still exists.
SurfaceBitmap::~SurfaceBitmap() { canvas_.end(); }

void SurfaceBitmap::setHeight(int rows) { resize(image_.width(), rows); }

void SurfaceBitmap::resize(int width, int height) {
    // Sizes below 1 are raised, since a QImage without pixels cannot be painted on: resize(0, 50)
    // gives a 1 x 50 image.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == image_.width() && height == image_.height()) return;
    // The canvas keeps its pen, brush and font; only its target changes.
    canvas_.end();
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(Qt::white);
    {
        // The block makes the painter finish before the image is moved. Drawing at 0, 0 also
        // crops: going from 400 x 300 to 200 x 100 keeps the upper-left 200 x 100 pixels.
        QPainter copy(&resized);
        copy.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
    canvas_.begin(&image_, &image_);
}

void SurfaceBitmap::assign(const QImage& image) {
    canvas_.end();
    image_ = image.convertToFormat(QImage::Format_RGB32);
    // A null image stays null through the conversion; one white pixel stands in for it so that the
    // canvas still has a target.
    if (image_.isNull()) {
        image_ = QImage(1, 1, QImage::Format_RGB32);
        image_.fill(Qt::white);
    }
    canvas_.begin(&image_, &image_);
}

// --- ImageView ------------------------------------------------------------------------

ImageView::ImageView(QWidget* parent) : QWidget(parent), bitmap_(1, 1) {
    setObjectName(QStringLiteral("Image"));
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    // Qt no longer erases the background, so paintEvent has to cover the whole widget; its
    // fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, bitmap_.image());
}

void ImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The bitmap keeps its size here; fitting it to the widget is left to the callback.
    if (onResized) onResized();
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    if (onPress) onPress(event);
}
void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (onRelease) onRelease(event);
}
void ImageView::mouseMoveEvent(QMouseEvent* event) {
    if (onMove) onMove(event);
}
void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (onDoubleClick) onDoubleClick(event);
}

// --- input translation ----------------------------------------------------------------

std::uint8_t ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    // The bits are combined: Shift held during a left drag gives ssShift and ssLeft together.
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= shiftBit(TShiftFlag::ssShift);
    if (modifiers & Qt::AltModifier) s |= shiftBit(TShiftFlag::ssAlt);
    if (modifiers & Qt::ControlModifier) s |= shiftBit(TShiftFlag::ssCtrl);
    if (buttons & Qt::LeftButton) s |= shiftBit(TShiftFlag::ssLeft);
    if (buttons & Qt::RightButton) s |= shiftBit(TShiftFlag::ssRight);
    if (buttons & Qt::MiddleButton) s |= shiftBit(TShiftFlag::ssMiddle);
    return s;
}

std::uint8_t ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton: return 1;
        case Qt::MiddleButton: return 2;
        // The left button lands here, and so do extra buttons such as back and forward.
        default: return 0;
    }
}

std::uint16_t VirtualKeyOf(int key) {
    // Both code ranges are contiguous, so the offset carries over: Key_C is 'A' + 2 = 67, and
    // below F5 is 112 + 4 = 116.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint16_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<std::uint16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Escape: return 27;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Space: return 32;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        default: return 0;
    }
}

namespace {
// The table is built on first use, so a cursor can be registered however early.
std::map<int, QCursor>& loadedCursors() {
    static std::map<int, QCursor> cursors;
    return cursors;
}
}  // namespace

void RegisterCursor(int number, const QCursor& cursor) { loadedCursors()[number] = cursor; }

QCursor CursorOf(int number) {
    if (number > 0) {
        // A positive number nobody registered gives the arrow, not an error.
        auto it = loadedCursors().find(number);
        return it != loadedCursors().end() ? it->second : QCursor(Qt::ArrowCursor);
    }
    switch (number) {
        case -1: return QCursor(Qt::BlankCursor);
        case -3: return QCursor(Qt::CrossCursor);
        case -4: return QCursor(Qt::IBeamCursor);
        case -6: return QCursor(Qt::SizeBDiagCursor);
        case -7: return QCursor(Qt::SizeVerCursor);
        case -8: return QCursor(Qt::SizeFDiagCursor);
        case -9: return QCursor(Qt::SizeHorCursor);
        case -10: return QCursor(Qt::UpArrowCursor);
        case -11:
        case -17: return QCursor(Qt::WaitCursor);
        case -12:
        case -16: return QCursor(Qt::DragMoveCursor);
        case -13:
        case -18: return QCursor(Qt::ForbiddenCursor);
        case -14: return QCursor(Qt::SplitHCursor);
        case -15: return QCursor(Qt::SplitVCursor);
        case -19: return QCursor(Qt::BusyCursor);
        case -20: return QCursor(Qt::WhatsThisCursor);
        case -21: return QCursor(Qt::PointingHandCursor);
        case -22: return QCursor(Qt::SizeAllCursor);
        // Zero comes here, as do negative numbers without a case, such as -2 and -5.
        default: return QCursor(Qt::ArrowCursor);
    }
}

}  // namespace map::ui
