#pragma once
// The picture of a map window: an image in memory with a canvas of the
// drawing layer (a bitmap the devices draw on), and the widget that shows
// it and reports the mouse over it.
#include <QImage>
#include <QWidget>

#include <functional>

#include "platform/gfx/canvas.h"
#include "platform/gfx/qt/qt_gfx.h"

namespace map::ui {

// A bitmap whose size follows its widget; the canvas stays the same object
// across resizes, so a device bound to it keeps drawing on the new image.
class SurfaceBitmap : public platform::gfx::Bitmap {
public:
    SurfaceBitmap(int width, int height);
    ~SurfaceBitmap() override;
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    platform::gfx::qt::QtCanvas& canvas() override { return canvas_; }
    void setHeight(int rows) override;
    // A new size: what was drawn stays in the upper-left corner, the rest is white.
    void resize(int width, int height);
    // Replaces the picture (sized to the image).
    void assign(const QImage& image);
    const QImage& image() const { return image_; }

private:
    QImage image_;
    platform::gfx::qt::QtCanvas canvas_;
};

// Shows a surface bitmap and passes its mouse events on.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    SurfaceBitmap& Bitmap() { return bitmap_; }

    std::function<void(QMouseEvent*)> onPress, onRelease, onMove, onDoubleClick;
    std::function<void()> onResized;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    SurfaceBitmap bitmap_;
};

// The shift state of a Qt mouse or key event (platform bits of InputEvents.h).
std::uint8_t ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The button number of a mouse event: left 0, right 1, middle 2.
std::uint8_t ButtonOf(Qt::MouseButton button);
// The virtual key code of a Qt key (letters, digits, F1 to F12, Esc, arrows...).
std::uint16_t VirtualKeyOf(int qtKey);
// The cursor of a tool's cursor number: negative numbers are the standard
// shapes (-21 the pointing hand), positive ones the cursors registered with
// RegisterCursor, anything else the arrow.
QCursor CursorOf(int number);
void RegisterCursor(int number, const QCursor& cursor);

}  // namespace map::ui
