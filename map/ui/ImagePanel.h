#pragma once
// A panel filled by a picture (the bitmap a map is drawn on) that reports
// every mouse and drag event of the picture through one overridable
// operation, PointerEvent, and saves the picture as a JPEG or BMP file.
// It is the picture control an image tool manager draws into.
#include <QFrame>

#include <cstdint>
#include <functional>
#include <string>

#include "map/T_ImgTol.h"
#include "map/ui/ImageSurface.h"

class TImagePanel : public QFrame, public map::PictureControl {
    Q_OBJECT
public:
    explicit TImagePanel(QWidget* parent = nullptr);
    ~TImagePanel() override;

    // Event kinds of PointerEvent.
    enum Kind { kMouseMove = 0, kMouseDown, kMouseUp, kStartDrag, kDragOver, kDragDrop, kEndDrag };

    map::ui::ImageView* Image;
    // The last mouse position over the picture.
    std::int32_t PixelX = 0;
    std::int32_t PixelY = 0;
    // JPEG quality 1 .. 100; 0 or less keeps the encoder's default (75).
    std::int32_t JPGCompressionQuality = 0;
    bool JPGGrayscale = false;
    // 0: 24-bit, 1: 8-bit (the bits per sample written are 8 either way).
    std::int32_t JPGPixelFormat = 0;

    // The panel's own events, run after PointerEvent when assigned.
    std::function<void(std::uint8_t button, std::uint8_t shift, int x, int y)> OnMouseDown, OnMouseUp;
    std::function<void(std::uint8_t shift, int x, int y)> OnMouseMove;
    std::function<void()> OnStartDrag, OnClick, OnDblClick;
    std::function<void(int x, int y)> OnDragOver, OnDragDrop, OnEndDrag;

    virtual void MouseMove(std::uint8_t shift, int x, int y);
    virtual void MouseDown(std::uint8_t button, std::uint8_t shift, int x, int y);
    virtual void MouseUp(std::uint8_t button, std::uint8_t shift, int x, int y);
    // Empty: subclasses turn the kinds into input messages.
    virtual void PointerEvent(int kind, std::uint8_t button, std::uint8_t shift, int x, int y);
    virtual void StartDrag();
    virtual void DragOver(int x, int y);
    virtual void DragDrop(int x, int y);
    virtual void EndDrag(int x, int y);

    // The picture becomes white.
    void Clear();
    // Raise std::runtime_error naming the file when it cannot be written.
    void ExportToJPGFile(const std::string& file);
    void ExportToBMPFile(const std::string& file);
    platform::gfx::qt::QtCanvas& Canvas() { return Image->Bitmap().canvas(); }

    // --- map::PictureControl
    bool Visible() const override { return isVisible(); }
    void SetVisible(bool visible) override { setVisible(visible); }
    int Cursor() const override { return cursor_; }
    void SetCursor(int cursor) override;
    void Repaint() override { Image->update(); }
    void BeginDrag(int threshold) override;
    platform::gfx::Bitmap* Surface() override { return &Image->Bitmap(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Pressed(QMouseEvent* event);
    void Released(QMouseEvent* event);
    void Moved(QMouseEvent* event);

    int cursor_ = 0;
    // A drag asked for by BeginDrag starts once the mouse has moved far enough.
    bool dragPending_ = false;
    bool dragging_ = false;
    int dragThreshold_ = 0;
    QPoint dragOrigin_;
};

namespace map::ui {
// Writes the image as a baseline JPEG through libjpeg: quality 1 .. 100
// (0 or less: 75), in grey levels when asked.  Raises naming the file.
void WriteJpeg(const QImage& image, const std::string& file, int quality, bool grayscale);
}  // namespace map::ui
