/*
 * Writes images as JPEG through libjpeg and turns the mouse events of a picture into mouse, click
 * and drag callbacks. Pressed, Moved and Released receive the events and choose between plain
 * mouse and drag handling by dragPending_ and dragging_. The methods they call pass the event to
 * PointerEvent first and then to the matching callback if one is set. Both exports encode the
 * picture in memory before writing the file.
 */
#include "map/ui/ImagePanel.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

#include "platform/fs/fs.h"

// --- JPEG through libjpeg -----------------------------------------------------------------

namespace {

// The manager must stay the first member: libjpeg only keeps a pointer to it, and jpegFailed casts
// that pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX] = {};
    // The compressed bytes (kept here, beside the jump, so a failure frees them).
    unsigned char* buffer = nullptr;
    // Null and 0 make jpeg_mem_dest allocate the buffer itself; it is released with free.
    unsigned long size = 0;
};

// Replaces libjpeg's default handler, which ends the process. It must not return to the library,
// so it stores the text and jumps back into WriteJpeg.
void jpegFailed(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->text);
    std::longjmp(error->jump, 1);
}

}  // namespace

namespace map::ui {

// A quality of 0 or less keeps libjpeg's default. Converting first gives the 1 or 3 bytes per
// pixel announced to the library below; a null image is refused.
void WriteJpeg(const QImage& source, const std::string& file, int quality, bool grayscale) {
    const QImage image = source.convertToFormat(grayscale ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (image.isNull()) throw std::runtime_error("Do souboru " + file + " nejde uložit prázdný obrázek");
    jpeg_compress_struct info{};
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    // Set before the first call that can fail. Errors arrive here by the jump and only then become
    // a C++ exception, which must not pass through the C library. The zeroed info lets the destroy
    // call work even if creation failed.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(error.buffer);
        throw std::runtime_error("Do souboru " + file + " nejde uložit JPEG: " + error.text);
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &error.buffer, &error.size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = grayscale ? 1 : 3;
    info.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
    // Needs in_color_space to be set already and overwrites the quality, so it stands between the
    // two.
    jpeg_set_defaults(&info);
    if (quality > 0) jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are fetched one by one because QImage may pad each line. The cast only suits
        // libjpeg's signature; the pixels are not changed.
        auto* row = const_cast<JSAMPLE*>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::string bytes(reinterpret_cast<const char*>(error.buffer), error.size);
    std::free(error.buffer);
    // A failed write leaves the previous file as it was.
    platform::fs::writeFileAtomic(file, bytes);
}

}  // namespace map::ui

// --- TImagePanel --------------------------------------------------------------------------

TImagePanel::TImagePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ImagePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Image = new map::ui::ImageView(this);
    Image->setCursor(map::ui::CursorOf(-3));  // the drag cursor of the picture
    layout->addWidget(Image);
    Image->onPress = [this](QMouseEvent* e) { Pressed(e); };
    Image->onRelease = [this](QMouseEvent* e) { Released(e); };
    Image->onMove = [this](QMouseEvent* e) { Moved(e); };
    Image->onDoubleClick = [this](QMouseEvent*) {
        if (OnDblClick) OnDblClick();
    };
}

TImagePanel::~TImagePanel() = default;

// Keeps the bitmap as large as the panel, so drawing and mouse points share one pixel scale.
void TImagePanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Image->Bitmap().resize(width(), height());
}

void TImagePanel::SetCursor(int cursor) {
    cursor_ = cursor;
    Image->setCursor(map::ui::CursorOf(cursor));
}

// Only arms a drag; Moved starts it. The origin is the last recorded point, which MouseDown sets
// before its callback, so a press handler can call this. A second call during a drag does nothing.
void TImagePanel::BeginDrag(int threshold) {
    if (dragging_ || dragPending_) return;
    dragPending_ = true;
    dragThreshold_ = threshold;
    dragOrigin_ = QPoint(PixelX, PixelY);
}

