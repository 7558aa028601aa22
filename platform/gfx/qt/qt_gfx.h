#pragma once
// The canvas, pictures, bitmaps and printers of platform/gfx on QPainter:
// images in memory (pages RGB32, strips 24-bit), PDF files (QPdfWriter) and
// printers (QPrinter).  Antialiasing is off, polygons fill even-odd, and the
// pen modes are QPainter's raster operations, which work on image targets.
#include "platform/gfx/canvas.h"

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <memory>
#include <string>

class QPagedPaintDevice;
class QPrinter;

namespace platform::gfx::qt {

// A canvas over a paint device (none: it draws nothing but keeps its size).
class QtCanvas : public Canvas {
public:
    QtCanvas() = default;
    ~QtCanvas() override;

    // Starts painting on `device`; `image` is the same device when it is an
    // image, so pixels can be read.
    void begin(QPaintDevice* device, QImage* image = nullptr);
    void end();
    bool active() const { return painter_.isActive(); }
    QPainter& painter() { return painter_; }
    // Size and resolution reported while no device is bound.
    void setMetrics(int width, int height, int dpiX, int dpiY);

    TRect clipRect() const override { return {0, 0, width_, height_}; }
    int dpiX() const override { return dpiX_; }
    int dpiY() const override { return dpiY_; }

    void polyline(std::span<const TPoint> points) override;
    void polygon(std::span<const TPoint> points) override;
    bool polyPolygon(std::span<const TPoint> points, std::span<const int> counts) override;
    void rectangle(const TRect& r) override;
    void fillRect(const TRect& r) override;
    void frameRect(const TRect& r) override;
    void textOut(int x, int y, std::string_view text) override;
    int textWidth(std::string_view text) override;
    int textHeight(std::string_view text) override;
    TColor pixel(int x, int y) override;
    void setPixel(int x, int y, TColor color) override;
    void draw(int x, int y, const Picture& picture) override;
    void stretchDraw(const TRect& dest, const Picture& picture,
                     const std::optional<TRect>& source = std::nullopt) override;

protected:
    void line(TPoint from, TPoint to) override;

private:
    // Sets the painter's pen, brush and raster operation from the canvas;
    // false when nothing is to be drawn (no painter, pmNop).
    bool usePenAndBrush(bool withBrush);
    QFont qfont() const;

    QPainter painter_;
    QImage* image_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int dpiX_ = 96;
    int dpiY_ = 96;
};

// The image of a picture made by this backend; nullptr for other pictures.
const QImage* imageOf(const Picture& picture);

// A loaded picture.
class QtPicture : public Picture {
public:
    QtPicture(QImage image, PictureKind kind) : image_(std::move(image)), kind_(kind) {}
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    PictureKind kind() const override { return kind_; }
    const QImage& image() const { return image_; }

private:
    QImage image_;
    PictureKind kind_;
};

// An image in memory with its canvas, white at first.
class QtBitmap : public Bitmap {
public:
    QtBitmap(int width, int height, QImage::Format format = QImage::Format_RGB888, int dpi = 96);
    ~QtBitmap() override;
    bool isNull() const { return image_.isNull(); }
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    QtCanvas& canvas() override { return canvas_; }
    void setHeight(int rows) override;
    // The image as drawn so far.
    const QImage& image() const { return image_; }

private:
    QImage image_;
    QtCanvas canvas_;
};

// Pictures read through Qt's image readers (BMP, GIF, JPEG, PNG ...); strips
// as 24-bit images.
class QtFactory : public Factory {
public:
    std::unique_ptr<Picture> loadPicture(const std::filesystem::path& file) override;
    std::unique_ptr<Bitmap> createBitmap(int width, int height) override;
};

// A printer that writes PDF files (QPdfWriter) or prints on a printer of the
// system (QPrinter).  Sheets are A4 portrait unless set otherwise.
class QtPrinter : public Printer {
public:
    // Every job goes to this PDF file, at `dpi`.
    static std::unique_ptr<QtPrinter> pdf(const std::filesystem::path& file, int dpi = 300);
    // Jobs go to the system printer of that name (empty: the default one).
    static std::unique_ptr<QtPrinter> system(const std::string& printerName = {});
    ~QtPrinter() override;

    // The sheet in millimetres; portrait when width < height.
    void setSheet(double widthMm, double heightMm);

    void beginDoc() override;
    void endDoc() override;
    void abort() override;
    void newPage() override;
    std::string title() const override { return title_; }
    void setTitle(const std::string& title) override { title_ = title; }
    int pageNumber() const override { return page_; }
    bool printing() const override { return printing_; }
    std::string name() const override;
    QtCanvas& canvas() override { return canvas_; }

private:
    QtPrinter() = default;
    void updateMetrics();

    std::filesystem::path file_;
    std::string printerName_;
    bool toPdf_ = false;
    int dpi_ = 300;
    double widthMm_ = 210;
    double heightMm_ = 297;
    std::unique_ptr<QPagedPaintDevice> device_;
    QtCanvas canvas_;
    std::string title_;
    int page_ = 0;
    bool printing_ = false;
};

}  // namespace platform::gfx::qt