void TImagePanel::Pressed(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    MouseDown(map::ui::ButtonOf(event->button()), map::ui::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TImagePanel::Released(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const bool wasDragging = dragging_;
    // Cleared before the callbacks run, so that a handler may arm a new drag. A release that ends
    // a drag gives neither MouseUp nor a click.
    dragPending_ = dragging_ = false;
    if (wasDragging) {
        DragDrop(p.x(), p.y());
        EndDrag(p.x(), p.y());
        return;
    }
    MouseUp(map::ui::ButtonOf(event->button()), map::ui::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
    if (event->button() == Qt::LeftButton && OnClick) OnClick();
}

void TImagePanel::Moved(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // The distance is |dx| + |dy| and must exceed the threshold: with 5, a move by (3, 2) still
    // counts as a plain move and (3, 3) starts the drag. That same event then also reaches
    // DragOver.
    if (dragPending_ && (p - dragOrigin_).manhattanLength() > dragThreshold_) {
        dragPending_ = false;
        dragging_ = true;
        StartDrag();
    }
    if (dragging_) {
        DragOver(p.x(), p.y());
        return;
    }
    MouseMove(map::ui::ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TImagePanel::MouseMove(std::uint8_t shift, int x, int y) {
    PixelX = x;
    PixelY = y;
    PointerEvent(kMouseMove, 0, shift, x, y);
    if (OnMouseMove) OnMouseMove(shift, x, y);
}

void TImagePanel::MouseDown(std::uint8_t button, std::uint8_t shift, int x, int y) {
    PixelX = x;
    PixelY = y;
    PointerEvent(kMouseDown, button, shift, x, y);
    if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

void TImagePanel::MouseUp(std::uint8_t button, std::uint8_t shift, int x, int y) {
    PixelX = x;
    PixelY = y;
    PointerEvent(kMouseUp, button, shift, x, y);
    if (OnMouseUp) OnMouseUp(button, shift, x, y);
}

// Does nothing here. It is called ahead of the callbacks for mouse and drag steps, but not for
// clicks and double clicks.
void TImagePanel::PointerEvent(int, std::uint8_t, std::uint8_t, int, int) {}

// Passes no point and leaves PixelX and PixelY at the previous event; the DragOver that follows
// updates them.
void TImagePanel::StartDrag() {
    PointerEvent(kStartDrag, 0, 0, 0, 0);
    if (OnStartDrag) OnStartDrag();
}

void TImagePanel::DragOver(int x, int y) {
    PixelX = x;
    PixelY = y;
    PointerEvent(kDragOver, 0, 0, x, y);
    if (OnDragOver) OnDragOver(x, y);
}

void TImagePanel::DragDrop(int x, int y) {
    PixelX = x;
    PixelY = y;
    PointerEvent(kDragDrop, 0, 0, x, y);
    if (OnDragDrop) OnDragDrop(x, y);
}

void TImagePanel::EndDrag(int x, int y) {
    PixelX = x;
    PixelY = y;
    PointerEvent(kEndDrag, 0, 0, x, y);
    if (OnEndDrag) OnEndDrag(x, y);
}

// The clear pen keeps an outline from being drawn around the white area. Pen and brush stay set on
// the canvas, so later drawing must choose its own.
void TImagePanel::Clear() {
    platform::gfx::qt::QtCanvas& canvas = Canvas();
    canvas.pen.style = platform::gfx::psClear;
    canvas.brush = {platform::gfx::clWhite, platform::gfx::bsSolid};
    canvas.rectangle({0, 0, Image->Bitmap().width(), Image->Bitmap().height()});
    Image->update();
}

// Too high a quality is also corrected in the field itself: 150 becomes 100. Zero or a negative
// value is passed on as 0, the library default.
void TImagePanel::ExportToJPGFile(const std::string& file) {
    int quality = 0;
    if (JPGCompressionQuality > 0) {
        if (JPGCompressionQuality > 100) JPGCompressionQuality = 100;
        quality = JPGCompressionQuality;
    }
    if (JPGPixelFormat > 1) JPGPixelFormat = 1;
    map::ui::WriteJpeg(Image->Bitmap().image(), file, quality, JPGGrayscale);
}

// Encoding into memory first means a failed encoding never touches the file. The size is passed
// explicitly because the data contains zero bytes.
void TImagePanel::ExportToBMPFile(const std::string& file) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Image->Bitmap().image().save(&buffer, "BMP"))
        throw std::runtime_error("Do souboru " + file + " nejde uložit bitmapa");
    platform::fs::writeFileAtomic(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
